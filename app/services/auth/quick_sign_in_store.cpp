#include "services/auth/quick_sign_in_store.h"

#include "services/secure_storage.h"
#include "toolkit/log_categories.h"

#include <QList>

namespace {

SerializedSecureStorage& quickStore()
{
    return SerializedSecureStorage::instance();
}

QString quickKey(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

QCoro::Task<> QuickSignInStore::write(QString displayName, QString refreshToken, std::optional<QString> userId)
{
    const SecureStoreReply written = co_await quickStore().write(quickKey(kRefreshTokenKey), refreshToken);
    if (!written.ok)
        throw QuickSignInWriteError(written.error.toStdString());
    const SecureStoreReply readBack = co_await quickStore().read(quickKey(kRefreshTokenKey));
    if (!readBack.ok || readBack.value.value_or(QString()) != refreshToken)
        throw QuickSignInWriteError("quick sign-in write did not verify on read-back");

    // Queued together: the store runs them in order.
    std::optional<QCoro::Task<SecureStoreReply>> idWrite;
    if (userId)
        idWrite.emplace(quickStore().write(quickKey(kUserIdKey), *userId));
    auto nameWrite = quickStore().write(quickKey(kDisplayKey), displayName);
    QList<SecureStoreReply> replies;
    if (idWrite)
        replies.append(co_await *idWrite);
    replies.append(co_await nameWrite);
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok)
            throw QuickSignInWriteError(reply.error.toStdString());
    }
}

QCoro::Task<bool> QuickSignInStore::writeRotatedToken(QString refreshToken)
{
    const SecureStoreReply written = co_await quickStore().write(quickKey(kRefreshTokenKey), refreshToken);
    if (written.ok)
        co_return true;
    qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] QuickSignInStore.writeRotatedToken FAILED, deleting entry: ")
                    + written.error;
    // A stale token must never be offered again.
    const QString failure = co_await removeEntry();
    if (!failure.isEmpty())
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] QuickSignInStore post-write-failure delete FAILED: ") + failure;
    co_return false;
}

QCoro::Task<QuickSignInReadOutcome> QuickSignInStore::read()
{
    const SecureStoreReply stored = co_await quickStore().read(quickKey(kRefreshTokenKey));
    if (!stored.ok || !stored.value || stored.value->isEmpty())
        co_return QuickSignInReadOutcome {QuickSignInReadResult::absent, std::nullopt};
    co_return QuickSignInReadOutcome {QuickSignInReadResult::success, stored.value};
}

QCoro::Task<bool> QuickSignInStore::hasEntry()
{
    const auto name = co_await displayName();
    co_return name && !name->isEmpty();
}

QCoro::Task<std::optional<QString>> QuickSignInStore::displayName()
{
    const SecureStoreReply stored = co_await quickStore().read(quickKey(kDisplayKey));
    if (!stored.ok)
        co_return std::nullopt;
    co_return stored.value;
}

QCoro::Task<> QuickSignInStore::deleteAll()
{
    const QString failure = co_await removeEntry();
    if (!failure.isEmpty())
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] QuickSignInStore.deleteAll KEYCHAIN_ERROR: ") + failure;
}

QCoro::Task<QString> QuickSignInStore::removeEntry()
{
    // Queued together: the store runs them in order.
    auto token = quickStore().remove(quickKey(kRefreshTokenKey));
    auto display = quickStore().remove(quickKey(kDisplayKey));
    auto user = quickStore().remove(quickKey(kUserIdKey));
    auto cipher = quickStore().remove(quickKey(kTokenCipherKey));
    QList<SecureStoreReply> replies;
    replies.append(co_await token);
    replies.append(co_await display);
    replies.append(co_await user);
    replies.append(co_await cipher);
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok)
            co_return reply.error;
    }
    co_return QString();
}
