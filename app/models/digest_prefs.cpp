#include "models/digest_prefs.h"

#include "models/model_field_rules.h"

#include <algorithm>
#include <limits>

namespace {

int digestHour(const QJsonObject& json, QLatin1StringView key, int fallback)
{
    const std::optional<qint64> v = ModelFieldRules::optTruncated(json, key);
    if (!v)
        return fallback;
    return int(std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

namespace {

DigestPrefs digestPrefsReadFields(const QJsonObject& json)
{
    DigestPrefs prefs;
    prefs.emailEnabled = ModelFieldRules::optBool(json, QLatin1StringView("emailEnabled")).value_or(true);
    prefs.morningHour = digestHour(json, QLatin1StringView("morningHour"), 8);
    prefs.middayHour = digestHour(json, QLatin1StringView("middayHour"), 13);
    prefs.eveningHour = digestHour(json, QLatin1StringView("eveningHour"), 19);
    return prefs;
}

} // namespace

std::optional<DigestPrefs> DigestPrefs::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return digestPrefsReadFields(json); }, error);
}

OrderedJsonObject DigestPrefs::toJson() const
{
    return OrderedJsonObject {
        { QStringLiteral("emailEnabled"), emailEnabled },
        { QStringLiteral("morningHour"), morningHour },
        { QStringLiteral("middayHour"), middayHour },
        { QStringLiteral("eveningHour"), eveningHour },
    };
}
