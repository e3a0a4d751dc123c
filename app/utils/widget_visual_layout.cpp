#include "utils/widget_visual_layout.h"

QString visualNumberText(double) { return {}; }
std::pair<QString, QString> splitVisualFigure(const QString&) { return {}; }
double visualSeriesSum(const HomeWidgetMultiSeries&) { return 0; }
bool editorialVisualHandles(const HomeWidgetPreviewVisual&, bool) { return false; }
bool visualStageMode(const HomeWidgetPreviewVisual&) { return false; }
QList<double> visualStageTotals(const HomeWidgetPreviewVisual&) { return {}; }
QString visualAlertLine(const HomeWidgetPreviewVisual&) { return {}; }
std::pair<QString, QString> visualStageValue(const HomeWidgetPreviewVisual&, int, double) { return {}; }
QList<ProportionPart> proportionFlex(const QList<double>&) { return {}; }
StageBarLayout stageBarLayout(const QList<double>&, double, std::optional<qreal>) { return {}; }
QList<QColor> stageFills(const QList<std::optional<PreviewTone>>&, const StageFillPalette&) { return {}; }
EditorialLead editorialLeadOf(const QList<HomeWidgetStat>&, const std::optional<QString>&) { return {}; }
bool statGridCompact(const QList<HomeWidgetStat>&) { return false; }
int statGridColumns(const QList<HomeWidgetStat>&, std::optional<qreal>) { return 1; }
std::function<std::optional<QString>(double)> visualValueFormatter(const std::optional<QString>&) { return {}; }
bool richVisualDraws(const HomeWidgetPreviewVisual&) { return false; }
std::optional<QUrl> streamOpenTarget(const std::optional<QString>&) { return std::nullopt; }
bool isClosingStageCode(const QString&) { return false; }
std::optional<int> stagePaletteSlot(const QString&, int) { return std::nullopt; }
QList<qreal> stageBreakdownSegments(const QList<int>&, qreal) { return {}; }
double meterFraction(double) { return 0; }
QString meterPercentText(double) { return {}; }
std::pair<bool, bool> deckCardFades(qreal, qreal, qreal) { return {}; }
