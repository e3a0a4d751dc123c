#include "models/operator_place.h"

#include "models/json_text_form.h"

#include <QJsonValue>

OperatorPlace OperatorPlace::fromJson(const QJsonObject& object)
{
    OperatorPlace place;
    place.subjectId = jsonTextForm(object.value(QLatin1StringView("subjectId"))).value_or(QString());
    place.name = jsonTextForm(object.value(QLatin1StringView("name"))).value_or(QString());
    const QString hint = jsonTextForm(object.value(QLatin1StringView("hint"))).value_or(QString()).trimmed();
    if (!hint.isEmpty())
        place.hint = hint;
    return place;
}
