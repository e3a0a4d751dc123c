// What the user is looking at when a conversation begins: one module per block of content, an
// optional intent and target, and the page. Sent with the first turn of a new conversation.
//
// `ScreenSnapshot` / `ScreenSnapshotModule` / `ScreenPageInfo`, `Attachment`, `BoundArtifact` (`listFromJson` fails
// as a whole when one artifact is malformed). Capture times come from a `Clock` (`ScreenSnapshot::pageOnly(page,
// clock)`, `ScreenContextRegistry::setClock`).
#pragma once

#include "models/screen_page_info.h"
#include "models/wire_enum.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class Clock;
class StrictJsonReader;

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

    // {"moduleId", "title", "itemCount", "summary" (when set), "envelope" (without action refs)},
    // in that order. The envelope's own maps are written with their keys sorted.
    OrderedJsonObject toJson() const;
    // Missing or null fields take their defaults ("itemCount": any number, truncated toward zero).
    // A present "moduleId", "title" or "summary" that is not a string, or an "itemCount" that is not
    // a number, fails the read: nothing is returned and `error` (when given) names the field.
    static std::optional<ScreenSnapshotModule> fromJson(const QJsonObject& json, QString* error = nullptr);
    static ScreenSnapshotModule read(StrictJsonReader& reader);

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

    // {"source", "capturedAt", "modules", then "intent", "targetEntityId", "page" when set}, in
    // that order.
    OrderedJsonObject toJson() const;
    // Non-map modules are skipped; "source" defaults to "dashboard"; an unknown intent is none; a
    // "page" that is not a map is none. A present "source", "capturedAt", "intent" or
    // "targetEntityId" that is not a string, or a module or page field of the wrong kind, fails the
    // whole read: nothing is returned and `error` (when given) names the field.
    static std::optional<ScreenSnapshot> fromJson(const QJsonObject& json, QString* error = nullptr);

    // A snapshot that carries only page information, captured now.
    static ScreenSnapshot pageOnly(const ScreenPageInfo& page, const Clock& clock);
    static ScreenSnapshot pageOnly(const ScreenPageInfo& page);
    // A copy with the page set; with no page, the snapshot as it is.
    static ScreenSnapshot withPage(const ScreenSnapshot& snapshot, const std::optional<ScreenPageInfo>& page);
    // The clock's time in UTC as written in `capturedAt` ("2024-05-01T10:00:00.123Z").
    static QString capturedNow(const Clock& clock);
};
