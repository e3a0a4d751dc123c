#include "models/ask/question_card_date_time_v1.h"

#include <QJsonArray>

namespace {

// A text member trimmed, when it is a text that is not blank.
std::optional<QString> questionDateTimeText(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString toWire(QuestionCardDateTimePart part)
{
    return part == QuestionCardDateTimePart::date ? QStringLiteral("date") : QStringLiteral("time");
}

template <>
std::optional<QuestionCardDateTimePart> fromWire<QuestionCardDateTimePart>(const QString& wire)
{
    if (wire == QLatin1String("date"))
        return QuestionCardDateTimePart::date;
    if (wire == QLatin1String("time"))
        return QuestionCardDateTimePart::time;
    return std::nullopt;
}

std::optional<QuestionCardDateTimeV1> QuestionCardDateTimeV1::fromJson(const QJsonObject& json)
{
    const QJsonValue value = json.value(u"value");
    const QJsonValue zone = json.value(u"timeZone");
    if (!value.isString() || !zone.isString())
        return std::nullopt;
    QuestionCardDateTimeV1 settings;
    settings.value = value.toString();
    settings.timeZone = zone.toString();
    settings.dateOnly = json.value(u"mode").toString() == QLatin1String("date");
    for (const QJsonValue& entry : json.value(u"suggested").toArray()) {
        if (const auto part = fromWire<QuestionCardDateTimePart>(entry.toString()); part && entry.isString())
            settings.suggested.insert(*part);
    }
    settings.min = questionDateTimeText(json, u"min");
    settings.max = questionDateTimeText(json, u"max");
    settings.hint = questionDateTimeText(json, u"hint");
    settings.confirmLabel = questionDateTimeText(json, u"confirmLabel");
    settings.cancelLabel = questionDateTimeText(json, u"cancelLabel");
    return settings;
}
