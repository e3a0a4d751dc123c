#include "models/notification_prefs.h"

#include "models/model_field_rules.h"

#include <algorithm>
#include <limits>

namespace {

std::optional<int> notificationPrefsInt(const QJsonObject& json, QLatin1StringView key)
{
    const std::optional<qint64> v = ModelFieldRules::optTruncated(json, key);
    if (!v)
        return std::nullopt;
    return int(std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

namespace {

CategoryPrefs categoryPrefsReadFields(const QJsonObject& json)
{
    CategoryPrefs prefs;
    prefs.push = ModelFieldRules::optBool(json, QLatin1StringView("push")).value_or(true);
    prefs.email = ModelFieldRules::optBool(json, QLatin1StringView("email")).value_or(false);
    prefs.inApp = ModelFieldRules::optBool(json, QLatin1StringView("inApp")).value_or(true);
    prefs.minRelevanceScore = notificationPrefsInt(json, QLatin1StringView("minRelevanceScore"));
    return prefs;
}

} // namespace

std::optional<CategoryPrefs> CategoryPrefs::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return categoryPrefsReadFields(json); }, error);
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

namespace {

NotificationPrefs notificationPrefsReadFields(const QJsonObject& json)
{
    NotificationPrefs prefs;
    prefs.version = notificationPrefsInt(json, QLatin1StringView("version")).value_or(1);
    const QJsonValue categories = json.value(QLatin1StringView("categories"));
    if (categories.isObject()) {
        const QJsonObject map = categories.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().isObject())
                prefs.categories.insert(it.key(), categoryPrefsReadFields(it.value().toObject()));
        }
    }
    const QJsonValue digest = json.value(QLatin1StringView("digest"));
    if (!ModelFieldRules::isAbsent(digest)) {
        if (!digest.isObject())
            ModelFieldRules::fail(QLatin1StringView("digest"), "an object");
        QString digestError;
        prefs.digest = modelFieldsNested(DigestPrefs::fromJson(digest.toObject(), &digestError), digestError);
    }
    return prefs;
}

} // namespace

std::optional<NotificationPrefs> NotificationPrefs::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return notificationPrefsReadFields(json); }, error);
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
