// The arithmetic behind a home card's preview visual, its statistics, stage bars and detail meters, kept
// out of the views so it reads as plain tables in tests:
// - number and figure texts (`visualNumberText`, `splitVisualFigure`), the editorial choice
//   (`editorialVisualHandles`), stage mode, stage row texts and the alert line of a bars visual;
// - the editorial lead statistic and the statistics left for its grid (`editorialLeadOf`);
// - bar geometry: stage bars (`stageBarLayout`), the proportion bar's flex factors (`proportionFlex`),
//   the stage breakdown's segments (`stageBreakdownSegments`) and the fills of stage series (`stageFills`);
// - the responsive stat grid (`statGridColumns`) and the bar chart's value formatter (`visualValueFormatter`);
// - which rich drawing a visual gets (`richVisualDraws`) and the one address a stream poster may open
//   (`streamOpenTarget`: http and https only);
// - detail meters (`meterFraction`, `meterPercentText`) and the deck card's edge fades (`deckCardFades`).
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// A whole value as an integer ("12"), anything else with one decimal place ("2.5").
QString visualNumberText(double value);
// "12 visits" -> ("12", "visits"); a text whose first word holds no digit -> ("", whole trimmed text).
std::pair<QString, QString> splitVisualFigure(const QString& text);
// The sum of a series' points (0 for none).
double visualSeriesSum(const HomeWidgetMultiSeries& series);
// Whether the editorial renderer draws the visual: bars with a non-blank summary, or a stat grid with
// statistics when the look is editorial.
bool editorialVisualHandles(const HomeWidgetPreviewVisual& visual, bool editorial);
// Labels present and not empty, series present, and every series has one point per label.
bool visualStageMode(const HomeWidgetPreviewVisual& visual);
// Stage i's total over every series.
QList<double> visualStageTotals(const HomeWidgetPreviewVisual& visual);
// "3 overdue, 1 blocked": warning and critical series with a positive total; empty when none.
QString visualAlertLine(const HomeWidgetPreviewVisual& visual);
// Stage i's value text split at " · ": the figure and the rest (empty when none).
std::pair<QString, QString> visualStageValue(const HomeWidgetPreviewVisual& visual, int stage, double total);

// The proportion bar: one flex factor per total (round(total × 100) bounded to 1..2^30), for the positive
// totals only; the index of the series each factor belongs to.
struct ProportionPart {
    int series = 0;
    int flex = 0;
    friend bool operator==(const ProportionPart&, const ProportionPart&) = default;
};
QList<ProportionPart> proportionFlex(const QList<double>& totals);

// One stage bar at an available width.
struct StageBarLayout {
    bool empty = false;      // unbounded width: nothing, 6 high of space
    bool track = false;      // a full-width faint track, no segments
    qreal width = 0;         // the bar's width
    qreal gap = 0;
    QList<int> series;       // positive series at this stage, in order
    QList<qreal> segments;   // their widths
};
// `points`: every series' point at the stage; `largest`: the largest stage total; `available`: none when
// unbounded.
StageBarLayout stageBarLayout(const QList<double>& points, double largest, std::optional<qreal> available);

// Series fills by tone: critical terra, warning ochre, success the base, neutral, info or none the base at
// half alpha; a tone met before is drawn at 0.6 of that alpha (once, never compounding).
struct StageFillPalette {
    QColor terra;
    QColor ochre;
    QColor base;
};
QList<QColor> stageFills(const QList<std::optional<PreviewTone>>& tones, const StageFillPalette& palette);

// The editorial look of a stat visual: which statistic leads and what the grid holds.
struct EditorialLead {
    int lead = -1;              // index into the statistics; -1 without any
    QString caption;            // first label segment, lower case
    QString bodyLine;           // other label segments and the summary, joined with ". "
    QList<int> grid;            // further candidates, at most four
};
EditorialLead editorialLeadOf(const QList<HomeWidgetStat>& stats, const std::optional<QString>& summary);

// Columns of the stat grid for `count` statistics (at most six are shown) at width `width` (none when
// unbounded); `compact`: at most three statistics whose values are all shorter than five characters.
bool statGridCompact(const QList<HomeWidgetStat>& stats);
int statGridColumns(const QList<HomeWidgetStat>& stats, std::optional<qreal> width);

// The bar chart's number text for a unit: money for a known currency code, grouped integers for another
// unit, none (an empty function) without a unit.
std::function<std::optional<QString>(double)> visualValueFormatter(const std::optional<QString>& unit);

// Whether the plain renderer draws anything for the visual's kind.
bool richVisualDraws(const HomeWidgetPreviewVisual& visual);

// The address a stream poster opens: a parseable http or https address with a host; none otherwise.
std::optional<QUrl> streamOpenTarget(const std::optional<QString>& embedUrl);

// Stage breakdown: closing and catch-all codes take the tertiary colour (none here), others palette slot
// index modulo 5.
bool isClosingStageCode(const QString& stage);
std::optional<int> stagePaletteSlot(const QString& stage, int index);
// Segment widths of the breakdown bar (counts below 1 count as 1), 2 between segments, in `width`.
QList<qreal> stageBreakdownSegments(const QList<int>& counts, qreal width);

// A meter's value bounded to 0..1 and its percentage text ("43%").
double meterFraction(double value);
QString meterPercentText(double value);

// The deck card's edge fades: (top, bottom) for a scroll offset between its minimum and maximum.
std::pair<bool, bool> deckCardFades(qreal offset, qreal minimum, qreal maximum);
