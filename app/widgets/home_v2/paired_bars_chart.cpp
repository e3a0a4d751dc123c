#include "widgets/home_v2/paired_bars_chart.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/chart_parts.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPairedLegendSwatch = 10;
constexpr qreal kPairedLegendSwatchGap = 6;
constexpr qreal kPairedLegendSpacing = 12;
constexpr qreal kPairedLegendRunSpacing = 4;

QFont pairedLegendFont()
{
    return AppTheme::plainText(12, 300).withLetterSpacing(0.6).font();
}

QFont pairedBarsLabelFont()
{
    return AppTheme::plainText(PairedBars::kLabelSize, 300).withLetterSpacing(0.6).font();
}

qreal pairedBarsLabelHeight()
{
    return 1.3 * PairedBars::kLabelSize;
}

QList<qreal> pairedLegendWidths(const QList<PairedLegendEntry>& entries, const QFontMetricsF& metrics)
{
    QList<qreal> widths;
    for (const PairedLegendEntry& entry : entries)
        widths.append(kPairedLegendSwatch + kPairedLegendSwatchGap + metrics.horizontalAdvance(entry.label));
    return widths;
}

qreal pairedLegendLineHeight(const QFontMetricsF& metrics)
{
    return std::max(kPairedLegendSwatch, metrics.height());
}

} // namespace

namespace PairedBars {

double maximumOf(const QList<PairedBar>& bars)
{
    double maximum = 0;
    for (const PairedBar& bar : bars) {
        for (const std::optional<double>& value : { bar.first, bar.second }) {
            if (value && std::isfinite(*value))
                maximum = std::max(maximum, *value);
        }
    }
    return maximum;
}

qreal barArea(qreal chartHeight)
{
    return std::max<qreal>(0, chartHeight - 1.3 * kLabelSize - kLabelGap);
}

qreal heightOf(std::optional<double> value, double maximum, qreal area)
{
    if (!value || !std::isfinite(*value) || !(maximum > 0))
        return kMinBar;
    return std::max(kMinBar, area * *value / maximum);
}

Column columnAt(const QList<PairedBar>& bars, int index, qreal width, qreal chartHeight)
{
    Column column;
    if (index < 0 || index >= bars.size())
        return column;
    const PairedBar& bar = bars[index];
    const qreal share = width / bars.size();
    const qreal left = share * index;
    const qreal area = barArea(chartHeight);
    const double maximum = maximumOf(bars);
    const qreal bottom = chartHeight - pairedBarsLabelHeight() - kLabelGap;
    const qreal pairLeft = left + (share - (2 * kBarWidth + kBarGap)) / 2;
    const qreal firstHeight = std::min(area, heightOf(bar.first, maximum, area));
    const qreal secondHeight = std::min(area, heightOf(bar.second, maximum, area));
    column.first = QRectF(pairLeft, bottom - firstHeight, kBarWidth, firstHeight);
    column.second = QRectF(pairLeft + kBarWidth + kBarGap, bottom - secondHeight, kBarWidth, secondHeight);
    column.label = QRectF(left, bottom + kLabelGap, share, pairedBarsLabelHeight());
    column.faded = !bar.first && !bar.second;
    return column;
}

} // namespace PairedBars

namespace PairedCharts {

qreal legendHeight(const QList<PairedLegendEntry>& entries, qreal width)
{
    if (entries.isEmpty())
        return 0;
    const QFontMetricsF metrics(pairedLegendFont());
    const int lines = ChartParts::legendLineCount(
        ChartParts::flowLegend(pairedLegendWidths(entries, metrics), width, kPairedLegendSpacing));
    return lines * pairedLegendLineHeight(metrics) + (lines - 1) * kPairedLegendRunSpacing;
}

void paintLegend(QPainter& p, const QList<PairedLegendEntry>& entries, const QRectF& box, const QWidget* context)
{
    const QFont font = pairedLegendFont();
    const QFontMetricsF metrics(font);
    const QList<qreal> widths = pairedLegendWidths(entries, metrics);
    const QList<ChartParts::LegendPlace> places = ChartParts::flowLegend(widths, box.width(), kPairedLegendSpacing);
    const qreal lineHeight = pairedLegendLineHeight(metrics);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    for (qsizetype i = 0; i < entries.size() && i < places.size(); ++i) {
        const qreal top = box.top() + places[i].line * (lineHeight + kPairedLegendRunSpacing);
        const qreal left = box.left() + places[i].left;
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(left, top + (lineHeight - kPairedLegendSwatch) / 2, kPairedLegendSwatch, kPairedLegendSwatch), 2, 2);
        p.fillPath(swatch, entries[i].color);
        p.setPen(AppTheme::txtSecondary(context));
        const qreal textLeft = left + kPairedLegendSwatch + kPairedLegendSwatchGap;
        p.drawText(QRectF(textLeft, top, std::max<qreal>(0, box.right() - textLeft), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, entries[i].label);
    }
    p.restore();
}

QWidget* tipZone(QWidget* chart, const QString& text)
{
    auto* zone = new QWidget(chart);
    zone->setObjectName(QStringLiteral("pairedChartTipZone"));
    zone->setAttribute(Qt::WA_NoSystemBackground);
    auto* tooltip = new FigureTooltip(zone, PairedBars::kTooltipMs);
    tooltip->setText(text);
    zone->setAccessibleDescription(text);
    return zone;
}

} // namespace PairedCharts

PairedBarsChart::PairedBarsChart(QList<PairedBar> bars, QString firstLabel, QString secondLabel, qreal height, QWidget* parent)
    : QWidget(parent)
    , bars_(std::move(bars))
    , firstLabel_(std::move(firstLabel))
    , secondLabel_(std::move(secondLabel))
    , height_(height)
{
    setObjectName(QStringLiteral("pairedBarsChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QStringList names;
    for (const PairedBar& bar : bars_) {
        zones_.append(bar.firstTooltip && !bar.firstTooltip->trimmed().isEmpty() ? PairedCharts::tipZone(this, *bar.firstTooltip) : nullptr);
        zones_.append(bar.secondTooltip && !bar.secondTooltip->trimmed().isEmpty() ? PairedCharts::tipZone(this, *bar.secondTooltip) : nullptr);
        names.append(bar.label);
    }
    setAccessibleName(firstLabel_ + QStringLiteral(" and ") + secondLabel_);
    setAccessibleDescription(names.join(QStringLiteral(", ")));
}

QWidget* PairedBarsChart::tooltipZone(int index, bool second) const
{
    const qsizetype at = qsizetype(index) * 2 + (second ? 1 : 0);
    return index >= 0 && at < zones_.size() ? zones_[at] : nullptr;
}

QList<PairedLegendEntry> PairedBarsChart::legendEntries() const
{
    return { { firstLabel_, AppTheme::txtPrimary(this) }, { secondLabel_, AppTheme::txtTertiary(this) } };
}

int PairedBarsChart::heightForWidth(int width) const
{
    return int(std::ceil(height_ + PairedBars::kLegendGap + PairedCharts::legendHeight(legendEntries(), width)));
}

QSize PairedBarsChart::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

QSize PairedBarsChart::minimumSizeHint() const
{
    return { 0, heightForWidth(320) };
}

void PairedBarsChart::resizeEvent(QResizeEvent*)
{
    placeZones();
    updateGeometry();
}

void PairedBarsChart::placeZones()
{
    for (int i = 0; i < bars_.size(); ++i) {
        const PairedBars::Column column = PairedBars::columnAt(bars_, i, width(), height_);
        if (QWidget* zone = tooltipZone(i, false))
            zone->setGeometry(column.first.toAlignedRect());
        if (QWidget* zone = tooltipZone(i, true))
            zone->setGeometry(column.second.toAlignedRect());
    }
}

void PairedBarsChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor firstColor = AppTheme::txtPrimary(this);
    const QColor secondColor = AppTheme::txtTertiary(this);
    const QColor stub = AppTheme::inkDivider(this);
    auto paintBar = [&](const QRectF& rect, bool present, const QColor& color) {
        QPainterPath path;
        if (present) {
            // Rounded top corners, square bottom.
            const qreal r = std::min<qreal>(4, std::min(rect.width(), rect.height()) / 2);
            path.moveTo(rect.left(), rect.bottom());
            path.lineTo(rect.left(), rect.top() + r);
            path.quadTo(rect.left(), rect.top(), rect.left() + r, rect.top());
            path.lineTo(rect.right() - r, rect.top());
            path.quadTo(rect.right(), rect.top(), rect.right(), rect.top() + r);
            path.lineTo(rect.right(), rect.bottom());
            path.closeSubpath();
            p.fillPath(path, color);
        } else {
            path.addRoundedRect(rect, 1, 1);
            p.fillPath(path, stub);
        }
    };
    const QFont labelFont = pairedBarsLabelFont();
    const QFontMetricsF metrics(labelFont);
    p.setFont(labelFont);
    for (int i = 0; i < bars_.size(); ++i) {
        const PairedBar& bar = bars_[i];
        const PairedBars::Column column = PairedBars::columnAt(bars_, i, width(), height_);
        paintBar(column.first, bar.first.has_value(), firstColor);
        paintBar(column.second, bar.second.has_value(), secondColor);
        p.setPen(column.faded ? ColorMath::withAlpha(AppTheme::txtPrimary(this), 0.07) : AppTheme::txtTertiary(this));
        p.drawText(column.label, Qt::AlignHCenter | Qt::AlignVCenter,
            metrics.elidedText(bar.label, Qt::ElideRight, column.label.width()));
    }
    PairedCharts::paintLegend(p, legendEntries(),
        QRectF(0, height_ + PairedBars::kLegendGap, width(), height() - height_ - PairedBars::kLegendGap), this);
}
