// A person of the business as the team list shows them (TeamMember), and the short access summary of one
// member that the batch read returns (TeamMemberAccess).
//
// Readers fill the stated defaults for missing or null values; a present value of the wrong type, or a
// time that is not ISO-8601 text, fails the read (nothing, and the reason in `error`).
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class OrderedJsonObject;

struct TeamMember {
    QString id;
    QString userId;
    QString name;
    QString email;
    std::optional<QString> phone;
    std::optional<QString> avatar;  // picture address
    std::optional<QString> introduction;
    std::optional<QString> responsibilities;
    std::optional<QJsonObject> smLinks;
    std::optional<QJsonArray> languages;
    QString onboardingStatus = QStringLiteral("PENDING");
    std::optional<QString> twitterId;
    QString role = QStringLiteral("MEMBER");  // "ADMIN", "MEMBER" or "VIEWER" (others are kept as sent)
    bool isPrimary = false;
    std::optional<QDateTime> joinedAt;
    QString status = QStringLiteral("ACTIVE");
    QDateTime createdAt;  // the moment of reading when absent
    QDateTime updatedAt;  // the moment of reading when absent

    static std::optional<TeamMember> fromJson(const QJsonObject& object, QString* error = nullptr);
    // The 18 keys in field order; absent optional values as null, times as ISO-8601 text (UTC).
    OrderedJsonObject toJson() const;

    bool operator==(const TeamMember&) const = default;
};

struct TeamMemberAccess {
    QString userId;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QJsonObject> permissions;  // permission key -> value; dropped when not an object

    // A non-text `userId`, `name` or `email` fails the read; `permissions` that is not an object is dropped.
    static std::optional<TeamMemberAccess> fromJson(const QJsonObject& object, QString* error = nullptr);

    // The trimmed name, else the trimmed e-mail, else "Unnamed teammate".
    QString displayName() const;
    // True only when the permission map holds the boolean true under `key` ("true" or 1 give false).
    bool hasPermission(const QString& key) const;

    bool operator==(const TeamMemberAccess&) const = default;
};
