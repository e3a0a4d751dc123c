#include "utils/item_words.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

std::optional<QString> itemWordsText(const QJsonValue& value)
{
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    return value.toString().trimmed();
}

} // namespace

QString genericItemWords(const QJsonObject& payload)
{
    static const char* const keys[] = { "draftContent", "draftText", "draftReplyText", "replyText", "draftBody",
        "noteBody", "message", "rationale" };
    for (const char* key : keys) {
        if (const std::optional<QString> text = itemWordsText(payload.value(QLatin1String(key))))
            return *text;
    }
    const QJsonValue captures = payload.value(QLatin1String("captures"));
    if (captures.isArray() && !captures.toArray().isEmpty() && captures.toArray().first().isObject()) {
        if (const std::optional<QString> text = itemWordsText(captures.toArray().first().toObject().value(QLatin1String("content"))))
            return *text;
    }
    return itemWordsText(payload.value(QLatin1String("body"))).value_or(QString());
}

QString goalRetiredTitle(const std::optional<QString>& state)
{
    const QString value = state.value_or(QString());
    if (value == QLatin1String("achieved"))
        return QStringLiteral("Decisions for a goal you reached");
    if (value == QLatin1String("abandoned"))
        return QStringLiteral("Decisions for a goal you dropped");
    if (value == QLatin1String("expired"))
        return QStringLiteral("Decisions for a goal that ran out of time");
    return QStringLiteral("Decisions for a goal you removed");
}
