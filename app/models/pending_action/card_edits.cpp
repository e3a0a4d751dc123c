#include "models/pending_action/card_edits.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A date or date-time the ISO reader accepts.
bool cardEditsParses(const QString& text) { return json::IsoTimestamp::parse(text).isValid(); }

std::optional<QString> cardEditsTrimmed(const QJsonValue& value) { return jsonTrimmedTextForm(value); }

const QRegularExpression& cardEditsTimePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    return pattern;
}

// The changed entries of `keys` (in order) found in `edits`; none on an invalid entry.
template <typename Item, typename Changed>
std::optional<EditPairs> cardEditsCollect(const QList<Item>& items, const EditsMap& edits, Changed changed)
{
    EditPairs result;
    for (const Item& item : items) {
        const auto found = edits.constFind(item.key);
        if (found == edits.constEnd())
            continue;
        if (!found.value())
            return std::nullopt;
        if (changed(item, *found.value()))
            result.append({ item.key, *found.value() });
    }
    return result;
}

} // namespace

std::optional<EditableFieldV1> EditableFieldV1::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<QString> key = cardEditsTrimmed(object.value(u"key"));
    const std::optional<QString> at = cardEditsTrimmed(object.value(u"at"));
    if (!key || !at || !cardEditsParses(*at))
        return std::nullopt;
    EditableFieldV1 time;
    time.key = *key;
    time.at = *at;
    time.label = cardEditsTrimmed(object.value(u"label")).value_or(QStringLiteral("When"));
    time.zone = cardEditsTrimmed(object.value(u"zone"));
    time.inferred = object.value(u"inferred").isBool() && object.value(u"inferred").toBool();
    time.dateOnly = object.value(u"dateOnly").isBool() && object.value(u"dateOnly").toBool();
    if (object.value(u"window").isObject()) {
        const QJsonObject window = object.value(u"window").toObject();
        time.min = cardEditsTrimmed(window.value(u"min"));
        time.max = cardEditsTrimmed(window.value(u"max"));
    }
    return time;
}

QList<EditableFieldV1> EditableFieldV1::listFrom(const QJsonValue& json)
{
    QList<EditableFieldV1> times;
    for (const QJsonValue& entry : json.toArray()) {
        if (std::optional<EditableFieldV1> time = fromJson(entry))
            times.append(std::move(*time));
    }
    return times;
}

bool EditableFieldV1::isChangedBy(const QString& text) const
{
    const json::IsoTimestamp server = json::IsoTimestamp::parse(at);
    const json::IsoTimestamp typed = json::IsoTimestamp::parse(text);
    if (server.isValid() && typed.isValid())
        return server.utc != typed.utc || server.microsecond != typed.microsecond;
    return at != text;
}

QuestionCardDateTimeV1 EditableFieldV1::toDateTimeSpec() const
{
    QuestionCardDateTimeV1 blueprint;
    blueprint.value = at;
    blueprint.timeZone = zone.value_or(QStringLiteral("UTC"));
    blueprint.dateOnly = dateOnly;
    if (inferred) {
        blueprint.suggested.insert(QuestionCardDateTimePart::date);
        if (!dateOnly)
            blueprint.suggested.insert(QuestionCardDateTimePart::time);
    }
    blueprint.min = min;
    blueprint.max = max;
    return blueprint;
}

std::optional<EditableFieldV1> CardFieldV1::asTime() const
{
    if ((kind != CardFieldKind::datetime && kind != CardFieldKind::date) || !value)
        return std::nullopt;
    EditableFieldV1 time;
    time.key = key;
    time.at = *value;
    time.label = label;
    time.zone = zone;
    time.inferred = inferred;
    time.dateOnly = dateOnly || kind == CardFieldKind::date;
    time.min = min;
    time.max = max;
    return time;
}

namespace card_edits {

bool sameList(const QStringList& a, const QStringList& b)
{
    QSet<QString> first;
    for (const QString& entry : a)
        first.insert(entry.toLower());
    QSet<QString> second;
    for (const QString& entry : b)
        second.insert(entry.toLower());
    return first.size() == second.size() && first.contains(second);
}

QStringList decodeList(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QStringList list;
    for (const QJsonValue& entry : document.array())
        list.append(jsonTextForm(entry).value_or(QString()));
    return list;
}

std::optional<CardCadence> decodeCadence(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue time = object.value(u"time");
    if (!object.value(u"days").isArray() || !time.isString() || !cardEditsTimePattern().match(time.toString()).hasMatch())
        return std::nullopt;
    CardCadence cadence;
    cadence.time = time.toString();
    for (const QJsonValue& day : object.value(u"days").toArray()) {
        const std::optional<qint64> whole = json::wholeNumber(day);
        if (whole && *whole >= 0 && *whole <= 6)
            cadence.days.insert(int(*whole));
    }
    if (cadence.days.size() == 7)
        cadence.days.clear();
    return cadence;
}

QString encodeCadence(const QSet<int>& days, const QString& time)
{
    QList<int> sorted;
    if (days.size() < 7) {
        sorted = days.values();
        std::sort(sorted.begin(), sorted.end());
    }
    OrderedJsonObject json;
    json.insert(QStringLiteral("days"), OrderedJsonArray::from(sorted));
    json.insert(QStringLiteral("time"), time);
    return QString::fromUtf8(json.toJson());
}

bool sameCadence(const QString& a, const QString& b)
{
    const std::optional<CardCadence> first = decodeCadence(a);
    const std::optional<CardCadence> second = decodeCadence(b);
    return first && second && *first == *second;
}

bool changedBy(const CardFieldV1& field, const QString& text)
{
    if (const std::optional<EditableFieldV1> time = field.asTime())
        return time->isChangedBy(text);
    if (field.multiple)
        return !sameList(decodeList(text), field.values);
    if (field.kind == CardFieldKind::cadence)
        return !sameCadence(text, field.value.value_or(QString()));
    return text != field.value.value_or(QString());
}

} // namespace card_edits

std::optional<EditPairs> cardEditsFor(const QList<CardFieldV1>& fields, const EditsMap& edits)
{
    return cardEditsCollect(fields, edits, [](const CardFieldV1& field, const QString& text) { return card_edits::changedBy(field, text); });
}

std::optional<EditPairs> timeEditsFor(const QList<EditableFieldV1>& times, const EditsMap& edits)
{
    return cardEditsCollect(times, edits, [](const EditableFieldV1& time, const QString& text) { return time.isChangedBy(text); });
}

std::optional<EditPairs> withTemplatePick(const std::optional<EditPairs>& cardEdits, const EditsMap& allEdits,
                                          const std::optional<CardV1::TemplatePick>& pick, const QSet<QString>& bodyKeys)
{
    if (!cardEdits)
        return std::nullopt;
    const auto picked = allEdits.constFind(QStringLiteral("__template"));
    if (picked == allEdits.constEnd()) {
        // A card that offers templates needs one picked first, unless it names its current one or
        // proposes a new one.
        if (!pick || (!pick->name && !pick->proposal))
            return std::nullopt;
        return cardEdits;
    }
    if (!picked.value())
        return std::nullopt;

    EditPairs result;
    for (const auto& [key, value] : *cardEdits) {
        if (bodyKeys.contains(key) || key == QLatin1String("body") || key == QLatin1String("own"))
            continue;
        result.append({ key, value });
    }
    result.append({ QStringLiteral("__template"), *picked.value() });

    static const QRegularExpression variable(QStringLiteral("^var(\\d+)$"));
    QList<std::pair<qint64, QString>> variables;
    for (auto it = allEdits.constBegin(); it != allEdits.constEnd(); ++it) {
        const QRegularExpressionMatch match = variable.match(it.key());
        if (!match.hasMatch())
            continue;
        if (!it.value() || it.value()->trimmed().isEmpty())
            return std::nullopt;
        variables.append({ match.captured(1).toLongLong(), it.key() });
    }
    std::sort(variables.begin(), variables.end());
    for (const auto& [number, key] : variables)
        result.append({ key, *allEdits.value(key) });
    return result;
}
