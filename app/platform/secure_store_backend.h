// The operating system's secure store as the application sees it: text entries under text keys.
// SerializedSecureStorage runs these operations one at a time; a backend need not queue them itself.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The outcome of one secure-store operation: `ok` false with `error` on failure; `value` for reads
// (nothing when the key is absent).
struct SecureStoreReply {
    bool ok = true;
    std::optional<QString> value;
    QString error;

    static SecureStoreReply failure(QString error) { return SecureStoreReply {false, std::nullopt, std::move(error)}; }
};

class SecureStoreBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<SecureStoreReply> read(QString key) = 0;
    virtual QCoro::Task<SecureStoreReply> write(QString key, QString value) = 0;
    // Deleting an absent key is no failure.
    virtual QCoro::Task<SecureStoreReply> remove(QString key) = 0;
    // Removes every entry of the application.
    virtual QCoro::Task<SecureStoreReply> removeAll() = 0;

signals:
    // The platform store cannot be used on this machine; secrets are kept in memory for this run only.
    void unavailable(const QString& reason);
};
