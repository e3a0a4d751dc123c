#include "models/ask/question_card_payload_v1.h"

#include "models/ask/ask_v2.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

std::optional<QString> questionCardText(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<int> questionCardInt(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double truncated = std::trunc(value.toDouble());
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(truncated);
}

} // namespace

QString toWire(QuestionCardKind value)
{
    switch (value) {
    case QuestionCardKind::multiSelect: return QStringLiteral("multi_select");
    case QuestionCardKind::radio: return QStringLiteral("radio");
    case QuestionCardKind::prose: return QStringLiteral("prose");
    case QuestionCardKind::confirmation: return QStringLiteral("confirmation");
    case QuestionCardKind::datetime: return QStringLiteral("datetime");
    }
    return QStringLiteral("prose");
}

template <>
std::optional<QuestionCardKind> fromWire<QuestionCardKind>(const QString& wire)
{
    for (QuestionCardKind kind : {QuestionCardKind::multiSelect, QuestionCardKind::radio, QuestionCardKind::prose,
                                  QuestionCardKind::confirmation, QuestionCardKind::datetime})
        if (toWire(kind) == wire)
            return kind;
    return std::nullopt;
}

std::optional<QuestionCardPayloadV1> QuestionCardPayloadV1::fromJson(const QJsonObject& json)
{
    const std::optional<QString> question = questionCardText(json, u"question");
    const std::optional<QString> kindWire = questionCardText(json, u"kind");
    if (!question || !kindWire)
        return std::nullopt;
    const std::optional<QuestionCardKind> kind = fromWire<QuestionCardKind>(*kindWire);
    if (!kind)
        return std::nullopt;
    QuestionCardPayloadV1 payload;
    payload.question = *question;
    payload.kind = *kind;
    if (const QJsonValue settings = json.value(u"dateTime"); settings.isObject())
        payload.dateTime = QuestionCardDateTimeV1::fromJson(settings.toObject());
    if (payload.kind == QuestionCardKind::datetime && !payload.dateTime)
        return std::nullopt;
    for (const QJsonValue& item : json.value(u"options").toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject option = item.toObject();
        const std::optional<QString> value = questionCardText(option, u"value");
        const std::optional<QString> label = questionCardText(option, u"label");
        if (!value || !label)
            continue;
        payload.options.append(QuestionCardOption{*value, *label, questionCardText(option, u"description")});
    }
    payload.minSelections = questionCardInt(json, u"minSelections");
    payload.maxSelections = questionCardInt(json, u"maxSelections");
    payload.allowFreeText = json.value(u"allowFreeText") == QJsonValue(true);
    payload.allowEmpty = json.value(u"allowEmpty") == QJsonValue(true);
    // A choice with nothing to pick and nothing to type could never be answered: the host shows its
    // can't-show line instead of a card with an empty, dead step.
    const bool choice = payload.kind == QuestionCardKind::radio || payload.kind == QuestionCardKind::multiSelect;
    if (choice && payload.options.isEmpty() && !payload.allowFreeText)
        return std::nullopt;
    return payload;
}

bool QuestionCardPayloadV1::hasUnknownKind(const QJsonObject& json)
{
    const QJsonValue kind = json.value(u"kind");
    return kind.isString() && !fromWire<QuestionCardKind>(kind.toString());
}

QuestionCardResolutionPayload QuestionCardResolutionPayload::fromJson(const QJsonObject& json)
{
    QuestionCardResolutionPayload resolution;
    for (const QJsonValue& item : json.value(u"selectedValues").toArray())
        if (item.isString())
            resolution.selectedValues.append(item.toString());
    resolution.freeText = questionCardText(json, u"freeText");
    if (const QJsonValue confirmed = json.value(u"confirmed"); confirmed.isBool())
        resolution.confirmed = confirmed.toBool();
    resolution.dateTime = questionCardText(json, u"dateTime");
    return resolution;
}

AskV2 AskV2::fromQuestionCardV1(const QuestionCardPayloadV1& payload, const std::optional<QString>& rationale)
{
    AskStep step{QStringLiteral("answer"), QString(), AskField{AskTextField{}}};
    QList<AskOption> options;
    for (const QuestionCardOption& v1 : payload.options) {
        AskOption option;
        option.value = v1.value;
        option.label = v1.label;
        option.description = v1.description;
        options.append(std::move(option));
    }
    switch (payload.kind) {
    case QuestionCardKind::multiSelect: {
        AskChoiceField field;
        field.mode = AskChoiceMode::many;
        field.options = std::move(options);
        field.min = payload.minSelections;
        field.max = payload.maxSelections;
        field.allowOther = payload.allowFreeText;
        step.field = AskField{std::move(field)};
        step.optional = payload.minSelections == 0;
        break;
    }
    case QuestionCardKind::radio: {
        AskChoiceField field;
        field.options = std::move(options);
        field.allowOther = payload.allowFreeText;
        step.field = AskField{std::move(field)};
        break;
    }
    case QuestionCardKind::prose: {
        AskTextField field;
        field.multiline = true;
        step.field = AskField{std::move(field)};
        step.optional = payload.allowEmpty;
        break;
    }
    case QuestionCardKind::confirmation:
        step.field = AskField{AskYesNoField{}};
        break;
    case QuestionCardKind::datetime:
        step.field = AskField{AskDateTimeField{payload.dateTime.value_or(QuestionCardDateTimeV1{})}};
        break;
    }
    AskV2 ask;
    ask.title = payload.question;
    ask.intro = rationale;
    ask.steps = {std::move(step)};
    if (payload.kind == QuestionCardKind::datetime && payload.dateTime)
        ask.submitLabel = payload.dateTime->confirmLabel;
    return ask;
}
