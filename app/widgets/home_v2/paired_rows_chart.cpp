#include "widgets/home_v2/paired_rows_chart.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPairedRowsLineHeight = 1.2;
constexpr qreal kPairedRowsTextSize = 14;

QFont pairedRowsTextFont()
{
    return AppTheme::plainText(kPairedRowsTextSize, 300, kPairedRowsLineHeight).withLetterSpacing(0.25).font();
}

qreal pairedRowsLineStep()
{
    return kPairedRowsTextSize * kPairedRowsLineHeight;
}

// The label wrapped into `width`: at most two lines, the second cut with an ellipsis when more is left.
QStringList pairedRowsWrap(const QString& text, const QFont& font, qreal width)
{
    QStringList lines;
    if (text.isEmpty())
        return { QString() };
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The last line: the rest of the text, cut to the width.
            const QString rest = text.mid(line.textStart()).trimmed();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

namespace PairedRows {

double maximumOf(const QList<PairedRow>& rows)
{
    double maximum = 0;
    for (const PairedRow& row : rows) {
        if (std::isfinite(row.value))
            maximum = std::max(maximum, row.value);
        if (row.usual && std::isfinite(*row.usual))
            maximum = std::max(maximum, *row.usual);
    }
    return maximum;
}

double fractionOf(double amount, double maximum)
{
    if (!(maximum > 0) || !std::isfinite(amount))
        return 0;
    return std::clamp(amount / maximum, 0.0, 1.0);
}

bool showsLegend(const QList<PairedRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const PairedRow& row) { return row.usual.has_value(); });
}

} // namespace PairedRows

using namespace PairedRows;

PairedRowsChart::PairedRowsChart(QList<PairedRow> rows, QString mainLabel, QString usualLabel, QWidget* parent)
    : QWidget(parent)
    , rows_(std::move(rows))
    , mainLabel_(std::move(mainLabel))
    , usualLabel_(std::move(usualLabel))
{
    setObjectName(QStringLiteral("pairedRowsChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QStringList names;
    for (const PairedRow& row : rows_) {
        zones_.append(PairedCharts::tipZone(this, row.label));
        names.append(row.label + QStringLiteral(" ") + row.valueText);
    }
    setAccessibleName(mainLabel_);
    setAccessibleDescription(names.join(QStringLiteral(", ")));
}

QWidget* PairedRowsChart::labelZone(int index) const
{
    return index >= 0 && index < zones_.size() ? zones_[index] : nullptr;
}

QList<PairedLegendEntry> PairedRowsChart::legendEntries() const
{
    return { { mainLabel_, AppTheme::txtPrimary(this) }, { usualLabel_, AppTheme::txtTertiary(this) } };
}

QList<PairedRowsChart::RowGeometry> PairedRowsChart::layoutFor(qreal width) const
{
    QList<RowGeometry> out;
    const QFont font = pairedRowsTextFont();
    const QFontMetricsF metrics(font);
    const double maximum = maximumOf(rows_);
    qreal top = 0;
    for (const PairedRow& row : rows_) {
        const qreal labelHeight = pairedRowsWrap(row.label, font, kLabelWidth).size() * pairedRowsLineStep();
        const qreal barsHeight = row.usual ? kMainHeight + kBarGap + kUsualHeight : kMainHeight;
        const qreal valueWidth = std::ceil(metrics.horizontalAdvance(row.valueText));
        const qreal rowHeight = std::max({ labelHeight, barsHeight, pairedRowsLineStep() });
        const qreal barsLeft = kLabelWidth + kGap;
        const qreal barsWidth = std::max<qreal>(0, width - barsLeft - kGap - valueWidth);
        const qreal barsTop = top + (rowHeight - barsHeight) / 2;
        RowGeometry geometry;
        geometry.label = QRectF(0, top + (rowHeight - labelHeight) / 2, kLabelWidth, labelHeight);
        geometry.main = QRectF(barsLeft, barsTop, barsWidth * fractionOf(row.value, maximum), kMainHeight);
        if (row.usual)
            geometry.usual = QRectF(barsLeft, barsTop + kMainHeight + kBarGap, barsWidth * fractionOf(*row.usual, maximum), kUsualHeight);
        geometry.value = QRectF(width - valueWidth, top + (rowHeight - pairedRowsLineStep()) / 2, valueWidth, pairedRowsLineStep());
        out.append(geometry);
        top += rowHeight + kRowGap;
    }
    return out;
}

PairedRowsChart::RowGeometry PairedRowsChart::rowGeometry(int index) const
{
    const QList<RowGeometry> all = layoutFor(width());
    return index >= 0 && index < all.size() ? all[index] : RowGeometry {};
}

QStringList PairedRowsChart::labelLines(int index) const
{
    if (index < 0 || index >= rows_.size())
        return {};
    return pairedRowsWrap(rows_[index].label, pairedRowsTextFont(), kLabelWidth);
}

int PairedRowsChart::heightForWidth(int width) const
{
    const QList<RowGeometry> all = layoutFor(width);
    qreal height = 0;
    if (!all.isEmpty())
        height = std::max(all.last().label.bottom(), all.last().value.bottom());
    for (const RowGeometry& row : all)
        height = std::max({ height, row.label.bottom(), row.main.bottom(), row.usual ? row.usual->bottom() : 0.0 });
    if (showsLegend(rows_))
        height += kGap + PairedCharts::legendHeight(legendEntries(), width);
    return int(std::ceil(height));
}

QSize PairedRowsChart::sizeHint() const
{
    return { 360, heightForWidth(360) };
}

QSize PairedRowsChart::minimumSizeHint() const
{
    return { int(kLabelWidth + 2 * kGap + 40), heightForWidth(360) };
}

void PairedRowsChart::resizeEvent(QResizeEvent*)
{
    const QList<RowGeometry> all = layoutFor(width());
    for (qsizetype i = 0; i < all.size() && i < zones_.size(); ++i)
        zones_[i]->setGeometry(all[i].label.toAlignedRect());
    updateGeometry();
}

void PairedRowsChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = pairedRowsTextFont();
    p.setFont(font);
    const QList<RowGeometry> all = layoutFor(width());
    const QColor mainColor = AppTheme::txtPrimary(this);
    const QColor usualColor = AppTheme::txtTertiary(this);
    auto paintBar = [&](const QRectF& rect, const QColor& color) {
        if (rect.width() <= 0)
            return;
        QPainterPath path;
        const qreal r = std::min<qreal>(kRadius, std::min(rect.width(), rect.height()) / 2);
        path.addRoundedRect(rect, r, r);
        p.fillPath(path, color);
    };
    qreal bottom = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const PairedRow& row = rows_[i];
        const RowGeometry& geometry = all[i];
        p.setPen(row.muted ? AppTheme::txtSecondary(this) : AppTheme::txtPrimary(this));
        const QStringList lines = pairedRowsWrap(row.label, font, kLabelWidth);
        for (qsizetype l = 0; l < lines.size(); ++l) {
            p.drawText(QRectF(geometry.label.left(), geometry.label.top() + l * pairedRowsLineStep(), kLabelWidth, pairedRowsLineStep()),
                Qt::AlignLeft | Qt::AlignVCenter, lines[l]);
        }
        paintBar(geometry.main, mainColor);
        if (geometry.usual)
            paintBar(*geometry.usual, usualColor);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(geometry.value, Qt::AlignRight | Qt::AlignVCenter, row.valueText);
        bottom = std::max({ bottom, geometry.label.bottom(), geometry.value.bottom(), geometry.usual ? geometry.usual->bottom() : geometry.main.bottom() });
    }
    if (showsLegend(rows_))
        PairedCharts::paintLegend(p, legendEntries(), QRectF(0, bottom + kGap, width(), height() - bottom - kGap), this);
}
