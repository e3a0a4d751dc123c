#include "models/chat/interrupt_outcome.h"

#include <QJsonArray>

namespace {

std::optional<QString> interruptOutcomeTrimmedText(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString().trimmed()) : std::nullopt;
}

} // namespace

InterruptOutcome InterruptOutcome::of(const Message& message)
{
    InterruptOutcome outcome;
    const QJsonValue status = message.meta(QStringLiteral("interruptStatus"));
    outcome.status = status.isString() ? status.toString() : QString();
    const QJsonValue interruptId = message.meta(QStringLiteral("interruptId"));
    if (interruptId.isString())
        outcome.interruptId = interruptId.toString();
    outcome.kind = chatInterruptResolutionKindOf(message.meta(QStringLiteral("resolutionKind")));
    const QJsonValue payload = message.meta(QStringLiteral("resolutionPayload"));
    if (!payload.isObject())
        return outcome;
    outcome.payload = payload.toObject();
    const QJsonValue failed = outcome.payload->value(QStringLiteral("failed"));
    for (const QJsonValue& entry : failed.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject item = entry.toObject();
        outcome.failedItems.append({ interruptOutcomeTrimmedText(item.value(QStringLiteral("label"))),
                                     interruptOutcomeTrimmedText(item.value(QStringLiteral("reason"))) });
    }
    return outcome;
}

bool InterruptOutcome::isPartlyDone() const
{
    return kind == ChatInterruptResolutionKind::approved && !failedItems.isEmpty();
}

bool InterruptOutcome::isEmphasised() const { return kind == ChatInterruptResolutionKind::failed || isPartlyDone(); }

bool InterruptOutcome::canRetry() const
{
    return kind == ChatInterruptResolutionKind::failed && status == QLatin1String("RESOLVED") && payload
        && payload->value(QStringLiteral("canRetry")) == QJsonValue(true) && interruptId.has_value();
}

QStringList InterruptOutcome::failureLines() const
{
    QStringList lines;
    for (const InterruptFailedItem& item : failedItems) {
        const QString label = item.label && !item.label->isEmpty() ? *item.label : QStringLiteral("One item");
        if (item.reason && !item.reason->isEmpty())
            lines.append(label + QStringLiteral(" didn't save: ") + *item.reason);
        else
            lines.append(label + QStringLiteral(" didn't save"));
    }
    return lines;
}
