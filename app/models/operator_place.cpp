#include "models/operator_place.h"

#include "utils/wire_text.h"

#include <QJsonValue>

OperatorPlace OperatorPlace::fromJson(const QJsonObject& object)
{
    OperatorPlace place;
    place.subjectId = wireTextOf(object.value(QLatin1StringView("subjectId"))).value_or(QString());
    place.name = wireTextOf(object.value(QLatin1StringView("name"))).value_or(QString());
    const QString hint = wireTextOf(object.value(QLatin1StringView("hint"))).value_or(QString()).trimmed();
    if (!hint.isEmpty())
        place.hint = hint;
    return place;
}
