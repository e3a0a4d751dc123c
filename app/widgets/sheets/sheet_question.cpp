#include "widgets/sheets/sheet_question.h"

#include "utils/json_read.h"

std::optional<SheetChoice> SheetChoice::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("choice"));
    SheetChoice choice {reader.optString(u"value").value_or(QString()), reader.optString(u"label").value_or(QString())};
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return choice;
}

std::optional<SheetQuestion> SheetQuestion::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("question"));
    SheetQuestion question;
    question.id = reader.optString(u"id").value_or(QString());
    question.kind = reader.optString(u"kind").value_or(QString());
    question.question = reader.optString(u"question").value_or(QString());
    question.control = reader.optString(u"control").value_or(QStringLiteral("radio"));
    const std::optional<QJsonArray> choices = reader.optArray(u"choices");
    question.answerKey = reader.optString(u"answerKey").value_or(QString());
    if (reader.ok() && choices) {
        for (const QJsonValue& item : *choices) {
            if (!item.isObject())
                continue;
            QString choiceError;
            auto choice = SheetChoice::fromJson(item.toObject(), &choiceError);
            if (!choice) {
                reader.fail(choiceError);
                break;
            }
            question.choices.append(std::move(*choice));
        }
    }
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return question;
}
