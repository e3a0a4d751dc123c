// What a page tells the assistant about itself: its route, its title and a short help text.
// Registries keep entries by identity (ScreenPageInfoPtr), never by equal contents.
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

struct ScreenPageInfo {
    QString route; // matched location of the page's route: the path as matched, without query
    QString title;
    std::optional<QString> help; // never empty when set

    // {"route", "title", "help" (only when present and not empty)}
    QJsonObject toJson() const;
    // Missing or null "route"/"title" read as empty; a present non-string raises ModelReadError.
    static ScreenPageInfo fromJson(const QJsonObject& json);

    friend bool operator==(const ScreenPageInfo&, const ScreenPageInfo&) = default;
};

// One published entry; two entries with equal contents are still two entries.
using ScreenPageInfoPtr = std::shared_ptr<const ScreenPageInfo>;
