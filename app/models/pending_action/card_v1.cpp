#include "models/pending_action/card_v1.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Text of the value, trimmed; none when blank or absent.
std::optional<QString> cardV1Trimmed(const QJsonValue& value) { return jsonTrimmedTextForm(value); }

// True exactly when the value is the boolean true.
bool cardV1Flag(const QJsonValue& value) { return value.isBool() && value.toBool(); }

// The whole part of a number (towards zero); none for anything else.
std::optional<qint64> cardV1Whole(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    if (const auto whole = json::wholeNumber(value))
        return *whole;
    return static_cast<qint64>(std::trunc(number));
}

// A text member as it stands; none when it is not a text.
std::optional<QString> cardV1Text(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString toWire(CardFieldKind kind)
{
    switch (kind) {
    case CardFieldKind::datetime: return QStringLiteral("datetime");
    case CardFieldKind::date: return QStringLiteral("date");
    case CardFieldKind::person: return QStringLiteral("person");
    case CardFieldKind::money: return QStringLiteral("money");
    case CardFieldKind::text: return QStringLiteral("text");
    case CardFieldKind::longtext: return QStringLiteral("longtext");
    case CardFieldKind::choice: return QStringLiteral("choice");
    case CardFieldKind::cadence: return QStringLiteral("cadence");
    case CardFieldKind::onOff: return QStringLiteral("switch");
    }
    return {};
}

template <>
std::optional<CardFieldKind> fromWire<CardFieldKind>(const QString& wire)
{
    for (const CardFieldKind kind : { CardFieldKind::datetime, CardFieldKind::date, CardFieldKind::person, CardFieldKind::money,
                                      CardFieldKind::text, CardFieldKind::longtext, CardFieldKind::choice, CardFieldKind::cadence,
                                      CardFieldKind::onOff }) {
        if (toWire(kind) == wire)
            return kind;
    }
    return std::nullopt;
}

std::optional<CardOptionV1> CardOptionV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString value = jsonTextForm(object.value(u"value")).value_or(QString());
    const QString label = jsonTextForm(object.value(u"label")).value_or(QString());
    if (value.isEmpty() || label.isEmpty())
        return std::nullopt;
    CardOptionV1 option { value, label, jsonTextForm(object.value(u"hint")) };
    if (option.hint && option.hint->isEmpty())
        option.hint.reset();
    return option;
}

std::optional<CardFieldV1> CardFieldV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<QString> key = cardV1Trimmed(object.value(u"key"));
    if (!key)
        return std::nullopt;
    const QJsonValue kindValue = object.value(u"kind");
    const std::optional<CardFieldKind> kind = kindValue.isString() ? fromWire<CardFieldKind>(kindValue.toString()) : std::nullopt;
    if (!kind)
        return std::nullopt;

    CardFieldV1 field;
    field.key = *key;
    field.kind = *kind;
    field.label = cardV1Trimmed(object.value(u"label")).value_or(*key);
    field.display = cardV1Trimmed(object.value(u"display")).value_or(QString());
    const QJsonValue value = object.value(u"value");
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) {
            const QString text = jsonTextForm(entry).value_or(QString()).trimmed();
            if (!text.isEmpty())
                field.values.append(text);
        }
    } else {
        field.value = jsonTextForm(value);
    }
    field.multiple = cardV1Flag(object.value(u"multiple")) || value.isArray();
    field.allowNew = cardV1Flag(object.value(u"allowNew"));
    field.readOnly = cardV1Flag(object.value(u"readOnly"));
    field.keyedBy = cardV1Trimmed(object.value(u"keyedBy"));
    field.format = cardV1Trimmed(object.value(u"format"));
    field.required = cardV1Flag(object.value(u"required"));
    field.maxLength = cardV1Whole(object.value(u"maxLength"));
    field.writeOnDemand = cardV1Flag(object.value(u"writeOnDemand"));
    field.slot = cardV1Trimmed(object.value(u"slot"));
    field.why = cardV1Trimmed(object.value(u"why"));
    field.hint = cardV1Trimmed(object.value(u"hint"));
    field.inferred = cardV1Flag(object.value(u"inferred"));
    field.zone = cardV1Trimmed(object.value(u"zone"));
    field.dateOnly = cardV1Flag(object.value(u"dateOnly"));
    if (object.value(u"window").isObject()) {
        const QJsonObject window = object.value(u"window").toObject();
        field.min = cardV1Trimmed(window.value(u"min"));
        field.max = cardV1Trimmed(window.value(u"max"));
    }
    if (object.value(u"options").isArray()) {
        for (const QJsonValue& entry : object.value(u"options").toArray()) {
            if (std::optional<CardOptionV1> option = CardOptionV1::fromJson(entry))
                field.options.append(std::move(*option));
        }
    }
    field.currency = cardV1Trimmed(object.value(u"currency"));
    return field;
}

QList<CardLinkV1> CardLinkV1::listFrom(const QJsonValue& json)
{
    QList<CardLinkV1> links;
    if (!json.isArray())
        return links;
    for (const QJsonValue& entry : json.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        const QString id = jsonTextForm(object.value(u"id")).value_or(QString());
        const std::optional<QString> label = cardV1Trimmed(object.value(u"label"));
        if (id.isEmpty() || !label)
            continue;
        links.append({ id, *label });
    }
    return links;
}

bool CardWorkingsV1::isEmpty() const
{
    return (!why || why->isEmpty()) && decisions.isEmpty() && voice.isEmpty() && read.isEmpty();
}

std::optional<CardWorkingsV1> CardWorkingsV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    CardWorkingsV1 workings;
    workings.why = cardV1Trimmed(object.value(u"why"));
    workings.decisions = CardLinkV1::listFrom(object.value(u"decisions"));
    workings.voice = CardLinkV1::listFrom(object.value(u"voice"));
    if (object.value(u"read").isArray()) {
        for (const QJsonValue& entry : object.value(u"read").toArray()) {
            if (const std::optional<QString> text = cardV1Trimmed(entry))
                workings.read.append(*text);
        }
    }
    if (workings.isEmpty())
        return std::nullopt;
    return workings;
}

std::optional<CardBlanksV1> CardBlanksV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    if (!object.value(u"text").isString() || !object.value(u"values").isArray())
        return std::nullopt;
    CardBlanksV1 blanks;
    blanks.text = object.value(u"text").toString();
    for (const QJsonValue& entry : object.value(u"values").toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject value = entry.toObject();
        const std::optional<qint64> position = cardV1Whole(value.value(u"position"));
        if (!position || !value.value(u"key").isString() || !value.value(u"value").isString())
            continue;
        blanks.values.append({ value.value(u"key").toString(), jsonTextForm(value.value(u"label")).value_or(QString()), *position,
                               value.value(u"value").toString() });
    }
    if (blanks.values.isEmpty())
        return std::nullopt;
    return blanks;
}

std::optional<CardSourceV1> CardSourceV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<QString> label = cardV1Trimmed(object.value(u"label"));
    if (!label)
        return std::nullopt;
    CardSourceV1 source;
    source.label = *label;
    source.who = cardV1Trimmed(object.value(u"who"));
    if (const std::optional<QString> at = jsonTextForm(object.value(u"at"))) {
        const json::IsoTimestamp parsed = json::IsoTimestamp::parse(*at);
        if (parsed.isValid())
            source.at = parsed.utc;
    }
    source.excerpt = cardV1Trimmed(object.value(u"excerpt"));
    if (object.value(u"threadRef").isObject())
        source.route = cardV1Trimmed(object.value(u"threadRef").toObject().value(u"route"));
    source.count = cardV1Whole(object.value(u"count"));
    return source;
}

std::optional<CardV1> CardV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue version = object.value(u"version");
    if (!version.isDouble() || version.toDouble() != 1.0)
        return std::nullopt;
    const std::optional<QString> headline = cardV1Trimmed(object.value(u"headline"));
    if (!headline)
        return std::nullopt;
    if (!object.value(u"fields").isArray())
        return std::nullopt;

    CardV1 card;
    card.headline = *headline;
    for (const QJsonValue& entry : object.value(u"fields").toArray()) {
        std::optional<CardFieldV1> field = CardFieldV1::fromJson(entry);
        if (!field)
            return std::nullopt;
        card.fields.append(std::move(*field));
    }

    card.summary = cardV1Trimmed(object.value(u"summary"));
    if (object.value(u"choices").isArray()) {
        for (const QJsonValue& entry : object.value(u"choices").toArray()) {
            const QJsonObject choice = entry.toObject();
            const std::optional<QString> id = jsonTextForm(choice.value(u"id"));
            const std::optional<QString> label = jsonTextForm(choice.value(u"label"));
            if (entry.isObject() && id && label)
                card.choices.append({ *id, *label });
        }
    }
    if (object.value(u"action").isObject())
        card.actionTag = cardV1Trimmed(object.value(u"action").toObject().value(u"label"));
    card.envelopeLine = cardV1Trimmed(object.value(u"envelopeLine"));
    card.bodyKind = cardV1Trimmed(object.value(u"bodyKind"));
    card.sourceItem = CardSourceV1::fromJson(object.value(u"sourceItem"));
    card.workings = CardWorkingsV1::fromJson(object.value(u"workings"));
    card.blanks = CardBlanksV1::fromJson(object.value(u"blanks"));

    if (object.value(u"answers").isArray()) {
        for (const QJsonValue& entry : object.value(u"answers").toArray()) {
            const QJsonObject answer = entry.toObject();
            if (!entry.isObject() || !answer.value(u"id").isString() || !answer.value(u"label").isString())
                continue;
            // A hint or press of another type than text counts as none.
            card.answers.append({ answer.value(u"id").toString(), answer.value(u"label").toString(), cardV1Text(answer.value(u"hint")),
                                  cardV1Text(answer.value(u"press")) });
        }
    }
    if (object.value(u"changes").isArray()) {
        for (const QJsonValue& entry : object.value(u"changes").toArray()) {
            const QJsonObject change = entry.toObject();
            const std::optional<QString> to = jsonTextForm(change.value(u"to"));
            if (!entry.isObject() || !change.value(u"label").isString() || !to)
                continue;
            card.changes.append({ change.value(u"label").toString(), jsonTextForm(change.value(u"from")), *to });
        }
    }
    if (object.value(u"door").isObject()) {
        const QJsonObject door = object.value(u"door").toObject();
        card.doorRoute = cardV1Text(door.value(u"route"));
        card.doorWord = cardV1Text(door.value(u"word"));
    }
    if (object.value(u"templatePick").isObject()) {
        const QJsonObject pick = object.value(u"templatePick").toObject();
        TemplatePick templatePick;
        if (pick.value(u"current").isObject()) {
            const QJsonObject current = pick.value(u"current").toObject();
            // A name or language of another type than text counts as none.
            templatePick.name = cardV1Text(current.value(u"name"));
            templatePick.language = cardV1Text(current.value(u"language"));
        }
        templatePick.proposal = cardV1Flag(pick.value(u"proposal"));
        card.templatePick = templatePick;
    }
    if (object.value(u"media").isArray()) {
        for (const QJsonValue& entry : object.value(u"media").toArray()) {
            const QJsonObject media = entry.toObject();
            const QJsonValue url = media.value(u"url");
            if (!entry.isObject() || !url.isString() || !url.toString().startsWith(QLatin1String("https://")))
                continue;
            card.media.append({ url.toString(),
                                media.value(u"kind").toString() == QLatin1String("video") ? QStringLiteral("video") : QStringLiteral("image"),
                                cardV1Text(media.value(u"alt")) });
        }
    }
    return card;
}
