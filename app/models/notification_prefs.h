// The user's notification settings: per category which channels deliver it and the least relevance a
// notice must have, plus the digest settings.
#pragma once

#include "models/digest_prefs.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

struct CategoryPrefs {
    bool push = true;
    bool email = false;
    bool inApp = true;
    std::optional<int> minRelevanceScore; // a number's integer part

    // Absent keys take their defaults; a flag that is not a boolean or a score that is not a number
    // fails the read.
    static std::optional<CategoryPrefs> fromJson(const QJsonObject& json, QString* error = nullptr);
    // push, email, inApp, and minRelevanceScore when set.
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<bool> push;
        std::optional<bool> email;
        std::optional<bool> inApp;
        std::optional<int> minRelevanceScore;
    };
    // An omitted value keeps the current one (so a set score cannot be cleared by copying).
    CategoryPrefs copyWith(const Changes& changes) const;

    friend bool operator==(const CategoryPrefs&, const CategoryPrefs&) = default;
};

struct NotificationPrefs {
    int version = 1;
    QMap<QString, CategoryPrefs> categories;
    DigestPrefs digest;

    // `categories` keeps only entries whose value is an object (a `categories` that is not an object
    // gives none); a missing `digest` gives the digest defaults. A `version` that is not a number or a
    // `digest` that is not an object fails the read, as do mistyped category values.
    static std::optional<NotificationPrefs> fromJson(const QJsonObject& json, QString* error = nullptr);
    // version, categories, digest.
    OrderedJsonObject toJson() const;

    // `version` is always kept.
    NotificationPrefs copyWith(const std::optional<QMap<QString, CategoryPrefs>>& newCategories,
                               const std::optional<DigestPrefs>& newDigest = std::nullopt) const;

    friend bool operator==(const NotificationPrefs&, const NotificationPrefs&) = default;
};
