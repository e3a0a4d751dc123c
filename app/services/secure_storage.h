// The one secure store of the application's secrets (tokens, token expiry, user id, quick sign-in
// entry). Operations run strictly one after the other in the order they were called, whatever their
// callers do in between: an operation starts only when the one before it has finished, successfully or
// not, so a write followed by a read of the same key reads the written value. A failure reaches only
// the caller of that operation.
//
// Every request reads its token through this queue, so an operation that hangs holds up the whole
// application: one still running after 5 s is reported once through slowOperationSink().
//
//     const auto reply = co_await SerializedSecureStorage::instance().read("access_token");
//     if (reply.ok && reply.value) ...
#pragma once

#include "platform/secure_store_backend.h"

#include <QObject>

class Clock;

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

class SerializedSecureStorage : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSlowOperationMs = 5000;

    // The process-wide store over the platform's secure store.
    static SerializedSecureStorage& instance();
    // Replaces the process-wide store's backend (tests); operations already queued finish on the old one.
    static void setInstanceBackend(std::unique_ptr<SecureStoreBackend> backend);

    explicit SerializedSecureStorage(std::unique_ptr<SecureStoreBackend> backend, QObject* parent = nullptr);
    ~SerializedSecureStorage() override;

    QCoro::Task<SecureStoreReply> read(QString key);
    QCoro::Task<SecureStoreReply> write(QString key, QString value);
    // Deleting a key that was never written completes without failure.
    QCoro::Task<SecureStoreReply> remove(QString key);
    QCoro::Task<SecureStoreReply> deleteAll();

    // Receives "[SecureStorage] <operation> still running after <n>s — ..."; by default a warning of
    // the "quenby.store" category (so the file log keeps it).
    static void setSlowOperationSink(std::function<void(const QString&)> sink);
    static void reportSlowOperation(const QString& text);

    // The clock of the slow-operation report; null means Clock::system(). An operation keeps the clock
    // it started with.
    void setClock(Clock* clock);
    SecureStoreBackend* backend() const { return backend_.get(); }
    void setBackend(std::unique_ptr<SecureStoreBackend> backend);

signals:
    // The machine has no usable secure store: secrets stay in memory for this run. The application tells
    // the user.
    void storeUnavailable(const QString& reason);

private:
    class Turn;
    friend class Turn;
    using Operation = std::function<QCoro::Task<SecureStoreReply>(SecureStoreBackend&)>;
    QCoro::Task<SecureStoreReply> run(QString label, Operation operation);
    void passTurn();

    std::shared_ptr<SecureStoreBackend> backend_;
    Clock* clock_;
    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
};
