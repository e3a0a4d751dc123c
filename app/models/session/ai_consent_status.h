// The user's AI-consent state inside the session.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class OrderedJsonObject;

struct AiConsentStatus {
    bool granted = false;
    bool requiresConsent = true;
    std::optional<qint64> version;
    std::optional<QString> grantedAt;

    // Lenient: `granted` only for the boolean true, `requiresConsent` true unless a boolean says
    // otherwise, `version` only from a number, `grantedAt` as text whatever its JSON type.
    static AiConsentStatus fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;

    bool operator==(const AiConsentStatus&) const = default;
};
