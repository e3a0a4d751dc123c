#include "log_capture.h"
#include "test_registry.h"

#include "config/brand_config.h"
#include "config/local_store_bootstrap.h"
#include "services/local_store.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void storeWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray storeReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The set-up's failure as text (waiting on a task that throws would never return).
QCoro::Task<QString> storeSetUpFailure()
{
    try {
        co_await LocalStoreBootstrap::ensureInitialized();
    } catch (const LocalStoreError& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// A second process writing to a box: <directory> <box> <key prefix> <count>. Exits with the number of
// writes that failed (100 at most), or 101 when the box did not open.
int storeWriterProcess(const QStringList& arguments)
{
    if (arguments.size() != 4)
        return 102;
    QString error;
    if (!LocalStore::instance().init(arguments[0], &error))
        return 101;
    const auto box = LocalStore::instance().openBox(arguments[1], &error);
    if (!box) {
        qWarning().noquote() << error;
        return 101;
    }
    int failed = 0;
    const int count = arguments[3].toInt();
    for (int i = 0; i < count; ++i) {
        if (!box->put(arguments[2] + QString::number(i), QJsonObject { { QStringLiteral("i"), i } }))
            ++failed;
        box->keys(); // readers in between, as the app has them
    }
    return std::min(failed, 100);
}

} // namespace

QUENBY_TEST_CHILD("local_store_writer", storeWriterProcess)

class LocalStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { BrandConfig::initialize(); }

    void init()
    {
        documents_ = std::make_unique<QTemporaryDir>();
        QVERIFY(documents_->isValid());
        LocalStoreBootstrap::resetForTests();
        LocalStoreBootstrap::setDocumentsDirectory(documents_->path());
        log_ = std::make_unique<LogCapture>(QStringLiteral("quenby.store"));
    }
    void cleanup()
    {
        log_.reset();
        LocalStoreBootstrap::setDocumentsDirectory({});
        LocalStoreBootstrap::resetForTests();
    }

    void storageFolderIsNamedForBrandAndEnvironment()
    {
        QCOMPARE(LocalStoreBootstrap::subdirectory(), QStringLiteral("orlo-quenby-production"));
        QCOMPARE(LocalStoreBootstrap::storageDirectory(), QDir(documents_->path()).filePath(QStringLiteral("orlo-quenby-production")));
    }

    void concurrentSetUpsCarryALegacyBoxOverOnce()
    {
        const QDir docs(documents_->path());
        storeWriteFile(docs.filePath(QStringLiteral("widget_cache.hive")), QByteArray("widget bytes"));
        storeWriteFile(docs.filePath(QStringLiteral("desktop_context_buffer.hive")), QByteArray(100000, 'c'));
        QVERIFY(docs.mkdir(QStringLiteral("dismissed_widgets.hive"))); // a folder, not a box: skipped

        auto first = LocalStoreBootstrap::ensureInitialized();
        auto second = LocalStoreBootstrap::ensureInitialized();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QVERIFY(LocalStoreBootstrap::isInitialized());

        const QDir storage(LocalStoreBootstrap::storageDirectory());
        QCOMPARE(storeReadFile(storage.filePath(QStringLiteral("widget_cache.hive"))), QByteArray("widget bytes"));
        QCOMPARE(storeReadFile(storage.filePath(QStringLiteral("desktop_context_buffer.hive"))), QByteArray(100000, 'c'));
        QVERIFY(!QFile::exists(storage.filePath(QStringLiteral("dismissed_widgets.hive"))));
        QCOMPARE(migrated(), (QStringList { QStringLiteral("[LocalStoreBootstrap] migrated box \"widget_cache\" into orlo-quenby-production"),
                                          QStringLiteral("[LocalStoreBootstrap] migrated box \"desktop_context_buffer\" into orlo-quenby-production") }));
        // The copies are verified, so the old files (captured screen text among them) are gone.
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("widget_cache.hive"))));
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("desktop_context_buffer.hive"))));
        QVERIFY(QFileInfo(docs.filePath(QStringLiteral("dismissed_widgets.hive"))).isDir());
        QVERIFY(storage.entryList({ QStringLiteral("*.part") }, QDir::Files).isEmpty());

        // Already set up: nothing more happens in this process.
        storeWriteFile(docs.filePath(QStringLiteral("dismissed_widgets2.hive")), QByteArray("x"));
        QCoro::waitFor(LocalStoreBootstrap::ensureInitialized());
        QCOMPARE(migrated().size(), 2);
    }

    void theNewFolderAlwaysWins()
    {
        const QDir docs(documents_->path());
        QVERIFY(docs.mkpath(QStringLiteral("orlo-quenby-production")));
        const QDir storage(LocalStoreBootstrap::storageDirectory());
        storeWriteFile(storage.filePath(QStringLiteral("widget_cache.hive")), QByteArray("current"));
        storeWriteFile(docs.filePath(QStringLiteral("widget_cache.hive")), QByteArray("old"));

        QCoro::waitFor(LocalStoreBootstrap::ensureInitialized());
        QCOMPARE(storeReadFile(storage.filePath(QStringLiteral("widget_cache.hive"))), QByteArray("current"));
        QCOMPARE(storeReadFile(docs.filePath(QStringLiteral("widget_cache.hive"))), QByteArray("old"));
        QVERIFY(migrated().isEmpty());

        // A second process start finds the target and copies nothing.
        LocalStoreBootstrap::resetForTests();
        QCoro::waitFor(LocalStoreBootstrap::ensureInitialized());
        QVERIFY(migrated().isEmpty());
    }

    void aStoreThatCannotOpenFailsEveryWaiterAndIsRetried()
    {
        // The documents "directory" is a file, so the store's folder cannot be made.
        const QString blocker = QDir(documents_->path()).filePath(QStringLiteral("not-a-folder"));
        storeWriteFile(blocker, QByteArray("x"));
        LocalStoreBootstrap::setDocumentsDirectory(blocker);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot open the local store")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot open the local store")));
        auto first = storeSetUpFailure();
        auto second = storeSetUpFailure();
        QVERIFY(QCoro::waitFor(std::move(first)).startsWith(QStringLiteral("cannot create the store directory")));
        QVERIFY(QCoro::waitFor(std::move(second)).startsWith(QStringLiteral("cannot create the store directory")));
        QVERIFY(!LocalStoreBootstrap::isInitialized());

        LocalStoreBootstrap::setDocumentsDirectory(documents_->path());
        QCoro::waitFor(LocalStoreBootstrap::ensureInitialized());
        QVERIFY(LocalStoreBootstrap::isInitialized());
    }

    void boxesKeepJsonValues()
    {
        QCoro::waitFor(LocalStoreBootstrap::ensureInitialized());
        QString error;
        {
            auto box = LocalStore::instance().openBox(QStringLiteral("widget_cache"), &error);
            QVERIFY2(box, qPrintable(error));
            QVERIFY(box->put(QStringLiteral("b"), QJsonObject { { QStringLiteral("n"), 1 } }));
            QVERIFY(box->put(QStringLiteral("a"), QStringLiteral("text with ' and \"")));
            QVERIFY(box->put(QStringLiteral("a'; DROP TABLE entries; --"), 5));
            QCOMPARE(LocalStore::instance().openBox(QStringLiteral("widget_cache")), box); // one open box per name
        }
        auto box = LocalStore::instance().openBox(QStringLiteral("widget_cache"));
        QVERIFY(box);
        QCOMPARE(box->keys(), (QStringList { QStringLiteral("a"), QStringLiteral("a'; DROP TABLE entries; --"), QStringLiteral("b") }));
        QCOMPARE(*box->get(QStringLiteral("a")), QJsonValue(QStringLiteral("text with ' and \"")));
        QCOMPARE(box->get(QStringLiteral("b"))->toObject().value(QLatin1StringView("n")).toInt(), 1);
        QVERIFY(!box->get(QStringLiteral("missing")));
        QVERIFY(box->remove(QStringLiteral("a")));
        QVERIFY(box->clear());
        QVERIFY(box->keys().isEmpty());
        QVERIFY(box->path().endsWith(QStringLiteral("orlo-quenby-production/widget_cache.hive")));

        for (const QString& bad : { QStringLiteral("../escape"), QStringLiteral("Upper"), QString(), QStringLiteral("a/b") }) {
            QVERIFY(!LocalStore::instance().openBox(bad, &error));
            QVERIFY(error.startsWith(QStringLiteral("not a valid box name")));
        }
    }

    // Several processes with one box open write at once: none fails to open it or to write, and every
    // value is there afterwards.
    void processesShareABox()
    {
        constexpr int kProcesses = 4;
        constexpr int kWrites = 200;
        const QString folder = documents_->filePath(QStringLiteral("shared"));
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < kProcesses; ++i) {
            auto writer = std::make_unique<QProcess>();
            writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer->start(QCoreApplication::applicationFilePath(),
                          { QStringLiteral("--child"), QStringLiteral("local_store_writer"), folder, QStringLiteral("shared"),
                            QStringLiteral("p%1-").arg(i), QString::number(kWrites) });
            writers.push_back(std::move(writer));
        }
        for (const auto& writer : writers) {
            QVERIFY(writer->waitForFinished(240000));
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
        }
        QVERIFY(LocalStore::instance().init(folder));
        const auto box = LocalStore::instance().openBox(QStringLiteral("shared"));
        QVERIFY(box);
        QCOMPARE(box->keys().size(), kProcesses * kWrites);
        QCOMPARE(box->get(QStringLiteral("p3-199"))->toObject().value(QLatin1StringView("i")).toInt(), 199);
    }

private:
    std::unique_ptr<QTemporaryDir> documents_;
    // The info lines of the local store: the ones the file log keeps.
    QStringList migrated() const { return log_->texts(QtInfoMsg); }
    std::unique_ptr<LogCapture> log_;
};

QUENBY_TEST(LocalStoreTest)
#include "local_store_test.moc"
