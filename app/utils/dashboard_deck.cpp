#include "utils/dashboard_deck.h"

#include "models/home/widget_preview.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

QString DashboardDeckPage::id() const
{
    if (rightNow())
        return tabKey + QStringLiteral(":~now");
    if (summary())
        return tabKey + QStringLiteral(":~summary");
    return tabKey + QLatin1Char(':') + card()->id;
}

int DashboardDeck::firstPageOf(const QString& tabKey) const
{
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).tabKey == tabKey)
            return i;
    }
    return -1;
}

bool DashboardDeck::tabLeadsWithSummary(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return false;
    const int first = firstPageOf(pages.at(pageIndex).tabKey);
    return first >= 0 && pages.at(first).summary() != nullptr;
}

std::pair<int, int> DashboardDeck::positionInTab(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return { 0, 0 };
    const QString& tab = pages.at(pageIndex).tabKey;
    int count = 0;
    for (const DashboardDeckPage& page : pages)
        count += page.tabKey == tab ? 1 : 0;
    return { count, pageIndex - firstPageOf(tab) };
}

int DashboardDeck::pageOfCard(const QString& cardId) const
{
    for (int i = 0; i < pages.size(); ++i) {
        if (const HomeWidget* card = pages.at(i).card(); card && card->id == cardId)
            return i;
    }
    return -1;
}

int DashboardDeck::pageOfWidget(const QString& tabKey, const QString& cardId) const
{
    for (int i = 0; i < pages.size(); ++i) {
        const DashboardDeckPage& page = pages.at(i);
        if (const HomeWidget* card = page.card(); card && page.tabKey == tabKey && card->id == cardId)
            return i;
    }
    return -1;
}

DashboardDeck buildDashboardDeck(const QList<HomeWidget>& cards, const DashboardConfigViewModel& config,
                                 const QList<HomeWidget>& wholeBusiness)
{
    DashboardDeck deck;
    if (cards.isEmpty() && wholeBusiness.isEmpty())
        return deck;

    deck.tabs.append({ DashboardDeckTab::rightNowKey, QStringLiteral("Right now") });
    deck.pages.append({ DashboardDeckTab::rightNowKey, pickRightNow(cards) });

    const QStringList order = config.isLoaded() && !config.sectionOrder().isEmpty() ? config.sectionOrder()
                                                                                    : defaultDashboardSectionOrder();
    const auto sections
        = groupByWidgetArea<HomeWidget>(cards, [](const HomeWidget& card) { return card; }, order);
    for (const DashboardSection<HomeWidget>& section : sections) {
        const QString key = section.areaKey && !section.areaKey->isEmpty() ? *section.areaKey : kSystemSectionKey;
        const std::optional<QString> renamed = config.sectionLabelOverride(key);
        const QString label = renamed && !renamed->isEmpty() ? *renamed : standardSectionLabel(section.areaKey);
        deck.tabs.append({ key, label });
        if (section.items.size() > 1) {
            QList<HomeWidget> rich;
            QList<HomeWidget> plain;
            for (const HomeWidget& card : section.items)
                (HomeWidgetPreview::hasRenderableContent(card) ? rich : plain).append(card);
            deck.pages.append({ key, rich + plain });
        }
        for (const HomeWidget& card : section.items)
            deck.pages.append({ key, card });
    }

    if (!wholeBusiness.isEmpty()) {
        const QString key = DashboardDeckTab::wholeBusinessKey;
        deck.tabs.append({ key, QStringLiteral("Whole business · ") + QString::number(wholeBusiness.size()) });
        if (wholeBusiness.size() > 1)
            deck.pages.append({ key, wholeBusiness });
        for (const HomeWidget& card : wholeBusiness)
            deck.pages.append({ key, card });
    }
    return deck;
}
