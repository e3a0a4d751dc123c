#include "utils/widget_tile_choices.h"

#include "models/action_ref.h"
#include "models/home/widget_preview.h"
#include "utils/dashboard_summary_line.h"
#include "utils/decisions_lane.h"
#include "utils/home_widget_ordering.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

namespace {

QJsonValue metaValue(const HomeWidget& widget, QLatin1StringView key)
{
    return widget.metadata ? widget.metadata->value(key) : QJsonValue();
}

std::optional<QString> metaText(const HomeWidget& widget, QLatin1StringView key)
{
    const QJsonValue value = metaValue(widget, key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

int widgetTileDefaultMaxRows(WidgetTileSize size)
{
    return size == WidgetTileSize::large ? 7 : 3;
}

QString widgetEmptyReasonText(WidgetEmptyReason reason)
{
    switch (reason) {
    case WidgetEmptyReason::notConnected:
        return QStringLiteral("Nothing connected yet.");
    case WidgetEmptyReason::connecting:
        return QStringLiteral("Connected. The first data is on its way.");
    case WidgetEmptyReason::notLive:
        return QStringLiteral("Nothing feeds this yet.");
    }
    return {};
}

bool widgetStatValuesAllZero(const QStringList& values)
{
    static const QSet<QString> blanks { QStringLiteral("\u2014"), QStringLiteral("\u2013"), QStringLiteral("-"),
                                        QStringLiteral("N/A"), QStringLiteral("n/a") };
    int count = 0;
    for (const QString& raw : values) {
        const QString value = raw.trimmed();
        if (value.isEmpty() || blanks.contains(value)) {
            ++count;
            continue;
        }
        bool digit = false;
        for (const QChar c : value) {
            if (c < u'0' || c > u'9')
                continue;
            if (c != u'0')
                return false;
            digit = true;
        }
        if (digit)
            ++count;
    }
    return count > 0;
}

bool widgetStatsAllZero(const QList<HomeWidgetStat>& stats)
{
    QStringList values;
    values.reserve(stats.size());
    for (const HomeWidgetStat& stat : stats)
        values.append(stat.value);
    return widgetStatValuesAllZero(values);
}

std::optional<QString> widgetEmptyArtFor(const HomeWidget& widget)
{
    const std::optional<QString> area = areaForHomeWidget(widget);
    if (!area || area->isEmpty())
        return std::nullopt;
    return QStringLiteral("assets/icons/illustration_empty_") + *area + QStringLiteral(".svg");
}

bool widgetHasRichContent(const HomeWidget& widget, bool deck)
{
    if (!HomeWidgetPreview::previewItems(widget).isEmpty())
        return true;
    if (const auto visual = HomeWidgetPreview::previewVisual(widget)) {
        if (visual->kind == WidgetVisualKind::statGrid) {
            if (!visual->stats.isEmpty() && !(deck && widgetStatsAllZero(visual->stats)))
                return true;
        } else if (visual->hasRenderableContent()) {
            return true;
        }
    }
    if (metaValue(widget, widget_meta::analysis).isObject())
        return true;
    if (const auto queue = HomeWidgetPreview::actionQueue(widget); queue && queue->hasRenderableContent())
        return true;
    if (!HomeWidgetPreview::decisions(widget).isEmpty())
        return true;
    return !HomeWidgetPreview::suggestedActions(widget).isEmpty();
}

WidgetTileBodyChoice widgetTileBodyChoice(const HomeWidget& widget, WidgetTileSize size, bool deck,
                                          std::optional<int> maxRows)
{
    const int rows = maxRows.value_or(widgetTileDefaultMaxRows(size));
    const bool rich = widgetHasRichContent(widget, deck);
    if (deck && !rich && !HomeWidgetPreview::emptyReason(widget) && HomeWidgetPreview::stageBreakdown(widget).isEmpty())
        return { WidgetTileBodyKind::emptyDeck, false, rows };
    switch (size) {
    case WidgetTileSize::small: {
        const auto queue = HomeWidgetPreview::actionQueue(widget);
        if ((queue && queue->hasRenderableContent()) || !HomeWidgetPreview::decisions(widget).isEmpty())
            return { WidgetTileBodyKind::rich, false, rows };
        return { WidgetTileBodyKind::small, false, rows };
    }
    case WidgetTileSize::medium:
    case WidgetTileSize::large:
        if (rich)
            return { WidgetTileBodyKind::rich, true, rows };
        return { WidgetTileBodyKind::small, false, rows };
    }
    return { WidgetTileBodyKind::small, false, rows };
}

std::optional<QString> widgetTileSmallLine(const HomeWidget& widget)
{
    if (const auto reason = HomeWidgetPreview::emptyReason(widget))
        return widgetEmptyReasonText(*reason);
    if (widget.subtitle && !widget.subtitle->isEmpty())
        return *widget.subtitle;
    if (!HomeWidgetPreview::hasRenderableContent(widget))
        return QStringLiteral("Nothing to report right now.");
    if (!HomeWidgetPreview::previewItems(widget).isEmpty())
        return std::nullopt;
    if (const auto queue = HomeWidgetPreview::actionQueue(widget); queue && !queue->items.isEmpty())
        return std::nullopt;
    if (const auto visual = HomeWidgetPreview::previewVisual(widget); visual && !visual->stats.isEmpty())
        return std::nullopt;
    if (const auto summary = summaryLineFor(widget).line; summary && !summary->isEmpty())
        return summary;
    if (const auto lead = HomeWidgetPreview::leadSuggestion(widget); lead && !lead->title.isEmpty())
        return lead->title;
    return std::nullopt;
}

std::optional<WidgetSettingsRequest> widgetSettingsRequestFor(const HomeWidget& widget)
{
    const std::optional<QString> instance = metaText(widget, QLatin1StringView("widgetInstanceId"));
    if (!instance || instance->isEmpty())
        return std::nullopt;
    WidgetSettingsRequest request;
    request.widgetInstanceId = *instance;
    request.synthesisFocus = metaText(widget, QLatin1StringView("synthesisFocus"));
    request.actionPolicy = metaText(widget, QLatin1StringView("actionPolicy"));
    const QJsonValue subject = metaValue(widget, widget_meta::subject);
    if (subject.isObject()) {
        const QJsonObject object = subject.toObject();
        const QJsonValue id = object.value(QLatin1StringView("id"));
        const QJsonValue name = object.value(QLatin1StringView("name"));
        if (id.isString() && !id.toString().isEmpty() && name.isString())
            request.subject = std::make_pair(id.toString(), name.toString());
    }
    return request;
}

QString widgetKickerText(const HomeWidget& widget, const std::optional<QString>& areaLabel)
{
    return (areaLabel ? *areaLabel : widget.title).toUpper();
}

std::optional<QString> widgetEmptyDeckLine(const HomeWidget& widget, const QDateTime& now)
{
    std::optional<QString> line = HomeWidgetPreview::emptyLine(widget, now);
    if (!line && widget.subtitle)
        line = widget.subtitle->trimmed();
    if (!line || line->isEmpty())
        return std::nullopt;
    if (!line->endsWith(u'.'))
        line->append(u'.');
    return line;
}

bool widgetTileMoreWanted(const WidgetTileControlsInputs& inputs)
{
    return inputs.setSize || inputs.refresh || inputs.toggleSticky || inputs.dismiss || inputs.digest;
}

bool widgetTileControlsWanted(const WidgetTileControlsInputs& inputs)
{
    return inputs.settings || widgetTileMoreWanted(inputs);
}

WidgetTileRows widgetTileRows(const QList<HomeWidgetPreviewItem>& items, int maxRows, int previewRemainder)
{
    WidgetTileRows rows;
    QSet<QString> seen;
    for (const HomeWidgetPreviewItem& item : items) {
        if (seen.contains(item.id))
            continue;
        seen.insert(item.id);
        rows.unique.append(item);
    }
    const int cap = std::max(0, maxRows);
    rows.shown = rows.unique.mid(0, cap);
    rows.hidden = previewRemainder + static_cast<int>(rows.unique.size() - rows.shown.size());
    return rows;
}

WidgetTileRows widgetTileRows(const HomeWidget& widget, int maxRows)
{
    return widgetTileRows(HomeWidgetPreview::previewItems(widget), maxRows, HomeWidgetPreview::previewRemainder(widget));
}

QString widgetTileFooterText(int hidden)
{
    return QStringLiteral("and ") + QString::number(hidden) + QStringLiteral(" more");
}

bool widgetTileDividerBetween(const HomeWidgetPreviewItem& above, const HomeWidgetPreviewItem& row)
{
    return above.signal.has_value() && row.signal.has_value();
}

QList<ActionRef> widgetCardActionsOf(const QList<ActionRef>& actions)
{
    QList<ActionRef> kept;
    int routes = 0;
    for (const ActionRef& action : actions) {
        switch (action.target.kind) {
        case ActionRefTarget::Kind::Write:
            kept.append(action);
            break;
        case ActionRefTarget::Kind::Route:
            if (action.pair && routes < 3) {
                kept.append(action);
                ++routes;
            }
            break;
        case ActionRefTarget::Kind::PendingAction:
            break;
        }
    }
    return kept;
}

QString widgetCoveredRuleLabel(const QString& label)
{
    if (label.size() <= 40)
        return label;
    return label.left(39) + QStringLiteral("\u2026");
}

QString widgetReadLeadMoreText(int count)
{
    return QString::number(count) + QStringLiteral(" more line") + (count == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> widgetTileDataTeaser(bool allZeroData, const std::optional<QString>& emptyLine, int count,
                                            const QList<HomeWidgetStat>& stats)
{
    if (allZeroData)
        return emptyLine;
    if (count >= 1)
        return QString::number(count) + QStringLiteral(" item") + (count == 1 ? QString() : QStringLiteral("s"));
    return statsTeaser(stats);
}
