#include "models/home/widget_signals.h"

std::optional<WidgetSignalTone> WidgetSignalTone::tryParse(const QJsonValue&) { return std::nullopt; }
OrderedJsonObject WidgetSignalTone::toJson() const { return {}; }
std::optional<WidgetSignalRelevance> WidgetSignalRelevance::tryParse(const QJsonValue&) { return std::nullopt; }
OrderedJsonObject WidgetSignalRelevance::toJson() const { return {}; }
std::optional<WidgetSignal> WidgetSignal::tryParse(const QJsonValue&) { return std::nullopt; }
OrderedJsonObject WidgetSignal::toJson() const { return {}; }
HomeWidgetAnalysis HomeWidgetAnalysis::fromJson(const QJsonObject&) { return {}; }
bool HomeWidgetAnalysis::hasContent() const { return false; }
std::optional<QString> HomeWidgetAnalysis::lead() const { return std::nullopt; }
HomeWidgetPlaybar HomeWidgetPlaybar::fromJson(const QJsonObject&) { return {}; }
SuggestedAction SuggestedAction::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject SuggestedAction::toJson() const { return {}; }
std::optional<LaneRow> LaneRow::tryParse(const QJsonValue&) { return std::nullopt; }
QList<LaneRow> LaneRow::parseList(const QJsonValue&) { return {}; }
CompetitorActivityItem CompetitorActivityItem::fromJson(const QJsonObject&) { return {}; }
