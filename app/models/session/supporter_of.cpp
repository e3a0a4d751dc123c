#include "models/session/supporter_of.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

std::optional<SupporterOf> SupporterOf::fromJson(const QJsonObject& object, QString* error)
{
    StrictJsonReader reader(object, QStringLiteral("supporterOf"));
    SupporterOf entry {reader.optString(u"operatorId").value_or(QString())};
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return entry;
}

OrderedJsonObject SupporterOf::toJson() const
{
    return OrderedJsonObject {{QStringLiteral("operatorId"), operatorId}};
}
