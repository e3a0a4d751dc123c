#include "models/supporter_of.h"

#include "models/model_field_rules.h"

namespace {

SupporterOf supporterOfReadFields(const QJsonObject& json)
{
    return SupporterOf { ModelFieldRules::string(json, QLatin1StringView("operatorId")) };
}

} // namespace

std::optional<SupporterOf> SupporterOf::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return supporterOfReadFields(json); }, error);
}

OrderedJsonObject SupporterOf::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("operatorId"), operatorId } };
}
