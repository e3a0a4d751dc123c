// The two halves of the contract between a module payload and the card views.
//
// `buildWidgetMetadata` turns a module payload into the metadata map of a `HomeWidget`: it copies the
// known keys (models/home_widget.h, `widget_meta`) whose values have the expected JSON type and converts
// an older `suggestions` list into `suggestedActions`.
//
// The `HomeWidgetPreview` getters read typed values back out of a card's metadata. They are pure (they
// read only the metadata, and the clock for `emptyLine`), never throw, treat a value of the wrong type
// as absent and parse afresh on every call: a caller that uses a value several times holds it in a local.
#pragma once

#include "models/home/preview_item.h"
#include "models/home/widget_action_queue.h"
#include "models/home/widget_signals.h"
#include "models/home/widget_visual.h"
#include "models/home_widget.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct DecisionGroupRef;
struct DecisionRef;
struct DailySocialCheck;

// None for a null payload, and when the payload holds none of the known keys.
std::optional<QJsonObject> buildWidgetMetadata(const std::optional<QJsonObject>& payload);

enum class WidgetEmptyReason { notConnected, connecting, notLive };

// The card's place in the server's need order.
struct HomeWidgetNeed {
    int rank = 0;
    bool asks = false;
};

struct WidgetLink {
    QString label;
    QString route;

    friend bool operator==(const WidgetLink&, const WidgetLink&) = default;
};

// The card's work is handled by standing rules or flows.
struct WidgetCoveredRow {
    QList<WidgetLink> covers; // the rules and flows that handle it
    QList<WidgetLink> items;
    QString line;
};

// The card's work is not handled yet; the setup button sets handling up.
struct WidgetUnhandledRow {
    QList<WidgetLink> items;
    QString line;
    QString setupLabel;
    QString setupRoute;
};

struct WidgetTagline {
    QString gerund;
    QString line;
};

namespace HomeWidgetPreview {

QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& widget);
// A whole number unchanged, a real truncated toward zero; absent gives 0.
int previewRemainder(const HomeWidget& widget);
// A non-empty string, untrimmed.
std::optional<QString> previewRemainderRoute(const HomeWidget& widget);
// 0 when the card has an empty reason; else `count` truncated; absent gives none.
std::optional<int> previewCount(const HomeWidget& widget);
std::optional<HomeWidgetPreviewVisual> previewVisual(const HomeWidget& widget);
std::optional<HomeWidgetAnalysis> analysis(const HomeWidget& widget);
QList<SuggestedAction> suggestedActions(const HomeWidget& widget);
// The first critical suggestion, else the first warning one, else the first; none without suggestions.
std::optional<SuggestedAction> leadSuggestion(const HomeWidget& widget);
std::optional<QString> suggestedActionsFor(const HomeWidget& widget);
std::optional<int> suggestedActionsForCount(const HomeWidget& widget);
QList<DecisionRef> decisions(const HomeWidget& widget);
// The groups of waiting decisions the card offers to settle together; invalid ones are left out.
QList<DecisionGroupRef> decisionGroups(const HomeWidget& widget);
// `decisionsTotal` truncated when a number; else the number of valid `decisions`; else 0.
int decisionsTotal(const HomeWidget& widget);
std::optional<QString> decisionsRoute(const HomeWidget& widget);
// None when `actionQueue` is not a map, and when the queue does not read (a field of the wrong type;
// logged): a malformed queue never fails the card.
std::optional<ActionQueue> actionQueue(const HomeWidget& widget);
QList<ActionRef> actions(const HomeWidget& widget);
// Entries with a count above 0 and a non-empty label.
QList<HomeWidgetStageBreakdownEntry> stageBreakdown(const HomeWidget& widget);
std::optional<WidgetTagline> tagline(const HomeWidget& widget);
// One of `emptyLines` per day, picked by the day of the year of `now` (local) and the title's length.
std::optional<QString> emptyLine(const HomeWidget& widget, const QDateTime& now);
std::optional<WidgetEmptyReason> emptyReason(const HomeWidget& widget);
bool hasRenderableContent(const HomeWidget& widget);
// Distinct sizes in first-seen order; {small} when `supportedSizes` is not a non-empty list.
QList<WidgetTileSize> supportedSizes(const HomeWidget& widget);
std::optional<WidgetCoveredRow> coveredRow(const HomeWidget& widget);
std::optional<WidgetUnhandledRow> unhandledRow(const HomeWidget& widget);
// The text itself, untrimmed, when it has non-blank content.
std::optional<QString> zoneNote(const HomeWidget& widget);
QList<HomeWidgetPreviewItem> trackingHealth(const HomeWidget& widget);
QList<HomeWidgetPreviewItem> pendingMemoryCaptures(const HomeWidget& widget);
std::optional<HomeWidgetPlaybar> playbar(const HomeWidget& widget);
QList<LaneRow> lane(const HomeWidget& widget);
// Truncated when a number above 0; else 0.
int laneMore(const HomeWidget& widget);
// Elements of `lane`, valid or not.
int laneWireLength(const HomeWidget& widget);
std::optional<HomeWidgetNeed> need(const HomeWidget& widget);
std::optional<QString> actLabel(const HomeWidget& widget);
// Yesterday's social media check; none when `yesterday` is not a map, and when the check does not read
// (a field of the wrong kind; logged): a malformed check never fails the card.
std::optional<DailySocialCheck> yesterday(const HomeWidget& widget);

} // namespace HomeWidgetPreview
