#include "models/session/ai_consent_status.h"

#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

AiConsentStatus AiConsentStatus::fromJson(const QJsonObject& object)
{
    AiConsentStatus status;
    const QJsonValue granted = object.value(QLatin1String("granted"));
    status.granted = granted.isBool() && granted.toBool();
    const QJsonValue needsConsent = object.value(QLatin1String("requiresConsent"));
    status.requiresConsent = needsConsent.isBool() ? needsConsent.toBool() : true;
    const QJsonValue version = object.value(QLatin1String("version"));
    if (version.isDouble() && std::isfinite(version.toDouble()))
        status.version = static_cast<qint64>(version.toDouble());
    const QJsonValue grantedAt = object.value(QLatin1String("grantedAt"));
    if (grantedAt.isString())
        status.grantedAt = grantedAt.toString();
    else if (grantedAt.isBool() || grantedAt.isDouble())
        status.grantedAt = grantedAt.toVariant().toString();
    else if (grantedAt.isObject() || grantedAt.isArray())
        status.grantedAt = QString::fromUtf8(json::serialize(grantedAt));
    return status;
}

OrderedJsonObject AiConsentStatus::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("granted"), granted);
    object.insert(QStringLiteral("requiresConsent"), requiresConsent);
    object.insert(QStringLiteral("version"), version ? OrderedJsonValue(*version) : OrderedJsonValue());
    object.insert(QStringLiteral("grantedAt"), grantedAt ? OrderedJsonValue(*grantedAt) : OrderedJsonValue());
    return object;
}
