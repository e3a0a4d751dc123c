// Secure-store entries kept in memory only: what the application falls back to, for the current run,
// when the machine has no usable secure store.
#pragma once

#include "platform/secure_store_backend.h"

#include <QHash>

class MemorySecureStoreBackend : public SecureStoreBackend {
    Q_OBJECT
public:
    using SecureStoreBackend::SecureStoreBackend;

    QCoro::Task<SecureStoreReply> read(QString key) override;
    QCoro::Task<SecureStoreReply> write(QString key, QString value) override;
    QCoro::Task<SecureStoreReply> remove(QString key) override;
    QCoro::Task<SecureStoreReply> removeAll() override;

private:
    QHash<QString, QString> entries_;
};
