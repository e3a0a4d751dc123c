#include "models/notification_prefs.h"

#include "models/model_json.h"

#include <algorithm>
#include <limits>

namespace {

std::optional<int> notificationPrefsInt(const QJsonObject& json, QLatin1StringView key)
{
    const std::optional<qint64> v = ModelJson::optTruncated(json, key);
    if (!v)
        return std::nullopt;
    return int(std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

CategoryPrefs CategoryPrefs::fromJson(const QJsonObject& json)
{
    CategoryPrefs prefs;
    prefs.push = ModelJson::optBool(json, QLatin1StringView("push")).value_or(true);
    prefs.email = ModelJson::optBool(json, QLatin1StringView("email")).value_or(false);
    prefs.inApp = ModelJson::optBool(json, QLatin1StringView("inApp")).value_or(true);
    prefs.minRelevanceScore = notificationPrefsInt(json, QLatin1StringView("minRelevanceScore"));
    return prefs;
}

OrderedJsonObject CategoryPrefs::toJson() const
{
    OrderedJsonObject out {
        { QStringLiteral("push"), push },
        { QStringLiteral("email"), email },
        { QStringLiteral("inApp"), inApp },
    };
    out.insertIf(QStringLiteral("minRelevanceScore"), minRelevanceScore);
    return out;
}

CategoryPrefs CategoryPrefs::copyWith(const Changes& changes) const
{
    CategoryPrefs copy = *this;
    copy.push = changes.push.value_or(push);
    copy.email = changes.email.value_or(email);
    copy.inApp = changes.inApp.value_or(inApp);
    if (changes.minRelevanceScore)
        copy.minRelevanceScore = changes.minRelevanceScore;
    return copy;
}

NotificationPrefs NotificationPrefs::fromJson(const QJsonObject& json)
{
    NotificationPrefs prefs;
    prefs.version = notificationPrefsInt(json, QLatin1StringView("version")).value_or(1);
    const QJsonValue categories = json.value(QLatin1StringView("categories"));
    if (categories.isObject()) {
        const QJsonObject map = categories.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().isObject())
                prefs.categories.insert(it.key(), CategoryPrefs::fromJson(it.value().toObject()));
        }
    }
    const QJsonValue digest = json.value(QLatin1StringView("digest"));
    if (!ModelJson::isAbsent(digest)) {
        if (!digest.isObject())
            ModelJson::fail(QLatin1StringView("digest"), "an object");
        prefs.digest = DigestPrefs::fromJson(digest.toObject());
    }
    return prefs;
}

OrderedJsonObject NotificationPrefs::toJson() const
{
    OrderedJsonObject written;
    for (auto it = categories.begin(); it != categories.end(); ++it)
        written.insert(it.key(), it.value().toJson());
    return OrderedJsonObject {
        { QStringLiteral("version"), version },
        { QStringLiteral("categories"), written },
        { QStringLiteral("digest"), digest.toJson() },
    };
}

NotificationPrefs NotificationPrefs::copyWith(const std::optional<QMap<QString, CategoryPrefs>>& newCategories,
                                              const std::optional<DigestPrefs>& newDigest) const
{
    NotificationPrefs copy = *this;
    if (newCategories)
        copy.categories = *newCategories;
    if (newDigest)
        copy.digest = *newDigest;
    return copy;
}
