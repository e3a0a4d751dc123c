#include "models/interrupts/connection_prerequisite_ask.h"

#include <QJsonValue>

ConnectionPrerequisiteAsk connectionPrerequisiteAskOf(const QJsonObject& payload)
{
    const QJsonValue action = payload.value(QStringLiteral("action"));
    if (action.isString() && action.toString().trimmed() == QLatin1String("choose_default"))
        return ConnectionPrerequisiteAsk::chooseDefault;
    return ConnectionPrerequisiteAsk::connect;
}
