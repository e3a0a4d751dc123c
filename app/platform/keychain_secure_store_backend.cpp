#include "platform/keychain_secure_store_backend.h"

#include <QCoroSignal>
#include <QDebug>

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
    // Without a D-Bus session or a secret service the jobs fail with one of these at once.
    const bool noStore = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || (error == QKeychain::OtherError
            && (job->errorString().contains(QLatin1String("D-Bus"), Qt::CaseInsensitive)
                || job->errorString().contains(QLatin1String("DBus"), Qt::CaseInsensitive)
                || job->errorString().contains(QLatin1String("secret service"), Qt::CaseInsensitive)));
    if (!noStore)
        return false;
    if (!inMemory_) {
        inMemory_ = true;
        const QString reason = job->errorString();
        qWarning().noquote()
            << QStringLiteral("[SecureStorage] No secure store on this machine; keeping secrets in memory for this session: ") + reason;
        emit unavailable(reason);
    }
    return true;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::finish(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    SecureStoreReply reply;
    if (job->error() != QKeychain::NoError) {
        reply.ok = false;
        reply.error = job->errorString();
    }
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::read(QString key)
{
    if (inMemory_)
        co_return co_await memory_.read(key);
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto reply = co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return SecureStoreReply {};
    if (!reply.ok && switchToMemoryOn(job.get()))
        co_return co_await memory_.read(key);
    if (reply.ok)
        reply.value = job->textData();
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::write(QString key, QString value)
{
    writtenKeys_.insert(key);
    if (inMemory_)
        co_return co_await memory_.write(key, value);
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    auto reply = co_await finish(job.get());
    if (!reply.ok && switchToMemoryOn(job.get()))
        co_return co_await memory_.write(key, value);
    co_return reply;
}

QCoro::Task<SecureStoreReply> KeychainSecureStoreBackend::remove(QString key)
{
    if (inMemory_)
        co_return co_await memory_.remove(key);
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto reply = co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return SecureStoreReply {};
    if (!reply.ok && switchToMemoryOn(job.get()))
        co_return co_await memory_.remove(key);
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
