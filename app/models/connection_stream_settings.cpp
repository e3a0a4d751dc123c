#include "models/connection_stream_settings.h"

#include <cmath>
#include <limits>

namespace {

std::optional<int> streamSettingsMinutes(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

QString streamSettingsText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

CadenceAdjustment CadenceAdjustment::fromJson(const QJsonObject& json)
{
    CadenceAdjustment adjustment;
    adjustment.requested = streamSettingsMinutes(json.value(QLatin1String("requested")));
    adjustment.applied = streamSettingsMinutes(json.value(QLatin1String("applied"))).value_or(0);
    adjustment.reason = streamSettingsText(json, "reason");
    adjustment.message = streamSettingsText(json, "message");
    return adjustment;
}

ConnectionStreamSettings ConnectionStreamSettings::fromJson(const QJsonObject& json)
{
    ConnectionStreamSettings settings;
    settings.cadenceMinutes = streamSettingsMinutes(json.value(QLatin1String("cadenceMinutes"))).value_or(60);
    const QJsonValue adjustment = json.value(QLatin1String("cadenceAdjustment"));
    if (adjustment.isObject())
        settings.cadenceAdjustment = CadenceAdjustment::fromJson(adjustment.toObject());
    return settings;
}
