#include "utils/decisions_lane.h"

#include "models/decision_group.h"
#include "models/home/preview_item.h"
#include "models/home/widget_preview.h"
#include "models/home/widget_visual.h"
#include "models/home_widget.h"
#include "utils/calendar_wording.h"

DecisionsLane DecisionsLane::of(const HomeWidget& card)
{
    return cut(HomeWidgetPreview::decisions(card), HomeWidgetPreview::decisionsTotal(card));
}

DecisionsLane DecisionsLane::cut(const QList<DecisionRef>& decisions, int total)
{
    if (decisions.isEmpty())
        return empty();
    DecisionsLane lane;
    lane.first = decisions.first();
    lane.next = decisions.mid(1, kMaxNext);
    lane.rest = qMax(0, total - (static_cast<int>(lane.next.size()) + 1));
    return lane;
}

const DecisionsLane& DecisionsLane::empty()
{
    static const DecisionsLane lane;
    return lane;
}

QString DecisionsLane::seeAllLine(int count)
{
    return QStringLiteral("See all ") + QString::number(count);
}

QString DecisionsLane::foldLine(const std::function<std::optional<QString>(const DecisionAbout& about)>& labelOf) const
{
    const QString plain = QString::number(next.size()) + QStringLiteral(" more");
    if (!first || !first->about)
        return plain;
    const QString itemId = first->about->second;
    for (const DecisionRef& decision : next)
        if (!decision.about || decision.about->second != itemId)
            return plain;
    const std::optional<QString> label = labelOf ? labelOf(*first->about) : std::nullopt;
    const QString trimmed = label.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return plain;
    return QString::number(next.size()) + QStringLiteral(" more ready for ") + trimmed;
}

QString decisionsCountWords(int count)
{
    return count == 1 ? QStringLiteral("1 ready") : QString::number(count) + QStringLiteral(" ready");
}

std::optional<HomeWidgetPreviewItem> rowOn(const HomeWidget& card, const DecisionAbout& about)
{
    return rowIn(HomeWidgetPreview::previewItems(card), about);
}

std::optional<HomeWidgetPreviewItem> rowIn(const QList<HomeWidgetPreviewItem>& rows, const DecisionAbout& about)
{
    const QString& itemId = about.second;
    for (const HomeWidgetPreviewItem& row : rows) {
        if (row.item && row.item->id == itemId)
            return row;
        if (row.id == itemId)
            return row;
    }
    return std::nullopt;
}

std::optional<QString> rowTitleOn(const HomeWidget& card, const DecisionAbout& about)
{
    if (const std::optional<HomeWidgetPreviewItem> row = rowOn(card, about))
        return row->title;
    return std::nullopt;
}

namespace {

QString decisionsLaneRowTitle(const std::optional<DecisionAbout>& about, const HomeWidget& card)
{
    if (!about)
        return {};
    return rowTitleOn(card, *about).value_or(QString()).trimmed();
}

} // namespace

QString decisionSubline(const DecisionRef& decision, const HomeWidget& card)
{
    const QString title = decisionsLaneRowTitle(decision.about, card);
    const QString days = calendarDayWords(decision.at, decision.allDay.value_or(false));
    QStringList parts;
    for (const QString& part : { title, days })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

QString groupSubline(const DecisionGroupRef& group, const HomeWidget& card)
{
    const bool allDay = group.allDay.value_or(false);
    return calendarFactsLine({ decisionsLaneRowTitle(group.about, card), calendarDateWords(group.at, allDay),
                               calendarDayWords(group.at, allDay) });
}

bool isEmptyStatValue(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("none") || v == QStringLiteral("—")
        || v == QLatin1String("-");
}

std::optional<QString> statsTeaser(const QList<HomeWidgetStat>& stats)
{
    QStringList parts;
    for (const HomeWidgetStat& stat : stats) {
        const QString label = stat.label.trimmed();
        if (label.isEmpty() || isEmptyStatValue(stat.value))
            continue;
        parts.append(stat.value.trimmed() + QLatin1Char(' ') + label);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

QString groupsTeaser(const QList<DecisionGroupRef>& groups)
{
    if (groups.isEmpty())
        return {};
    QString line = groups.first().label + QStringLiteral(" (") + QString::number(groups.first().count) + QLatin1Char(')');
    if (groups.size() >= 2)
        line += QStringLiteral("  ·  +") + QString::number(groups.size() - 1) + QStringLiteral(" more");
    return line;
}
