#include "platform/memory_secure_store_backend.h"

QCoro::Task<SecureStoreReply> MemorySecureStoreBackend::read(QString key)
{
    SecureStoreReply reply;
    const auto found = entries_.constFind(key);
    if (found != entries_.cend())
        reply.value = *found;
    co_return reply;
}

QCoro::Task<SecureStoreReply> MemorySecureStoreBackend::write(QString key, QString value)
{
    entries_.insert(key, value);
    co_return SecureStoreReply {};
}

QCoro::Task<SecureStoreReply> MemorySecureStoreBackend::remove(QString key)
{
    entries_.remove(key);
    co_return SecureStoreReply {};
}

QCoro::Task<SecureStoreReply> MemorySecureStoreBackend::removeAll()
{
    entries_.clear();
    co_return SecureStoreReply {};
}
