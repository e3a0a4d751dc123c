// What a page tells the assistant about itself: its route, its title and a short help text.
// Registries keep entries by identity (ScreenPageInfoPtr), never by equal contents.
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class StrictJsonReader;

struct ScreenPageInfo {
    QString route; // matched location of the page's route: the path as matched, without query
    QString title;
    std::optional<QString> help; // never empty when set

    // {"route", "title", "help" (only when present and not empty)}, in that order.
    OrderedJsonObject toJson() const;
    // Missing or null "route"/"title" read as empty. A present value that is not a string fails the
    // read: nothing is returned and `error` (when given) names the field.
    static std::optional<ScreenPageInfo> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The same read through a reader the caller holds (for a page nested in another object).
    static ScreenPageInfo read(StrictJsonReader& reader);

    friend bool operator==(const ScreenPageInfo&, const ScreenPageInfo&) = default;
};

// One published entry; two entries with equal contents are still two entries.
using ScreenPageInfoPtr = std::shared_ptr<const ScreenPageInfo>;
