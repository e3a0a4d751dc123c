// The signed-in user's profile, kept by the authentication service and stored as JSON under the
// preference `user_data`.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class OrderedJsonObject;

struct User {
    QString id;
    QString email;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> avatar;
    std::optional<QString> role;
    std::optional<QString> status;
    std::optional<bool> emailVerified;
    std::optional<bool> phoneVerified;
    std::optional<QString> onboardingStatus;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // `id` and `email` are required texts; a present field of the wrong type, or a date-time that is not
    // ISO-8601 text, fails the read.
    static std::optional<User> fromJson(const QJsonObject& object, QString* error = nullptr);
    // All twelve keys; absent values as null, date-times as ISO-8601 text.
    OrderedJsonObject toJson() const;

    bool operator==(const User&) const = default;
};
