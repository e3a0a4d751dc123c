#include "config/local_store_bootstrap.h"

#include "config/brand_config.h"
#include "services/local_store.h"
#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

const QStringList LocalStoreBootstrap::kLegacyBoxes = {
    QStringLiteral("widget_cache"),
    QStringLiteral("dismissed_widgets"),
    QStringLiteral("desktop_context_buffer"),
};

namespace {

struct LocalStoreBootstrapState {
    bool initialized = false;
    QFuture<QString> inFlight; // result: empty on success, else the reason the store cannot be opened
    bool hasInFlight = false;
    quint64 generation = 0; // which set-up `inFlight` is
    QString documentsOverride;
};

LocalStoreBootstrapState& localStoreBootstrapState()
{
    static LocalStoreBootstrapState state;
    return state;
}

struct LegacyMigrationResult {
    QStringList migrated;
    QStringList warnings; // legacy files copied but not removed
    QString error;        // why carrying over stopped; empty when it did not
};

std::optional<QByteArray> legacyFileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// Runs off the UI thread: only files are touched here.
LegacyMigrationResult migrateLegacyBoxes(const QString& documents, const QString& storage)
{
    LegacyMigrationResult result;
    for (const QString& box : LocalStoreBootstrap::kLegacyBoxes) {
        const QString fileName = LocalStore::boxFileName(box);
        const QString target = QDir(storage).filePath(fileName);
        if (QFileInfo::exists(target))
            continue; // the new folder always wins
        const QString legacy = QDir(documents).filePath(fileName);
        const QFileInfo legacyInfo(legacy);
        if (!legacyInfo.exists() || legacyInfo.isDir())
            continue;

        if (!QDir().mkpath(storage)) {
            result.error = QStringLiteral("cannot create ") + storage;
            return result;
        }
        // Copy beside the target, check the copy, then put it in place; a half-written file is never
        // taken for a box.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(legacy, partial)) {
            result.error = QStringLiteral("cannot copy ") + legacy;
            return result;
        }
        const auto sourceDigest = legacyFileDigest(legacy);
        const auto copyDigest = legacyFileDigest(partial);
        if (!sourceDigest || !copyDigest || *sourceDigest != *copyDigest) {
            QFile::remove(partial);
            result.error = QStringLiteral("the copy of ") + legacy + QStringLiteral(" does not match it");
            return result;
        }
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            result.error = QStringLiteral("cannot move the copy of ") + legacy + QStringLiteral(" into place");
            return result;
        }
        // The old file held the same data outside the store's folder, beyond purge and sign-out.
        if (!QFile::remove(legacy))
            result.warnings.append(QStringLiteral("copied but could not remove ") + legacy);
        result.migrated.append(box);
    }
    return result;
}

void finishLocalStoreSetUp(const LegacyMigrationResult& result)
{
    LocalStoreBootstrapState& state = localStoreBootstrapState();
    for (const QString& box : result.migrated) {
        qCInfo(lcStore).noquote() << QStringLiteral("[LocalStoreBootstrap] migrated box \"%1\" into %2")
                                          .arg(box, LocalStoreBootstrap::subdirectory());
    }
    for (const QString& warning : result.warnings)
        qCWarning(lcStore).noquote() << QStringLiteral("[LocalStoreBootstrap] ") + warning;
    if (!result.error.isEmpty())
        qCWarning(lcStore).noquote() << QStringLiteral("[LocalStoreBootstrap] legacy migration skipped: ") + result.error;
    state.initialized = true;
}

QFuture<QString> startLocalStoreSetUp()
{
    QString error;
    const QString storage = LocalStoreBootstrap::storageDirectory();
    if (!LocalStore::instance().init(storage, &error))
        return QtFuture::makeReadyFuture(error);
    const QString documents = LocalStoreBootstrap::documentsDirectory();
    return QtConcurrent::run([documents, storage] { return migrateLegacyBoxes(documents, storage); })
        .then(QCoreApplication::instance(), [](const LegacyMigrationResult& result) {
            finishLocalStoreSetUp(result);
            return QString();
        })
        .onFailed(QCoreApplication::instance(), [] {
            // Nothing above throws on purpose; carrying over is best effort and the store is open.
            qCWarning(lcStore).noquote() << "[LocalStoreBootstrap] legacy migration skipped: unexpected failure";
            localStoreBootstrapState().initialized = true;
            return QString();
        });
}

// The set-up in flight, started now when there is none.
QFuture<QString> joinLocalStoreSetUp(quint64* generation)
{
    LocalStoreBootstrapState& state = localStoreBootstrapState();
    if (!state.hasInFlight) {
        state.inFlight = startLocalStoreSetUp();
        state.hasInFlight = true;
        ++state.generation;
    }
    *generation = state.generation;
    return state.inFlight;
}

// Clears the in-flight mark once that set-up has ended (the first waiter to resume does it).
void leaveLocalStoreSetUp(quint64 generation)
{
    LocalStoreBootstrapState& state = localStoreBootstrapState();
    if (state.hasInFlight && state.generation == generation) {
        state.inFlight = {};
        state.hasInFlight = false;
    }
}

} // namespace

QString LocalStoreBootstrap::subdirectory()
{
    return QStringLiteral("orlo-") + BrandConfig::brandKey() + QStringLiteral("-production");
}

QString LocalStoreBootstrap::documentsDirectory()
{
    const QString& override = localStoreBootstrapState().documentsOverride;
    if (!override.isEmpty())
        return override;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString LocalStoreBootstrap::storageDirectory()
{
    return QDir(documentsDirectory()).filePath(subdirectory());
}

void LocalStoreBootstrap::setDocumentsDirectory(const QString& directory)
{
    localStoreBootstrapState().documentsOverride = directory;
}

bool LocalStoreBootstrap::isInitialized()
{
    return localStoreBootstrapState().initialized;
}

void LocalStoreBootstrap::resetForTests()
{
    LocalStoreBootstrapState& state = localStoreBootstrapState();
    state.initialized = false;
    state.inFlight = {};
    state.hasInFlight = false;
    ++state.generation;
}

QCoro::Task<void> LocalStoreBootstrap::ensureInitialized()
{
    if (isInitialized())
        co_return;
    quint64 generation = 0;
    const QFuture<QString> setUp = joinLocalStoreSetUp(&generation);
    const QString error = co_await setUp;
    leaveLocalStoreSetUp(generation);
    if (!error.isEmpty()) {
        qCWarning(lcStore).noquote() << QStringLiteral("[LocalStoreBootstrap] cannot open the local store: ") + error;
        throw LocalStoreError(error.toStdString());
    }
}
