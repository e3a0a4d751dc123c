#include "platform/keychain_secure_store_backend.h"

#include "toolkit/log_categories.h"

#include <QCoroSignal>
#include <QDebug>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <qt6keychain/keychain.h>

KeychainSecureStoreBackend::KeychainSecureStoreBackend(QString service, QObject* parent)
    : SecureStoreBackend(parent)
    , service_(std::move(service))
{
}

const QStringList& KeychainSecureStoreBackend::knownKeys()
{
    static const QStringList keys {
        QStringLiteral("access_token"),
        QStringLiteral("refresh_token"),
        QStringLiteral("token_expires_at"),
        QStringLiteral("user_id"),
        QStringLiteral("quick_signin_refresh_token"),
        QStringLiteral("quick_signin_display"),
        QStringLiteral("quick_signin_user_id"),
        QStringLiteral("quick_signin_token_cipher"),
    };
    return keys;
}

bool KeychainSecureStoreBackend::switchToMemoryOn(QKeychain::Job* job)
{
    const auto error = job->error();
    // Without a D-Bus session or a secret service every job fails at once with one of these. Once the
    // store has worked in this run, a failure is a failure of that operation only.
    static const QStringList kNoServiceSigns {
        QStringLiteral("D-Bus"), QStringLiteral("DBus"), QStringLiteral("Could not connect"), QStringLiteral("autolaunch"),
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("secret service"), QStringLiteral("not provided by any"),
    };
    bool noStore = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
    if (error == QKeychain::OtherError) {
        for (const auto& sign : kNoServiceSigns)
            noStore = noStore || job->errorString().contains(sign, Qt::CaseInsensitive);
    }
    noStore = noStore && !storeWorked_;
    if (!noStore)
        return false;
    useMemory(job->errorString());
    return true;
}

void KeychainSecureStoreBackend::useMemory(const QString& reason)
{
    if (inMemory_)
        return;
    inMemory_ = true;
    qCWarning(lcStore).noquote()
        << QStringLiteral("[SecureStorage] No secure store on this machine; keeping secrets in memory for this session: ") + reason;
    emit unavailable(reason);
}

std::optional<QString> KeychainSecureStoreBackend::unreachableBusReason(const QProcessEnvironment& environment)
{
#if defined(Q_OS_LINUX)
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return std::nullopt;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return std::nullopt;
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return std::nullopt; // a bus may be started on the display
    return QStringLiteral("no D-Bus session bus (no address, no bus socket, no display)");
#else
    Q_UNUSED(environment);
    return std::nullopt;
#endif
}

void KeychainSecureStoreBackend::checkBusOnce()
{
    if (busChecked_)
        return;
    busChecked_ = true;
    if (inMemory_ || storeWorked_)
        return;
    if (const auto reason = unreachableBusReason(QProcessEnvironment::systemEnvironment()))
        useMemory(*reason);
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::finish(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    // A job may finish within start(): note that before waiting for the signal.
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
    SecureStoreReply reply;
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        storeWorked_ = true;
    if (job->error() != QKeychain::NoError) {
        reply.ok = false;
        reply.error = job->errorString();
    }
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::read(QString key)
{
    checkBusOnce();
    if (inMemory_) {
        SecureStoreReply fromMemory = co_await memory_.read(key);
        co_return fromMemory;
    }
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto reply = co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return SecureStoreReply {};
    if (!reply.ok && switchToMemoryOn(job.get())) {
        SecureStoreReply fromMemory = co_await memory_.read(key);
        co_return fromMemory;
    }
    if (reply.ok)
        reply.value = job->textData();
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::write(QString key, QString value)
{
    checkBusOnce();
    writtenKeys_.insert(key);
    if (inMemory_) {
        SecureStoreReply fromMemory = co_await memory_.write(key, value);
        co_return fromMemory;
    }
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    auto reply = co_await finish(job.get());
    if (!reply.ok && switchToMemoryOn(job.get())) {
        SecureStoreReply fromMemory = co_await memory_.write(key, value);
        co_return fromMemory;
    }
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::remove(QString key)
{
    checkBusOnce();
    if (inMemory_) {
        SecureStoreReply fromMemory = co_await memory_.remove(key);
        co_return fromMemory;
    }
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto reply = co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return SecureStoreReply {};
    if (!reply.ok && switchToMemoryOn(job.get())) {
        SecureStoreReply fromMemory = co_await memory_.remove(key);
        co_return fromMemory;
    }
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::removeAll()
{
    QSet<QString> keys = writtenKeys_;
    for (const auto& key : knownKeys())
        keys.insert(key);
    SecureStoreReply outcome;
    for (const auto& key : keys) {
        const auto reply = co_await remove(key);
        if (!reply.ok && outcome.ok)
            outcome = reply;
    }
    if (inMemory_)
        co_await memory_.removeAll();
    co_return outcome;
}
