// One effort level for making a poster or a deck, with the cost line shown on its row.
//
// `fromJson` needs non-empty text `id` and `label` (not trimmed); `costLine` is the text under
// "costLine", empty when absent or not text. `listFromJson` reads the map members of a list in order,
// skips what does not read and keeps only the first option of each id; it never fails.
//
// Tests: tests/proposals/effort_picker_test.cpp.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct EffortOption {
    QString id;
    QString label;
    QString costLine;

    static std::optional<EffortOption> fromJson(const QJsonObject& object);
    static QList<EffortOption> listFromJson(const QJsonValue& value);
    bool operator==(const EffortOption&) const = default;
};
