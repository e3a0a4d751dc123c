#include "theme/ui/elegant/figures/tone_mix.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kToneMixBarHeight = 7;
constexpr qreal kToneMixSegmentGap = OrloSpacing::kXxs;
constexpr qreal kToneMixLegendTop = kToneMixBarHeight + 6;
constexpr qreal kToneMixEntryGap = OrloSpacing::kMd;
constexpr qreal kToneMixLineGap = OrloSpacing::kXs;
constexpr qreal kToneMixDot = 8;
constexpr qreal kToneMixDotGap = 6;

TextStyle toneMixLabelStyle()
{
    return TextStyle { {}, 13, 400, 0.2, 1.2, std::nullopt };
}

} // namespace

ToneMixBar::ToneMixBar(QList<ToneMixSlice> slices, qreal maxWidth, QWidget* parent)
    : QWidget(parent)
    , slices_(std::move(slices))
    , maxWidth_(maxWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

void ToneMixBar::setSlices(QList<ToneMixSlice> slices)
{
    slices_ = std::move(slices);
    refresh();
}

void ToneMixBar::setMaxWidth(qreal maxWidth)
{
    maxWidth_ = maxWidth;
    refresh();
}

void ToneMixBar::refresh()
{
    setAccessibleName(accessibilityLabel(slices_));
    setHidden(keptSlices().isEmpty());
    updateGeometry();
    update();
}

QList<ToneMixSlice> ToneMixBar::keptSlices() const
{
    QList<ToneMixSlice> kept;
    for (const ToneMixSlice& slice : slices_) {
        if (slice.count > 0)
            kept << slice;
    }
    return kept;
}

QString ToneMixBar::accessibilityLabel(const QList<ToneMixSlice>& slices)
{
    QStringList labels;
    for (const ToneMixSlice& slice : slices) {
        if (slice.count > 0)
            labels << slice.label;
    }
    return labels.join(QStringLiteral(", "));
}

QList<QRectF> ToneMixBar::segments(qreal width) const
{
    const QList<ToneMixSlice> kept = keptSlices();
    QList<QRectF> out;
    if (kept.isEmpty())
        return out;
    const qreal barWidth = qMin(width, maxWidth_);
    qint64 total = 0;
    for (const ToneMixSlice& slice : kept)
        total += slice.count;
    const qreal room = qMax<qreal>(0, barWidth - kToneMixSegmentGap * (kept.size() - 1));
    qreal x = 0;
    for (const ToneMixSlice& slice : kept) {
        const qreal w = room * slice.count / total;
        out << QRectF(x, 0, w, kToneMixBarHeight);
        x += w + kToneMixSegmentGap;
    }
    return out;
}

QList<ToneMixBar::LegendEntry> ToneMixBar::legend(qreal width, qreal* height) const
{
    const QList<ToneMixSlice> kept = keptSlices();
    QList<LegendEntry> out;
    if (kept.isEmpty()) {
        if (height)
            *height = 0;
        return out;
    }
    const TextStyle style = toneMixLabelStyle();
    const qreal lh = style.lineHeight();
    qreal x = 0;
    qreal y = kToneMixLegendTop;
    qreal lineHeight = 0;
    for (int i = 0; i < kept.size(); ++i) {
        const qreal textWidth = std::ceil(FigureText::width(style, kept[i].label));
        const qreal entryWidth = kToneMixDot + kToneMixDotGap + textWidth;
        if (x > 0 && x + kToneMixEntryGap + entryWidth > width) {
            y += lineHeight + kToneMixLineGap;
            x = 0;
            lineHeight = 0;
        } else if (x > 0) {
            x += kToneMixEntryGap;
        }
        // A label too long for the line wraps beside its dot.
        const qreal labelRoom = qMax<qreal>(1, width - x - kToneMixDot - kToneMixDotGap);
        LegendEntry entry;
        entry.slice = i;
        entry.lines = FigureText::lines(style, kept[i].label, labelRoom);
        const qreal labelWidth = qMin(textWidth, labelRoom);
        const qreal entryHeight = entry.lines.size() * lh;
        entry.dot = QRectF(x, y + (lh - kToneMixDot) / 2, kToneMixDot, kToneMixDot);
        entry.label = QRectF(x + kToneMixDot + kToneMixDotGap, y, labelWidth, entryHeight);
        out << entry;
        x = entry.label.right();
        lineHeight = qMax(lineHeight, entryHeight);
    }
    if (height)
        *height = y + lineHeight;
    return out;
}

QSize ToneMixBar::sizeHint() const
{
    qreal h = 0;
    legend(maxWidth_, &h);
    return keptSlices().isEmpty() ? QSize(0, 0) : QSize(qCeil(maxWidth_), qCeil(h));
}

int ToneMixBar::heightForWidth(int width) const
{
    qreal h = 0;
    legend(width, &h);
    return qCeil(h);
}

void ToneMixBar::paintEvent(QPaintEvent*)
{
    const QList<ToneMixSlice> kept = keptSlices();
    if (kept.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> segs = segments(width());
    // The bar's ends are fully rounded: segments are clipped to the rounded outline of the whole bar.
    QPainterPath outline;
    const qreal barWidth = segs.last().right();
    outline.addRoundedRect(QRectF(0, 0, barWidth, kToneMixBarHeight), kToneMixBarHeight / 2, kToneMixBarHeight / 2);
    p.save();
    p.setClipPath(outline);
    for (int i = 0; i < segs.size(); ++i)
        p.fillRect(segs[i], toneSideColor(this, kept[i].side));
    p.restore();
    p.setPen(Qt::NoPen);
    const TextStyle style = toneMixLabelStyle();
    for (const LegendEntry& entry : legend(width())) {
        p.setBrush(toneSideColor(this, kept[entry.slice].side));
        p.drawEllipse(entry.dot);
        FigureText::paint(p, entry.label, style, AppTheme::txtSecondary(this), entry.lines);
    }
}
