#include "models/ask/ask_answers.h"

#include "models/ask/ask_v2.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool askAnswerBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

bool askAnswerNoList(const std::optional<QStringList>& list) { return !list || list->isEmpty(); }

std::optional<QStringList> askAnswerStrings(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            strings.append(item.toString());
    return strings;
}

std::optional<QString> askAnswerString(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

bool AskAnswer::isEmpty() const
{
    return askAnswerNoList(values) && askAnswerBlank(other) && askAnswerBlank(text) && !number
        && askAnswerNoList(order) && !dateTime && !yes && askAnswerNoList(files) && !decision
        && (!edits || edits->isEmpty()) && (!routing || routing->isEmpty());
}

OrderedJsonObject AskAnswer::toJson() const
{
    OrderedJsonObject json;
    if (values && !values->isEmpty())
        json.insert(QStringLiteral("values"), *values);
    if (!askAnswerBlank(other))
        json.insert(QStringLiteral("other"), other->trimmed());
    if (text)
        json.insert(QStringLiteral("text"), text->trimmed());
    if (number)
        json.insert(QStringLiteral("number"), *number);
    if (order && !order->isEmpty())
        json.insert(QStringLiteral("order"), *order);
    if (dateTime)
        json.insert(QStringLiteral("dateTime"), *dateTime);
    if (yes)
        json.insert(QStringLiteral("yes"), *yes);
    if (files && !files->isEmpty())
        json.insert(QStringLiteral("files"), *files);
    if (decision)
        json.insert(QStringLiteral("decision"), *decision);
    if (edits && !edits->isEmpty()) {
        OrderedJsonObject map;
        for (auto it = edits->cbegin(); it != edits->cend(); ++it)
            map.insert(it.key(), it.value());
        json.insert(QStringLiteral("edits"), map);
    }
    if (routing && !routing->isEmpty())
        json.insert(QStringLiteral("routing"), *routing);
    return json;
}

QByteArray AskAnswer::toJsonBytes() const { return toJson().toJson(); }

bool AskAnswer::sameAs(const AskAnswer& other) const
{
    const bool empty = isEmpty();
    if (empty != other.isEmpty())
        return false;
    return empty || toJsonBytes() == other.toJsonBytes();
}

std::optional<AskAnswer> AskAnswer::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskAnswer answer;
    answer.values = askAnswerStrings(obj.value(u"values"));
    answer.other = askAnswerString(obj.value(u"other"));
    answer.text = askAnswerString(obj.value(u"text"));
    if (const QJsonValue number = obj.value(u"number"); number.isDouble())
        answer.number = number.toDouble();
    answer.order = askAnswerStrings(obj.value(u"order"));
    answer.dateTime = askAnswerString(obj.value(u"dateTime"));
    if (const QJsonValue yes = obj.value(u"yes"); yes.isBool())
        answer.yes = yes.toBool();
    answer.files = askAnswerStrings(obj.value(u"files"));
    answer.decision = askAnswerString(obj.value(u"decision"));
    if (const QJsonValue edits = obj.value(u"edits"); edits.isObject()) {
        QMap<QString, QString> map;
        const QJsonObject editsObj = edits.toObject();
        for (auto it = editsObj.begin(); it != editsObj.end(); ++it)
            if (it.value().isString())
                map.insert(it.key(), it.value().toString());
        answer.edits = std::move(map);
    }
    if (const QJsonValue routing = obj.value(u"routing"); routing.isObject())
        answer.routing = routing.toObject();
    return answer;
}

AskAnswers::AskAnswers(std::initializer_list<std::pair<QString, AskAnswer>> entries)
{
    for (const auto& [id, answer] : entries)
        set(id, answer);
}

const AskAnswer* AskAnswers::find(const QString& stepId) const
{
    for (const auto& entry : entries_)
        if (entry.first == stepId)
            return &entry.second;
    return nullptr;
}

std::optional<AskAnswer> AskAnswers::value(const QString& stepId) const
{
    if (const AskAnswer* answer = find(stepId))
        return *answer;
    return std::nullopt;
}

void AskAnswers::set(const QString& stepId, AskAnswer answer)
{
    for (auto& entry : entries_) {
        if (entry.first == stepId) {
            entry.second = std::move(answer);
            return;
        }
    }
    entries_.append({stepId, std::move(answer)});
}

OrderedJsonObject AskAnswers::toJson() const
{
    OrderedJsonObject json;
    for (const auto& [id, answer] : entries_)
        if (!answer.isEmpty())
            json.insert(id, answer.toJson());
    return json;
}

QByteArray AskAnswers::toJsonBytes() const { return toJson().toJson(); }

QJsonObject AskAnswers::toJsonObject() const { return QJsonDocument::fromJson(toJsonBytes()).object(); }

QuestionCardAnswer AskAnswers::legacyV1Fields(const AskV2& ask) const
{
    QuestionCardAnswer fields;
    if (ask.steps.isEmpty())
        return fields;
    const AskStep& first = ask.steps.first();
    const AskAnswer* answer = find(first.id);
    if (!answer) {
        if (first.field.kind() == AskFieldKind::text)
            fields.freeText = QString();
        return fields;
    }
    if (!askAnswerBlank(answer->other))
        fields.freeText = answer->other->trimmed();
    else if (answer->text)
        fields.freeText = answer->text->trimmed();
    fields.selectedValues = answer->values.value_or(QStringList());
    fields.dateTime = answer->dateTime;
    if (answer->yes)
        fields.confirmed = answer->yes;
    else if (answer->dateTime)
        fields.confirmed = true;
    return fields;
}

AskAnswers AskAnswers::fromJson(const QJsonValue& json)
{
    AskAnswers answers;
    if (!json.isObject())
        return answers;
    const QJsonObject obj = json.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (auto answer = AskAnswer::fromJson(it.value()))
            answers.set(it.key(), std::move(*answer));
    return answers;
}
