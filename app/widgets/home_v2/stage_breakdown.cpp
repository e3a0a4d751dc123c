#include "widgets/home_v2/stage_breakdown.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "utils/widget_visual_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kStagePalette[] = { QColor(0xFF5B8FB9), QColor(0xFF5B9A6B), QColor(0xFFBF7B3F), QColor(0xFF8B6CAE), QColor(0xFFC05746) };

QColor stageColor(const QWidget* context, const HomeWidgetStageBreakdownEntry& entry, int index)
{
    if (const auto slot = stagePaletteSlot(entry.stage, index))
        return AppTheme::accentAdapted(context, kStagePalette[*slot]);
    return AppTheme::txtTertiary(context);
}

// The thin proportional bar: one segment per entry, 2 apart, clipped to a rounded box.
class StageBar : public QWidget {
public:
    explicit StageBar(StageBreakdownSection* owner, QList<int> counts) : owner_(owner), counts_(std::move(counts))
    {
        setObjectName(QStringLiteral("stageBar"));
        setFixedHeight(StageBreakdownSection::kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        p.setClipPath(clip);
        p.setPen(Qt::NoPen);
        const QList<qreal> widths = stageBreakdownSegments(counts_, width());
        qreal x = 0;
        for (int i = 0; i < widths.size(); ++i) {
            p.setBrush(owner_->colorFor(i));
            p.drawRect(QRectF(x, 0, widths[i], height()));
            x += widths[i] + 2;
        }
    }

private:
    StageBreakdownSection* owner_;
    QList<int> counts_;
};

} // namespace

StageLegendItem::StageLegendItem(StageLegendItemParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(params_.text);
}

QSize StageLegendItem::sizeHint() const
{
    const TextStyle style = params_.style(this);
    const QFontMetricsF metrics(style.font());
    const qreal line = std::max(style.lineHeight(), metrics.height());
    return { int(std::ceil(params_.swatchSize + params_.gap + metrics.horizontalAdvance(params_.text))),
             int(std::ceil(std::max(line, params_.swatchSize))) };
}

void StageLegendItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = params_.swatchSize;
    p.setPen(Qt::NoPen);
    p.setBrush(params_.swatch(this));
    p.drawRoundedRect(QRectF(0, (height() - s) / 2, s, s), params_.swatchRadius, params_.swatchRadius);
    const TextStyle style = params_.style(this);
    p.setFont(style.font());
    p.setPen(params_.color(this));
    const QRectF textBox(s + params_.gap, 0, width() - s - params_.gap, height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(style.font()).elidedText(params_.text, Qt::ElideRight, textBox.width() + 1));
}

StageBreakdownSection::StageBreakdownSection(QList<HomeWidgetStageBreakdownEntry> entries, bool showBar, QWidget* parent)
    : QWidget(parent)
    , entries_(std::move(entries))
{
    setObjectName(QStringLiteral("stageBreakdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (entries_.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    if (showBar) {
        QList<int> counts;
        for (const HomeWidgetStageBreakdownEntry& entry : std::as_const(entries_))
            counts.append(entry.count);
        bar_ = new StageBar(this, counts);
        column->addWidget(bar_);
        column->addSpacing(8);
    }
    legend_ = new QWidget;
    legend_->setObjectName(QStringLiteral("stageLegend"));
    auto* wrap = new ElegantWrapLayout(legend_, 4, 4);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    const auto style = [](const QWidget*) { return AppTheme::plainText(12, 600, 1.4); };
    for (int i = 0; i < entries_.size(); ++i) {
        if (i > 0) {
            StageLegendItemParams dot;
            dot.text = QStringLiteral("\u00B7");
            dot.swatch = [](const QWidget*) { return QColor(Qt::transparent); };
            dot.color = [](const QWidget* c) { return AppTheme::txtTertiary(c); };
            dot.style = [](const QWidget*) { return AppTheme::plainText(12, 400, 1.4); };
            dot.swatchSize = 0;
            dot.gap = 0;
            wrap->addWidget(new StageLegendItem(dot));
        }
        StageLegendItemParams item;
        item.text = entries_[i].label + QLatin1Char(' ') + QString::number(entries_[i].count);
        item.swatch = [this, i](const QWidget*) { return colorFor(i); };
        item.color = [](const QWidget* c) { return AppTheme::txtSecondary(c); };
        item.style = style;
        auto* view = new StageLegendItem(item);
        items_.append(view);
        wrap->addWidget(view);
    }
    column->addWidget(legend_);
}

QColor StageBreakdownSection::colorFor(int index) const
{
    if (index < 0 || index >= entries_.size())
        return AppTheme::txtTertiary(this);
    return stageColor(this, entries_[index], index);
}
