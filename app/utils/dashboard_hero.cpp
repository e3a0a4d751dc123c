#include "utils/dashboard_hero.h"

#include "models/home/widget_preview.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kUnjudgedOffset = 1 << 20;

int positionOf(const std::optional<DashboardNeed>& need)
{
    return need ? static_cast<int>(*need) : 3;
}

} // namespace

std::optional<DashboardNeed> dashboardNeedOf(const HomeWidget& card)
{
    if (const std::optional<SuggestedAction> lead = HomeWidgetPreview::leadSuggestion(card)) {
        if (lead->tone == PreviewTone::critical)
            return DashboardNeed::critical;
        if (lead->tone == PreviewTone::warning)
            return DashboardNeed::warning;
    }
    if (HomeWidgetPreview::decisionsTotal(card) >= 1)
        return DashboardNeed::waiting;
    return std::nullopt;
}

bool dashboardIsJudged(const QList<HomeWidget>& cards)
{
    return std::any_of(cards.begin(), cards.end(),
                       [](const HomeWidget& card) { return HomeWidgetPreview::need(card).has_value(); });
}

int dashboardNeedPosition(const HomeWidget& card, bool judged)
{
    const int own = positionOf(dashboardNeedOf(card));
    if (!judged)
        return own;
    if (const std::optional<HomeWidgetNeed> need = HomeWidgetPreview::need(card))
        return need->rank;
    return own + kUnjudgedOffset;
}

DashboardRightNow pickRightNow(const QList<HomeWidget>& cards)
{
    DashboardRightNow set;
    if (dashboardIsJudged(cards)) {
        struct Kept {
            int key;
            int index;
        };
        QList<Kept> kept;
        for (int i = 0; i < cards.size(); ++i) {
            const HomeWidget& card = cards.at(i);
            const std::optional<HomeWidgetNeed> need = HomeWidgetPreview::need(card);
            if (need ? need->asks : dashboardNeedOf(card).has_value())
                kept.append({ dashboardNeedPosition(card, true), i });
        }
        std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.key < b.key; });
        for (const Kept& k : kept)
            set.cards.append(cards.at(k.index));
        return set;
    }
    QList<HomeWidget> buckets[3];
    for (const HomeWidget& card : cards) {
        if (const std::optional<DashboardNeed> need = dashboardNeedOf(card))
            buckets[static_cast<int>(*need)].append(card);
    }
    for (const QList<HomeWidget>& bucket : buckets)
        set.cards.append(bucket);
    return set;
}
