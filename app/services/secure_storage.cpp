#include "services/secure_storage.h"

#include "config/local_store_bootstrap.h"
#include "platform/keychain_secure_store_backend.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"

#include <QDebug>

#include <exception>

namespace {
std::function<void(const QString&)>& secureStorageSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

// Waits until every operation queued before has finished; holds the queue until passTurn().
class SerializedSecureStorage::Turn {
public:
    explicit Turn(SerializedSecureStorage& storage)
        : storage_(storage)
    {
    }
    bool await_ready() noexcept
    {
        if (storage_.busy_)
            return false;
        storage_.busy_ = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiting) { storage_.waiting_.push_back(waiting); }
    void await_resume() noexcept {}

private:
    SerializedSecureStorage& storage_;
};

SerializedSecureStorage& SerializedSecureStorage::instance()
{
    static auto* storage = new SerializedSecureStorage(
        std::make_unique<KeychainSecureStoreBackend>(LocalStoreBootstrap::subdirectory()));
    return *storage;
}

void SerializedSecureStorage::setInstanceBackend(std::unique_ptr<SecureStoreBackend> backend)
{
    instance().setBackend(std::move(backend));
}

SerializedSecureStorage::SerializedSecureStorage(std::unique_ptr<SecureStoreBackend> backend, QObject* parent)
    : QObject(parent)
    , clock_(&Clock::system())
{
    setBackend(std::move(backend));
}

SerializedSecureStorage::~SerializedSecureStorage() = default;

void SerializedSecureStorage::setBackend(std::unique_ptr<SecureStoreBackend> backend)
{
    if (backend_)
        disconnect(backend_.get(), nullptr, this, nullptr);
    backend_ = std::shared_ptr<SecureStoreBackend>(std::move(backend));
    connect(backend_.get(), &SecureStoreBackend::unavailable, this, &SerializedSecureStorage::storeUnavailable);
}

void SerializedSecureStorage::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

void SerializedSecureStorage::setSlowOperationSink(std::function<void(const QString&)> sink)
{
    secureStorageSink() = std::move(sink);
}

void SerializedSecureStorage::reportSlowOperation(const QString& text)
{
    if (const auto& sink = secureStorageSink())
        sink(text);
    else
        qCWarning(lcStore).noquote() << text;
}

void SerializedSecureStorage::passTurn()
{
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // The queue stays held and goes to the next caller in line, on a fresh turn of the event loop.
    const auto next = waiting_.front();
    waiting_.pop_front();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<SecureStoreReply> SerializedSecureStorage::run(QString label, Operation operation)
{
    co_await Turn(*this);
    const auto backend = backend_;
    Clock* const clock = clock_;
    const qint64 start = clock->elapsedMs();
    ClockTimer slowReport = clock->singleShot(kSlowOperationMs, this, [label, clock, start] {
        const qint64 seconds = (clock->elapsedMs() - start) / 1000;
        reportSlowOperation(QStringLiteral("[SecureStorage] ") + label + QStringLiteral(" still running after ")
                            + QString::number(seconds)
                            + QStringLiteral("s — every later secure-storage call is waiting behind it"));
    });
    SecureStoreReply reply;
    try {
        reply = co_await operation(*backend);
    } catch (const std::exception& error) {
        reply = SecureStoreReply::failure(QString::fromUtf8(error.what()));
    } catch (...) {
        reply = SecureStoreReply::failure(QStringLiteral("unknown secure-store failure"));
    }
    slowReport.stop();
    passTurn();
    co_return reply;
}

QCoro::Task<SecureStoreReply> SerializedSecureStorage::read(QString key)
{
    return run(QStringLiteral("read(") + key + QLatin1Char(')'),
               [key](SecureStoreBackend& backend) { return backend.read(key); });
}

QCoro::Task<SecureStoreReply> SerializedSecureStorage::write(QString key, QString value)
{
    return run(QStringLiteral("write(") + key + QLatin1Char(')'),
               [key, value](SecureStoreBackend& backend) { return backend.write(key, value); });
}

QCoro::Task<SecureStoreReply> SerializedSecureStorage::remove(QString key)
{
    return run(QStringLiteral("delete(") + key + QLatin1Char(')'),
               [key](SecureStoreBackend& backend) { return backend.remove(key); });
}

QCoro::Task<SecureStoreReply> SerializedSecureStorage::deleteAll()
{
    return run(QStringLiteral("deleteAll"), [](SecureStoreBackend& backend) { return backend.removeAll(); });
}
