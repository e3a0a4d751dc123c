// What the user is looking at when a conversation begins: one module per block of content, an
// optional intent and target, and the page. Sent with the first turn of a new conversation.
#pragma once

#include "models/screen_page_info.h"
#include "models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

enum class ScreenIntent {
    addGoal,
    editGoalRestructure,
};

QString toWire(ScreenIntent intent);
// Exact wire strings only ("ADD_GOAL" is no intent).
template <>
std::optional<ScreenIntent> fromWire<ScreenIntent>(const QString& wire);

struct ScreenSnapshotModule {
    QString moduleId; // dotted key of the block ("tasks.list"); a dashboard tile's key
    QString title;
    qint64 itemCount = 0;
    std::optional<QString> summary;
    QJsonObject envelope; // the block's data as the screen holds it; never modified here

    // {"moduleId", "title", "itemCount", "summary" (when set), "envelope" (without action refs)}
    QJsonObject toJson() const;
    // Lenient defaults for missing fields; a present field of the wrong kind raises ModelReadError.
    static ScreenSnapshotModule fromJson(const QJsonObject& json);

    // A copy of `envelope` without its action references: the top-level "actions", "actions" of
    // each map in "actionQueue"."items", and "actions" of each map in "decisions". Shallow: what
    // is not touched is shared, and `envelope` itself is left as it was.
    static QJsonObject withoutActionRefs(const QJsonObject& envelope);
};

struct ScreenSnapshot {
    QString source;     // "dashboard", "page", or the registering screen's key
    QString capturedAt; // UTC ISO-8601 with fractional seconds and "Z"; empty when read without it
    QList<ScreenSnapshotModule> modules;
    std::optional<ScreenIntent> intent;
    std::optional<QString> targetEntityId;
    std::optional<ScreenPageInfo> page;

    // {"source", "capturedAt", "modules", then "intent", "targetEntityId", "page" when set}
    QJsonObject toJson() const;
    // Non-map modules are skipped; "source" defaults to "dashboard"; an unknown intent is none.
    // A present "source", "capturedAt", "intent" or "targetEntityId" that is not a string (or a
    // module field of the wrong kind) raises ModelReadError.
    static ScreenSnapshot fromJson(const QJsonObject& json);

    // A snapshot that carries only page information, captured now.
    static ScreenSnapshot pageOnly(const ScreenPageInfo& page);
    // A copy with the page set; with no page, the snapshot as it is.
    static ScreenSnapshot withPage(const ScreenSnapshot& snapshot, const std::optional<ScreenPageInfo>& page);
    // The current time in UTC as written in `capturedAt`.
    static QString nowUtc();
};
