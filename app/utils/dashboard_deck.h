// The narrow home dashboard as a deck of pages swiped one at a time, grouped under tabs: "Right now" first,
// then one tab per area section (a summary page first when the area holds more than one card), then the
// whole-business cards. The lookups tell the carousel where a page sits in its tab, where a tab starts and
// which page shows a card.
#pragma once

#include "models/home_widget.h"
#include "utils/dashboard_hero.h"

#include <QList>
#include <QString>

#include <utility>
#include <variant>

class DashboardConfigViewModel;

struct DashboardDeckTab {
    QString key;
    QString label;

    static inline const QString rightNowKey = QStringLiteral("::right-now");
    static inline const QString wholeBusinessKey = QStringLiteral("::whole-business");
};

struct DashboardDeckPage {
    QString tabKey;
    // One card, a summary of several, or the right-now set.
    std::variant<HomeWidget, QList<HomeWidget>, DashboardRightNow> content;

    const HomeWidget* card() const { return std::get_if<HomeWidget>(&content); }
    const QList<HomeWidget>* summary() const { return std::get_if<QList<HomeWidget>>(&content); }
    const DashboardRightNow* rightNow() const { return std::get_if<DashboardRightNow>(&content); }
    // tab key + ":~now", ":~summary" or ":" + card id.
    QString id() const;
};

struct DashboardDeck {
    QList<DashboardDeckTab> tabs;
    QList<DashboardDeckPage> pages;

    // -1 when the deck has no such tab.
    int firstPageOf(const QString& tabKey) const;
    // True when the index is in range and the page's tab opens with a summary page.
    bool tabLeadsWithSummary(int pageIndex) const;
    // (pages of that page's tab, index within the tab); (0, 0) out of range.
    std::pair<int, int> positionInTab(int pageIndex) const;
    // The first card page showing that card; summary and right-now pages never match. -1 when none.
    int pageOfCard(const QString& cardId) const;
    int pageOfWidget(const QString& tabKey, const QString& cardId) const;
};

// `cards`: the cards narrowed to the current focus; `wholeBusiness`: those whose narrowing is the whole
// business (see splitByFocus).
DashboardDeck buildDashboardDeck(const QList<HomeWidget>& cards, const DashboardConfigViewModel& config,
                                 const QList<HomeWidget>& wholeBusiness);
