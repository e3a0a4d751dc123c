#include "models/home/area_digest.h"

#include "models/decision_ref.h"
#include "models/home/widget_preview.h"
#include "utils/dashboard_hero.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kShownRows = 3;

} // namespace

DashboardAreaDigest DashboardAreaDigest::of(const QList<HomeWidget>& cards)
{
    DashboardAreaDigest digest;
    const bool judged = dashboardIsJudged(cards);

    QList<int> sorted(cards.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    QList<int> keys;
    keys.reserve(cards.size());
    for (const HomeWidget& card : cards)
        keys.append(dashboardNeedPosition(card, judged));
    std::stable_sort(sorted.begin(), sorted.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });

    for (int i : sorted) {
        if (digest.readLines_.size() == kShownRows)
            break;
        const HomeWidget& card = cards.at(i);
        if (!card.metadata || !card.metadata->value(widget_meta::analysis).isObject())
            continue;
        const HomeWidgetAnalysis analysis
            = HomeWidgetAnalysis::fromJson(card.metadata->value(widget_meta::analysis).toObject());
        if (const std::optional<QString> lead = analysis.lead())
            digest.readLines_.append({ *lead, card });
    }

    QList<int> walk(cards.size());
    std::iota(walk.begin(), walk.end(), 0);
    if (judged)
        walk = sorted;

    QSet<QString> seen;
    QList<DashboardAreaSuggestion> critical;
    QList<DashboardAreaSuggestion> warning;
    for (int i : walk) {
        const HomeWidget& card = cards.at(i);
        const int total = HomeWidgetPreview::decisionsTotal(card);
        if (total != 0) {
            int repeated = 0;
            const QJsonValue listed = card.metadata ? card.metadata->value(widget_meta::decisions) : QJsonValue();
            for (const DecisionRef& ref : DecisionRef::parseList(listed)) {
                if (seen.contains(ref.pendingActionId))
                    ++repeated;
                seen.insert(ref.pendingActionId);
            }
            digest.waitingCount_ += total - repeated;
            digest.waiting_.append({ total, card });
        }
        for (const SuggestedAction& action : HomeWidgetPreview::suggestedActions(card)) {
            if (action.tone == PreviewTone::critical)
                critical.append({ action, card });
            else if (action.tone == PreviewTone::warning)
                warning.append({ action, card });
        }
    }
    digest.pressed_ = critical + warning;
    return digest;
}

QList<DashboardAreaWaiting> DashboardAreaDigest::waitingShown() const
{
    return waiting_.mid(0, kShownRows);
}

QList<DashboardAreaWaiting> DashboardAreaDigest::waitingHidden() const
{
    return waiting_.size() > kShownRows ? waiting_.mid(kShownRows) : QList<DashboardAreaWaiting>();
}

QList<DashboardAreaSuggestion> DashboardAreaDigest::pressedShown() const
{
    const int room = std::max<qsizetype>(0, kShownRows - waiting_.size());
    return pressed_.mid(0, room);
}

QList<DashboardAreaSuggestion> DashboardAreaDigest::pressedHidden() const
{
    const qsizetype shown = pressedShown().size();
    return shown < pressed_.size() ? pressed_.mid(shown) : QList<DashboardAreaSuggestion>();
}

bool DashboardAreaDigest::quotes(const HomeWidget& card) const
{
    return std::any_of(readLines_.begin(), readLines_.end(),
                       [&card](const DashboardAreaReadLine& line) { return line.card.id == card.id; });
}
