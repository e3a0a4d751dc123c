#include "services/messaging/literal_dispatcher.h"

#include "services/messaging/social_messaging_service.h"
#include "services/messaging/whatsapp_messaging_service.h"
#include "toolkit/log_categories.h"

#include <QHash>

#include <functional>

namespace {

using LiteralSender = std::function<QCoro::Task<>(const LiteralSendBinding&, const QString&)>;

QString literalRequired(const LiteralSendBinding& binding, const QString& name)
{
    const std::optional<QString> value = binding.param(name);
    if (!value || value->isEmpty())
        throw LiteralSendError(LiteralSendError::Kind::missingValue,
                               QStringLiteral("%1 is missing for a %2 send").arg(name, binding.kind));
    return *value;
}

QCoro::Task<> literalSendIgDm(const LiteralSendBinding& binding, const QString& text)
{
    const QString conversationId = literalRequired(binding, QStringLiteral("conversationId"));
    const QString pageId = literalRequired(binding, QStringLiteral("pageId"));
    const std::optional<QString> igAccountId = binding.param(QStringLiteral("igAccountId"));
    const QString recipientId = literalRequired(binding, QStringLiteral("recipientId"));
    co_await SocialMessagingService::sendReply(conversationId, text, pageId, QStringLiteral("instagram"), recipientId, igAccountId);
}

QCoro::Task<> literalSendFbDm(const LiteralSendBinding& binding, const QString& text)
{
    const QString conversationId = literalRequired(binding, QStringLiteral("conversationId"));
    const QString pageId = literalRequired(binding, QStringLiteral("pageId"));
    const QString recipientId = literalRequired(binding, QStringLiteral("recipientId"));
    co_await SocialMessagingService::sendReply(conversationId, text, pageId, QStringLiteral("facebook"), recipientId);
}

QCoro::Task<> literalSendWhatsAppDm(const LiteralSendBinding& binding, const QString& text)
{
    const QString contactPhone = literalRequired(binding, QStringLiteral("contactPhone"));
    const std::optional<QString> platformAccountId = binding.param(QStringLiteral("platformAccountId"));
    co_await WhatsAppMessagingService::sendReply(contactPhone, text, platformAccountId);
}

// Built on first use and never changed.
const QHash<QString, LiteralSender>& literalSenderTable()
{
    static const QHash<QString, LiteralSender> table {
        { QLatin1String(LiteralSendBinding::kWhatsAppDm), &literalSendWhatsAppDm },
        { QLatin1String(LiteralSendBinding::kFbDm), &literalSendFbDm },
        { QLatin1String(LiteralSendBinding::kIgDm), &literalSendIgDm },
    };
    return table;
}

} // namespace

bool LiteralDispatcher::hasSender(const QString& kind) { return literalSenderTable().contains(kind); }

QCoro::Task<> LiteralDispatcher::send(LiteralSendBinding binding, QString text, std::optional<QList<Attachment>> attachments)
{
    const auto sender = literalSenderTable().constFind(binding.kind);
    if (sender == literalSenderTable().constEnd())
        throw LiteralSendError(LiteralSendError::Kind::unsupported,
                               QStringLiteral("No literal-send route for kind=%1. Phase 2/3 channel — register a sender in "
                                              "LiteralDispatcher._table.").arg(binding.kind));
    if (attachments && !attachments->isEmpty()) {
        qCInfo(lcMessaging).noquote() << QStringLiteral("[LiteralDispatcher] %1 refuses %2 attachment(s): this channel carries words only.")
                                             .arg(binding.label).arg(attachments->size());
        throw LiteralSendError(LiteralSendError::Kind::attachments,
                               QStringLiteral("Files can't be sent on %1 yet. Remove them to send your words.").arg(binding.label));
    }
    if (text.trimmed().isEmpty())
        throw LiteralSendError(LiteralSendError::Kind::emptyText, QStringLiteral("There is nothing to send."));
    co_await (*sender)(binding, text);
    if (binding.onSent)
        binding.onSent(text);
}
