#include "models/home/widget_visual.h"

QString toWire(WidgetVisualKind) { return {}; }
WidgetVisualKind widgetVisualKindFromName(const std::optional<QString>&) { return WidgetVisualKind::sparkline; }
HomeWidgetMultiSeries HomeWidgetMultiSeries::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetMultiSeries::toJson() const { return {}; }
HomeWidgetStat HomeWidgetStat::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStat::toJson() const { return {}; }
HomeWidgetStreamOverlayMetric HomeWidgetStreamOverlayMetric::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStreamOverlayMetric::toJson() const { return {}; }
HomeWidgetStatusDay HomeWidgetStatusDay::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStatusDay::toJson() const { return {}; }
HomeWidgetStatusStripRow HomeWidgetStatusStripRow::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStatusStripRow::toJson() const { return {}; }
HomeWidgetStatusStrip HomeWidgetStatusStrip::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStatusStrip::toJson() const { return {}; }
HomeWidgetPreviewVisual HomeWidgetPreviewVisual::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetPreviewVisual::toJson() const { return {}; }
bool HomeWidgetPreviewVisual::hasRenderableContent() const { return false; }
HomeWidgetStageBreakdownEntry HomeWidgetStageBreakdownEntry::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject HomeWidgetStageBreakdownEntry::toJson() const { return {}; }
