#include "models/pending_action/email_send_routing.h"

#include "models/pending_action/email_send_routing_controller.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

namespace {

// The trimmed text form of a JSON value; missing, null, lists and objects read as empty.
QString routingText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().trimmed();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    default:
        return {};
    }
}

std::optional<QString> routingOptionalText(const QJsonValue& value)
{
    const QString text = routingText(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QStringList routingAddresses(const QJsonValue& list)
{
    QStringList out;
    if (!list.isArray())
        return out;
    QSet<QString> seen;
    for (const QJsonValue& entry : list.toArray()) {
        const QString address = routingText(entry);
        if (address.isEmpty() || seen.contains(address.toLower()))
            continue;
        seen.insert(address.toLower());
        out.append(address);
    }
    return out;
}

QList<EmailMailboxCandidate> routingCandidates(const QJsonValue& list)
{
    QList<EmailMailboxCandidate> out;
    if (!list.isArray())
        return out;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        EmailMailboxCandidate candidate = EmailMailboxCandidate::fromJson(entry.toObject());
        if (!candidate.connectionId.isEmpty() && !candidate.address.isEmpty())
            out.append(std::move(candidate));
    }
    return out;
}

} // namespace

EmailMailboxCandidate EmailMailboxCandidate::fromJson(const QJsonObject& json)
{
    EmailMailboxCandidate candidate;
    candidate.connectionId = routingText(json.value(QStringLiteral("connectionId")));
    candidate.provider = routingText(json.value(QStringLiteral("provider")));
    candidate.address = routingText(json.value(QStringLiteral("address")));
    candidate.isDefault = json.value(QStringLiteral("isDefault")) == QJsonValue(true);
    return candidate;
}

std::optional<SendingMailboxDecision> SendingMailboxDecision::fromJson(const QJsonObject& json, QString* why)
{
    const QString kind = json.value(QStringLiteral("kind")).toString();
    SendingMailboxDecision decision;
    if (kind == QLatin1String("mailbox")) {
        decision.connectionId = routingOptionalText(json.value(QStringLiteral("connectionId")));
        decision.address = routingOptionalText(json.value(QStringLiteral("address")));
        decision.provider = routingText(json.value(QStringLiteral("provider")));
        if (decision.connectionId && decision.address)
            return decision;
    } else if (kind == QLatin1String("ask")) {
        decision.reason = routingOptionalText(json.value(QStringLiteral("reason"))).value_or(QString::fromUtf8(EmailSendRouting::kLookupFailed));
        decision.mailboxes = routingCandidates(json.value(QStringLiteral("candidates")));
        return decision;
    }
    if (why)
        *why = QStringLiteral("unreadable sending-mailbox decision");
    return std::nullopt;
}

std::optional<EmailSendRouting> EmailSendRouting::fromPayload(const QJsonObject& payload)
{
    const QJsonValue sending = payload.value(QStringLiteral("sendingMailbox"));
    const QJsonValue choice = payload.value(QStringLiteral("mailboxChoice"));
    const QJsonValue recipients = payload.value(QStringLiteral("recipients"));
    if (!sending.isObject() && !choice.isObject() && !recipients.isObject())
        return std::nullopt;
    EmailSendRouting routing;
    if (sending.isObject()) {
        routing.sendingAddress = routingOptionalText(sending.toObject().value(QStringLiteral("address")));
        routing.sendingProvider = routingText(sending.toObject().value(QStringLiteral("provider")));
    }
    if (routing.sendingAddress) {
        routing.sendingConnectionId = routingOptionalText(payload.value(QStringLiteral("connectionId")));
    } else if (choice.isObject()) {
        routing.reason = routingOptionalText(choice.toObject().value(QStringLiteral("reason"))).value_or(QString::fromUtf8(kLookupFailed));
        routing.candidates = routingCandidates(choice.toObject().value(QStringLiteral("candidates")));
    } else {
        routing.reason = QString::fromUtf8(kLookupFailed);
    }
    if (recipients.isObject()) {
        routing.hasRecipients = true;
        routing.to = routingAddresses(recipients.toObject().value(QStringLiteral("to")));
        routing.cc = routingAddresses(recipients.toObject().value(QStringLiteral("cc")));
    }
    routing.savedPick = routingOptionalText(payload.value(QStringLiteral("operatorMailboxChoice")));
    return routing;
}

EmailSendRouting EmailSendRouting::withMailbox(const SendingMailboxDecision& decision) const
{
    EmailSendRouting next = *this;
    next.sendingConnectionId = decision.connectionId;
    next.sendingAddress = decision.address;
    next.sendingProvider = decision.provider;
    next.reason = decision.connectionId ? std::nullopt : decision.reason;
    next.candidates = decision.mailboxes;
    return next;
}

bool EmailSendRouting::sameRouting(const EmailSendRouting& other) const
{
    if (sendingConnectionId != other.sendingConnectionId || sendingAddress != other.sendingAddress
        || reason != other.reason || hasRecipients != other.hasRecipients || to != other.to || cc != other.cc
        || candidates.size() != other.candidates.size())
        return false;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (candidates.at(i).connectionId != other.candidates.at(i).connectionId)
            return false;
    }
    return true;
}

bool EmailSendRouting::needsAnswer(const QJsonObject& payload)
{
    const auto routing = fromPayload(payload);
    if (!routing)
        return false;
    const EmailSendRoutingController controller(*routing);
    return controller.blocker().has_value();
}

bool EmailSendRouting::needsMailbox(const QJsonObject& payload)
{
    const auto routing = fromPayload(payload);
    if (!routing || routing->sendingAddress)
        return false;
    const EmailSendRoutingController controller(*routing);
    return !controller.chosenMailbox().has_value();
}

std::optional<QJsonObject> EmailSendRouting::approveBody(const QJsonObject& payload)
{
    const auto routing = fromPayload(payload);
    if (!routing)
        return std::nullopt;
    const EmailSendRoutingController controller(*routing);
    QJsonObject body;
    if (const auto choice = controller.operatorMailboxChoice())
        body.insert(QStringLiteral("operatorMailboxChoice"), *choice);
    if (const auto recipients = controller.operatorRecipients())
        body.insert(QStringLiteral("operatorRecipients"), *recipients);
    return body;
}
