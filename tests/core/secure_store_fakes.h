// Test double for the secure store: a backend whose operations can be held open and made to fail.
#pragma once

#include "platform/secure_store_backend.h"
#include "services/secure_storage.h"

#include <QCoroSignal>
#include <QHash>
#include <QStringList>

class ScriptedSecureStoreBackend : public SecureStoreBackend {
    Q_OBJECT
public:
    QHash<QString, QString> entries;
    QStringList journal;          // "start <op>" and "end <op>" in the order they happened
    bool holdNext = false;        // the next operation waits for release()
    QString failNextWrite;        // the next write fails with this text

    void releaseHeld() { emit released(); }

    QCoro::Task<SecureStoreReply> read(QString key) override
    {
        co_await begin(QStringLiteral("read ") + key);
        SecureStoreReply reply;
        if (entries.contains(key))
            reply.value = entries.value(key);
        journal << QStringLiteral("end read ") + key;
        co_return reply;
    }
    QCoro::Task<SecureStoreReply> write(QString key, QString value) override
    {
        co_await begin(QStringLiteral("write ") + key);
        journal << QStringLiteral("end write ") + key;
        if (!failNextWrite.isEmpty())
            co_return SecureStoreReply::failure(std::exchange(failNextWrite, QString()));
        entries.insert(key, value);
        co_return SecureStoreReply {};
    }
    QCoro::Task<SecureStoreReply> remove(QString key) override
    {
        co_await begin(QStringLiteral("delete ") + key);
        entries.remove(key);
        journal << QStringLiteral("end delete ") + key;
        co_return SecureStoreReply {};
    }
    QCoro::Task<SecureStoreReply> removeAll() override
    {
        co_await begin(QStringLiteral("deleteAll"));
        entries.clear();
        journal << QStringLiteral("end deleteAll");
        co_return SecureStoreReply {};
    }

signals:
    void released();

private:
    QCoro::Task<> begin(QString label)
    {
        journal << QStringLiteral("start ") + label;
        if (std::exchange(holdNext, false))
            co_await qCoro(this, &ScriptedSecureStoreBackend::released);
    }
};
