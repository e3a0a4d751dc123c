// The rows a home card lists (its preview rows, tracking health and memory captures) and their small
// typed decorations: a trailing value, a tone marker, a signal, a tone mix and an expansion of detail
// blocks shown when the row is opened. Readers are lenient: a malformed decoration is dropped, never
// the row; a row needs a string "id" and "title".
#pragma once

#include "models/action_ref.h"
#include "models/calendar_row_parts.h"
#include "models/event_type.h"
#include "models/home/widget_signals.h"
#include "models/home_widget.h"
#include "models/item_ref.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

enum class PreviewTrailingKind { badge, time, count, status, delta };

QString toWire(PreviewTrailingKind kind);
// The value whose name equals `name` exactly; anything else, and none, gives `badge`.
PreviewTrailingKind previewTrailingKindFromName(const std::optional<QString>& name);

struct PreviewItemTrailing {
    PreviewTrailingKind kind = PreviewTrailingKind::badge;
    QJsonValue value; // as sent, possibly null; the row view formats it by kind
    PreviewTone tone = PreviewTone::neutral;

    static PreviewItemTrailing fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct WidgetItemMarker {
    PreviewTone tone = PreviewTone::neutral;

    static WidgetItemMarker fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct WidgetToneMixEntry {
    QString tone; // "for", "against" or "neutral"
    int count = 0; // above 0
    QString label;

    // A non-list gives an empty list; entries with another tone, a count not above 0 or no string label
    // are skipped.
    static QList<WidgetToneMixEntry> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};

struct WidgetDetailRow {
    std::optional<QString> icon;
    std::optional<WidgetItemMarker> marker;
    QString title;
    std::optional<QString> subtitle;
    std::optional<WidgetSignal> signal;

    static WidgetDetailRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct TextDetailBlock {
    std::optional<QString> label;
    QString value;
};

struct MeterDetailBlock {
    QString label;
    double value = 0; // a fraction; the meter view clamps it to 0..1
    PreviewTone tone = PreviewTone::neutral;
};

struct RowsDetailBlock {
    QList<WidgetDetailRow> items;
};

// One block of a row's expansion; a closed family of three kinds.
struct WidgetDetailBlock {
    std::variant<TextDetailBlock, MeterDetailBlock, RowsDetailBlock> block;

    const TextDetailBlock* text() const { return std::get_if<TextDetailBlock>(&block); }
    const MeterDetailBlock* meter() const { return std::get_if<MeterDetailBlock>(&block); }
    const RowsDetailBlock* rows() const { return std::get_if<RowsDetailBlock>(&block); }

    // Dispatches on "kind" ("text", "meter", "rows"); a block missing what its kind needs gives none.
    static std::optional<WidgetDetailBlock> fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct WidgetItemExpansion {
    QList<WidgetDetailBlock> blocks;

    bool isEmpty() const { return blocks.isEmpty(); }

    static WidgetItemExpansion fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetPreviewItem {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    int similarCount = 1; // at least 1
    std::optional<PreviewItemTrailing> trailing;
    std::optional<WidgetItemMarker> marker;
    std::optional<QString> icon;
    std::optional<QString> accent;
    std::optional<QString> route;
    std::optional<WidgetItemExpansion> expansion;
    std::optional<QJsonObject> meta;
    QList<ActionRef> actions;
    QList<WaitingEntry> waiting;
    int decisionCount = 0;
    std::optional<ItemRef> item;
    std::optional<CalendarRowKind> calendarKind;
    std::optional<bool> isAllDay;
    std::optional<QString> location; // trimmed, non-blank
    std::optional<QString> kind;     // as sent
    std::optional<WidgetSignal> signal;
    QList<WidgetToneMixEntry> toneMix;
    std::optional<QString> goalLine; // trimmed, non-blank

    // None when "id" or "title" is not a string; every malformed optional part is dropped on its own.
    static std::optional<HomeWidgetPreviewItem> fromJson(const QJsonObject& json);
    // `similarCount` is not written.
    OrderedJsonObject toJson() const;
};
