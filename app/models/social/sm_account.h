// A connected social-media account of the signed-in user (a Facebook page or profile, an Instagram
// business account, a WhatsApp number, ...). Read strictly: a text field holding another JSON type fails
// the reading; of several keys for one field the first present and non-null one wins; "metadata" that
// is not an object reads as absent. The platform is compared without regard to case.
//
// Tests: tests/messaging/social_messaging_service_test.cpp (through SMAccountService).
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct SMAccount {
    QString id;
    QString userId;
    QString platform; // "FACEBOOK", "INSTAGRAM", "WHATSAPP", ...
    std::optional<QString> platformUserId;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> profileUrl;
    std::optional<QString> accountStatus;
    std::optional<QJsonObject> metadata;

    QString upperPlatform() const { return platform.toUpper(); }

    static std::optional<SMAccount> fromJson(const QJsonObject& json, QString* error = nullptr);
};
