// The choices a home card's tile makes, as plain functions of the card: which body it draws for a size, the
// small body's line, whether a stat grid says nothing but zero, the area illustration, the settings sheet's
// request, which preview rows show and how many are left out, which card actions the card offers, and the
// teasers its folded sections show. The tile's views (widgets/home_v2/widget_tile.h and its parts) only draw
// what these give.
#pragma once

#include "models/home/preview_item.h"
#include "models/home_widget.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

enum class WidgetEmptyReason;
struct ActionRef;
struct HomeWidgetStat;

// Joins the parts of teasers and summary lines: two spaces, a middle dot, two spaces.
inline const QString kTeaserSeparator = QStringLiteral("  \u00B7  ");

// What the widget settings sheet is opened with.
struct WidgetSettingsRequest {
    QString widgetInstanceId;
    std::optional<QString> actionPolicy;
    std::optional<std::pair<QString, QString>> subject; // id, name
    std::optional<QString> synthesisFocus;

    friend bool operator==(const WidgetSettingsRequest&, const WidgetSettingsRequest&) = default;
};

enum class WidgetTileBodyKind { small, rich, emptyDeck };

// The body a tile draws and what it hands the body.
struct WidgetTileBodyChoice {
    WidgetTileBodyKind kind = WidgetTileBodyKind::small;
    bool showVisual = false; // rich only: false when a small card is rich only for its queue or decisions
    int maxRows = 3;

    friend bool operator==(const WidgetTileBodyChoice&, const WidgetTileBodyChoice&) = default;
};

// 3 for small and medium, 7 for large.
int widgetTileDefaultMaxRows(WidgetTileSize size);
// "Nothing connected yet.", "Connected. The first data is on its way.", "Nothing feeds this yet."
QString widgetEmptyReasonText(WidgetEmptyReason reason);
// True when the values say nothing but zero: blank values and "—", "–", "-", "N/A", "n/a" count, values
// without a digit are passed over, a value with any digit 1 to 9 ends the walk with false; true when at
// least one value counted. An empty list gives false.
bool widgetStatValuesAllZero(const QStringList& values);
bool widgetStatsAllZero(const QList<HomeWidgetStat>& stats);
// "assets/icons/illustration_empty_" + area key + ".svg" for a card with an area; none otherwise.
std::optional<QString> widgetEmptyArtFor(const HomeWidget& widget);
// Whether the card has anything for the rich body to show (in the deck look an all-zero stat grid is nothing).
bool widgetHasRichContent(const HomeWidget& widget, bool deck);
WidgetTileBodyChoice widgetTileBodyChoice(const HomeWidget& widget, WidgetTileSize size, bool deck,
                                          std::optional<int> maxRows = std::nullopt);
// The second line of the small body, or none.
std::optional<QString> widgetTileSmallLine(const HomeWidget& widget);
// The settings sheet's request, none unless metadata `widgetInstanceId` is a non-empty text.
std::optional<WidgetSettingsRequest> widgetSettingsRequestFor(const HomeWidget& widget);
// The kicker over a card's title: the area label of its `areaKey` (`labelOf`), else the title; upper-cased.
QString widgetKickerText(const HomeWidget& widget, const std::optional<QString>& areaLabel);
// The empty deck card's line: `emptyLine`, else the trimmed subtitle, else none; a full stop added when the
// line does not end with one.
std::optional<QString> widgetEmptyDeckLine(const HomeWidget& widget, const QDateTime& now);

// The header controls: whether they are drawn, and whether the more button is.
struct WidgetTileControlsInputs {
    bool dismiss = false;   // onDismiss given and the card dismissible
    bool setSize = false;
    bool refresh = false;
    bool toggleSticky = false;
    bool settings = false;
    bool digest = false;
};
bool widgetTileControlsWanted(const WidgetTileControlsInputs& inputs);
bool widgetTileMoreWanted(const WidgetTileControlsInputs& inputs);

// Preview rows of the rich body: duplicates by id dropped (the first wins), the first `maxRows` shown.
struct WidgetTileRows {
    QList<HomeWidgetPreviewItem> unique;
    QList<HomeWidgetPreviewItem> shown;
    // `previewRemainder` plus the unique rows left out by the cap.
    int hidden = 0;
};
WidgetTileRows widgetTileRows(const QList<HomeWidgetPreviewItem>& items, int maxRows, int previewRemainder);
WidgetTileRows widgetTileRows(const HomeWidget& widget, int maxRows);
// "and " + count + " more".
QString widgetTileFooterText(int hidden);
// Whether two neighbouring unlabelled rows get a divider: both carry a signal.
bool widgetTileDividerBetween(const HomeWidgetPreviewItem& above, const HomeWidgetPreviewItem& row);

// The card actions of `actions`, in order: every write, and the first three routes that carry a pair.
QList<ActionRef> widgetCardActionsOf(const QList<ActionRef>& actions);
// A covering rule's label as its chip shows it: whole up to 40 characters, else 39 and "…".
QString widgetCoveredRuleLabel(const QString& label);
// "1 more line", "2 more lines".
QString widgetReadLeadMoreText(int count);

// The teaser of "The data" while folded: the empty line when all-zero, else "n item(s)" over the shown
// rows, memory captures and tracking-health rows, else the stats teaser.
std::optional<QString> widgetTileDataTeaser(bool allZeroData, const std::optional<QString>& emptyLine, int count,
                                            const QList<HomeWidgetStat>& stats);
