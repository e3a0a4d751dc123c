#include "models/supporter_of.h"

#include "models/model_json.h"

SupporterOf SupporterOf::fromJson(const QJsonObject& json)
{
    return SupporterOf { ModelJson::string(json, QLatin1StringView("operatorId")) };
}

OrderedJsonObject SupporterOf::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("operatorId"), operatorId } };
}
