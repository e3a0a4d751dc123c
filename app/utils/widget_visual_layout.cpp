#include "utils/widget_visual_layout.h"

#include "utils/figure_wording.h"
#include "platform/url_launcher.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

bool positive(double value) { return value > 0; }

} // namespace

QString visualNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == std::round(value))
        return QString::number(static_cast<qint64>(std::round(value)));
    return QString::number(value, 'f', 1);
}

std::pair<QString, QString> splitVisualFigure(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\S*\\d\\S*)\\s+(.+)$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (match.hasMatch())
        return { match.captured(1), match.captured(2) };
    return { QString(), trimmed };
}

double visualSeriesSum(const HomeWidgetMultiSeries& series)
{
    double sum = 0;
    for (double point : series.points)
        sum += point;
    return sum;
}

bool editorialVisualHandles(const HomeWidgetPreviewVisual& visual, bool editorial)
{
    switch (visual.kind) {
    case WidgetVisualKind::bars:
        return visual.summary && !visual.summary->trimmed().isEmpty();
    case WidgetVisualKind::statGrid:
        return editorial && !visual.stats.isEmpty();
    default:
        return false;
    }
}

bool visualStageMode(const HomeWidgetPreviewVisual& visual)
{
    const QStringList labels = visual.labels.value_or(QStringList());
    if (labels.isEmpty() || visual.multiSeries.isEmpty())
        return false;
    return std::all_of(visual.multiSeries.cbegin(), visual.multiSeries.cend(),
                       [&](const HomeWidgetMultiSeries& s) { return s.points.size() == labels.size(); });
}

QList<double> visualStageTotals(const HomeWidgetPreviewVisual& visual)
{
    const int stages = static_cast<int>(visual.labels.value_or(QStringList()).size());
    QList<double> totals(stages, 0.0);
    for (const HomeWidgetMultiSeries& series : visual.multiSeries)
        for (int i = 0; i < stages && i < series.points.size(); ++i)
            totals[i] += series.points[i];
    return totals;
}

QString visualAlertLine(const HomeWidgetPreviewVisual& visual)
{
    QStringList parts;
    for (const HomeWidgetMultiSeries& series : visual.multiSeries) {
        if (series.tone != PreviewTone::warning && series.tone != PreviewTone::critical)
            continue;
        const double total = visualSeriesSum(series);
        if (positive(total))
            parts.append(visualNumberText(total) + QLatin1Char(' ') + series.label.toLower());
    }
    return parts.join(QStringLiteral(", "));
}

std::pair<QString, QString> visualStageValue(const HomeWidgetPreviewVisual& visual, int stage, double total)
{
    QString text;
    if (visual.valueLabels && stage >= 0 && stage < visual.valueLabels->size())
        text = visual.valueLabels->at(stage);
    else
        text = visualNumberText(total);
    QStringList segments = text.split(kDot);
    const QString figure = segments.takeFirst();
    return { figure, segments.join(kDot) };
}

QList<ProportionPart> proportionFlex(const QList<double>& totals)
{
    QList<ProportionPart> parts;
    for (int i = 0; i < totals.size(); ++i) {
        if (!positive(totals[i]))
            continue;
        const double scaled = std::round(totals[i] * 100);
        const double bounded = std::clamp(scaled, 1.0, 1073741824.0);
        parts.append({ i, static_cast<int>(bounded) });
    }
    return parts;
}

StageBarLayout stageBarLayout(const QList<double>& points, double largest, std::optional<qreal> available)
{
    StageBarLayout layout;
    if (!available || !std::isfinite(*available)) {
        layout.empty = true;
        return layout;
    }
    const qreal w0 = std::max<qreal>(0, *available);
    double total = 0;
    for (int i = 0; i < points.size(); ++i) {
        total += points[i];
        if (positive(points[i]))
            layout.series.append(i);
    }
    const int n = static_cast<int>(layout.series.size());
    if (n == 0 || !(largest > 0) || !(total > 0)) {
        layout.track = true;
        layout.width = w0;
        layout.series.clear();
        return layout;
    }
    const double fraction = std::clamp(total / largest, 0.0, 1.0);
    const qreal floor = std::min<qreal>(6 + 2 * (n - 1), w0);
    layout.width = std::clamp<qreal>(fraction * w0, floor, w0);
    layout.gap = layout.width >= 6 * n + 2 * (n - 1) ? 2 : 0;
    const qreal room = layout.width - layout.gap * (n - 1);
    for (int index : std::as_const(layout.series))
        layout.segments.append(points[index] * room / total);
    return layout;
}

QList<QColor> stageFills(const QList<std::optional<PreviewTone>>& tones, const StageFillPalette& palette)
{
    QList<QColor> fills;
    QList<std::optional<PreviewTone>> seen;
    for (const std::optional<PreviewTone>& tone : tones) {
        QColor color;
        if (tone == PreviewTone::critical) {
            color = palette.terra;
        } else if (tone == PreviewTone::warning) {
            color = palette.ochre;
        } else if (tone == PreviewTone::success) {
            color = palette.base;
        } else {
            color = palette.base;
            color.setAlphaF(color.alphaF() * 0.5);
        }
        if (seen.contains(tone))
            color.setAlphaF(color.alphaF() * 0.6);
        else
            seen.append(tone);
        fills.append(color);
    }
    return fills;
}

EditorialLead editorialLeadOf(const QList<HomeWidgetStat>& stats, const std::optional<QString>& summary)
{
    EditorialLead lead;
    QList<int> candidates;
    for (int i = 0; i < stats.size(); ++i) {
        const QString value = stats[i].value.trimmed();
        if (!value.isEmpty() && value != QStringLiteral("\u2014"))
            candidates.append(i);
    }
    if (candidates.isEmpty())
        for (int i = 0; i < stats.size(); ++i)
            candidates.append(i);
    if (candidates.isEmpty())
        return lead;
    const auto firstWith = [&](PreviewTone tone) -> int {
        for (int index : std::as_const(candidates))
            if (stats[index].tone == tone)
                return index;
        return -1;
    };
    lead.lead = firstWith(PreviewTone::critical);
    if (lead.lead < 0)
        lead.lead = firstWith(PreviewTone::warning);
    if (lead.lead < 0)
        lead.lead = candidates.first();
    QStringList segments = stats[lead.lead].label.split(kDot);
    lead.caption = segments.takeFirst().toLower();
    QStringList body;
    if (!segments.isEmpty())
        body.append(segments.join(kDot));
    if (summary && !summary->trimmed().isEmpty())
        body.append(summary->trimmed());
    lead.bodyLine = body.join(QStringLiteral(". "));
    for (int index : std::as_const(candidates)) {
        if (index != lead.lead && lead.grid.size() < 4)
            lead.grid.append(index);
    }
    return lead;
}

bool statGridCompact(const QList<HomeWidgetStat>& stats)
{
    const QList<HomeWidgetStat> shown = stats.mid(0, 6);
    return shown.size() <= 3
        && std::all_of(shown.cbegin(), shown.cend(), [](const HomeWidgetStat& s) { return s.value.size() < 5; });
}

int statGridColumns(const QList<HomeWidgetStat>& stats, std::optional<qreal> width)
{
    const int count = static_cast<int>(std::min<qsizetype>(stats.size(), 6));
    if (count == 0)
        return 0;
    const bool bounded = width && std::isfinite(*width);
    if (statGridCompact(stats) && bounded && *width / 100 >= count)
        return count;
    int columns = bounded ? std::clamp(static_cast<int>(std::floor(*width / 170)), 2, 4) : 2;
    return std::clamp(columns, 1, count);
}

std::function<std::optional<QString>(double)> visualValueFormatter(const std::optional<QString>& unit)
{
    if (!unit || unit->isEmpty())
        return {};
    static const QSet<QString> currencies {
        QStringLiteral("USD"), QStringLiteral("CAD"), QStringLiteral("AUD"), QStringLiteral("EUR"),
        QStringLiteral("GBP"), QStringLiteral("INR"), QStringLiteral("JPY"), QStringLiteral("CNY"),
        QStringLiteral("KRW"), QStringLiteral("BRL"), QStringLiteral("MXN"), QStringLiteral("CHF"),
        QStringLiteral("SGD"), QStringLiteral("HKD"), QStringLiteral("AED"), QStringLiteral("SAR"),
    };
    const QString code = unit->toUpper();
    if (currencies.contains(code))
        return [code](double value) -> std::optional<QString> { return formatMoneyExact(value, code, 0); };
    return [](double value) -> std::optional<QString> {
        if (!std::isfinite(value))
            return std::nullopt;
        return groupThousands(static_cast<qint64>(std::round(value)));
    };
}

bool richVisualDraws(const HomeWidgetPreviewVisual& visual)
{
    switch (visual.kind) {
    case WidgetVisualKind::sparkline:
        return visual.series.size() >= 2;
    case WidgetVisualKind::multiLine:
        return !visual.multiSeries.isEmpty() && visual.xAxisLabels && visual.xAxisLabels->size() >= 2;
    case WidgetVisualKind::donut:
        return false;
    case WidgetVisualKind::bars:
        return (!visual.series.isEmpty() || !visual.multiSeries.isEmpty()) && visual.labels && !visual.labels->isEmpty();
    case WidgetVisualKind::stream:
        return visual.embedUrl && !visual.embedUrl->isEmpty();
    case WidgetVisualKind::statGrid:
        return !visual.stats.isEmpty();
    case WidgetVisualKind::statusStrip:
        return visual.strip && !visual.strip->rows.isEmpty();
    }
    return false;
}

std::optional<QUrl> streamOpenTarget(const std::optional<QString>& embedUrl)
{
    if (!embedUrl || embedUrl->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QUrl> url = parseWebAddress(embedUrl->trimmed());
    if (!url || !url->isValid() || url->host().isEmpty())
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

bool isClosingStageCode(const QString& stage)
{
    static const QSet<QString> codes { QStringLiteral("UNKNOWN"), QStringLiteral("CLOSED"), QStringLiteral("WON"),
                                       QStringLiteral("LOST"), QStringLiteral("OTHER") };
    return codes.contains(stage);
}

std::optional<int> stagePaletteSlot(const QString& stage, int index)
{
    if (isClosingStageCode(stage))
        return std::nullopt;
    return ((index % 5) + 5) % 5;
}

QList<qreal> stageBreakdownSegments(const QList<int>& counts, qreal width)
{
    QList<qreal> widths;
    if (counts.isEmpty())
        return widths;
    double sum = 0;
    for (int count : counts)
        sum += std::max(count, 1);
    const qreal room = std::max<qreal>(0, width - 2 * (counts.size() - 1));
    for (int count : counts)
        widths.append(room * std::max(count, 1) / sum);
    return widths;
}

double meterFraction(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

QString meterPercentText(double value)
{
    return QString::number(static_cast<int>(std::round(meterFraction(value) * 100))) + QLatin1Char('%');
}

std::pair<bool, bool> deckCardFades(qreal offset, qreal minimum, qreal maximum)
{
    return { offset > minimum + 0.5, maximum > offset + 0.5 };
}
