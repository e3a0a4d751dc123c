// The platform's secure store (the credential manager on Windows, the Secret Service on Linux) through
// QtKeychain, without its plain-text fallback. When the machine has no secure store, the backend says so
// once (unavailable()) and keeps the entries in memory for the rest of the run: secrets are never
// written to a plain file.
#pragma once

#include "platform/memory_secure_store_backend.h"
#include "platform/secure_store_backend.h"

#include <QSet>
#include <QStringList>

#include <optional>

class QProcessEnvironment;

namespace QKeychain {
class Job;
}

class KeychainSecureStoreBackend : public SecureStoreBackend {
    Q_OBJECT
public:
    // `service` names the application's entries in the store.
    explicit KeychainSecureStoreBackend(QString service, QObject* parent = nullptr);

    // The keys the application stores; removeAll() removes these and any key written during this run
    // (the platform stores cannot list an application's entries).
    static const QStringList& knownKeys();

    bool isUsingMemory() const { return inMemory_; }

    // Why no session bus can be reached with this environment (so no Secret Service either: no address,
    // no bus socket in the runtime folder, no display to start one on); none when one may be there or
    // the platform has no bus. The first operation then keeps to memory at once instead of waiting for
    // the store's own failure.
    static std::optional<QString> unreachableBusReason(const QProcessEnvironment& environment);

    QCoro::Task<SecureStoreReply> read(QString key) override;
    QCoro::Task<SecureStoreReply> write(QString key, QString value) override;
    QCoro::Task<SecureStoreReply> remove(QString key) override;
    QCoro::Task<SecureStoreReply> removeAll() override;

private:
    QCoro::Task<SecureStoreReply> finish(QKeychain::Job* job);
    // Whether a job's failure means there is no secure store to talk to at all.
    bool switchToMemoryOn(QKeychain::Job* job);
    // Before the first operation: memory at once when no bus can be reached.
    void checkBusOnce();
    void useMemory(const QString& reason);

    QString service_;
    bool inMemory_ = false;
    bool storeWorked_ = false;
    bool busChecked_ = false;
    MemorySecureStoreBackend memory_;
    QSet<QString> writtenKeys_;
};
