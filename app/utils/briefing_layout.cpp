#include "utils/briefing_layout.h"

#include "models/home/briefing_card_readers.h"
#include "models/home/widget_preview.h"
#include "utils/dashboard_hero.h"
#include "utils/dashboard_summary_line.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

namespace {

bool briefingPinned(const HomeWidget& card, const DashboardConfigViewModel* config)
{
    if (!config || !config->isLoaded())
        return false;
    const std::optional<QString> shapeId = shapeIdForHomeWidget(card);
    return shapeId && config->isSticky(*shapeId);
}

BriefingRailEntry briefingEntryFor(const HomeWidget& card)
{
    const DashboardSummaryLine line = summaryLineFor(card);
    return { card, line.count, briefingTitleFor(card), line.line,
             !HomeWidgetPreview::hasRenderableContent(card) };
}

QList<BriefingRailEntry> briefingEntries(const QList<HomeWidget>& cards, int skip,
                                         const DashboardConfigViewModel* config)
{
    QList<BriefingRailEntry> entries;
    for (int i = 0; i < cards.size(); ++i) {
        if (i != skip && isBriefingShownCard(cards.at(i), config))
            entries.append(briefingEntryFor(cards.at(i)));
    }
    return entries;
}

} // namespace

bool isBriefingShownCard(const HomeWidget& card, const DashboardConfigViewModel* config)
{
    return HomeWidgetPreview::hasRenderableContent(card) || briefingPinned(card, config);
}

int briefingGoalsIndex(const QList<HomeWidget>& widgets)
{
    for (int i = 0; i < widgets.size(); ++i) {
        const HomeWidget& card = widgets.at(i);
        if (moduleIdFromShapeId(card) == QLatin1StringView("goals") && !HomeWidgetPreview::previewItems(card).isEmpty())
            return i;
    }
    return -1;
}

QString briefingSectionLabel(const std::optional<QString>& areaKey, const DashboardConfigViewModel* config)
{
    const QString key = areaKey && !areaKey->isEmpty() ? *areaKey : kSystemSectionKey;
    if (config) {
        const std::optional<QString> renamed = config->sectionLabelOverride(key);
        if (renamed && !renamed->isEmpty())
            return *renamed;
    }
    return standardSectionLabel(areaKey && !areaKey->isEmpty() ? areaKey : std::nullopt);
}

BriefingLayout buildBriefingLayout(const QList<HomeWidget>& widgets, const QList<HomeWidget>& wholeBusiness,
                                   const DashboardConfigViewModel* config)
{
    BriefingLayout layout;
    QList<HomeWidget> eligible;
    for (const HomeWidget& card : widgets) {
        if (isBriefingShownCard(card, config))
            eligible.append(card);
    }
    for (const HomeWidget& card : pickRightNow(eligible).cards) {
        if (std::optional<DashboardNeedLine> line = DashboardNeedLine::of(card))
            layout.needLines.append(std::move(*line));
    }

    const int goals = briefingGoalsIndex(widgets);
    if (goals >= 0)
        layout.goalsWidget = widgets.at(goals);

    const QStringList order = config && config->isLoaded() && !config->sectionOrder().isEmpty()
        ? config->sectionOrder()
        : defaultDashboardSectionOrder();
    const auto groups = groupByWidgetArea<BriefingRailEntry>(
        briefingEntries(widgets, goals, config), [](const BriefingRailEntry& entry) { return entry.widget; }, order);
    for (const DashboardSection<BriefingRailEntry>& group : groups)
        layout.bands.append({ group.areaKey, briefingSectionLabel(group.areaKey, config), group.items });

    layout.wholeBusinessEntries = briefingEntries(wholeBusiness, -1, config);
    return layout;
}
