#include "widgets/home_v2/stat_grid.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "utils/widget_visual_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kInset = 16;
constexpr qreal kValueSize = 25;
const QColor kCritical(0xFFFF5A5A);

TextStyle valueStyle(qreal size) { return AppTheme::plainText(size, 700, 1.05); }

// The value on one line, scaled down (never up) to the width it has.
class FittedValue : public QWidget {
public:
    FittedValue(QString text, std::function<QColor(const QWidget*)> color) : text_(std::move(text)), color_(std::move(color))
    {
        setObjectName(QStringLiteral("statValue"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(kValueSize * 1.05)));
        setAccessibleName(text_);
    }

    qreal fittedSize() const
    {
        const qreal natural = QFontMetricsF(valueStyle(kValueSize).font()).horizontalAdvance(text_);
        if (natural <= 0 || natural <= width())
            return kValueSize;
        return std::max<qreal>(1, kValueSize * width() / natural);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(valueStyle(fittedSize()).font());
        p.setPen(color_(this));
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
    std::function<QColor(const QWidget*)> color_;
};

// The delta of a warning or critical statistic: white on red, or the card colour on the warning colour.
class DeltaChip : public QWidget {
public:
    DeltaChip(QString text, PreviewTone tone) : text_(std::move(text)), tone_(tone)
    {
        setObjectName(QStringLiteral("deltaChip"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(text_);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(style().font());
        return { int(std::ceil(metrics.horizontalAdvance(text_) + 12)), int(std::ceil(metrics.height() + 4)) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool critical = tone_ == PreviewTone::critical;
        p.setPen(Qt::NoPen);
        p.setBrush(critical ? kCritical : AppTheme::warningClr(this));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.setFont(style().font());
        p.setPen(critical ? QColor(Qt::white) : AppTheme::bgCard(this));
        p.drawText(QRectF(rect()).adjusted(6, 2, -6, -2), Qt::AlignCenter, text_);
    }

private:
    static TextStyle style() { return AppTheme::plainText(11, 700).withLetterSpacing(0.2); }
    QString text_;
    PreviewTone tone_;
};

QColor toneValueColor(const QWidget* context, PreviewTone tone)
{
    if (tone == PreviewTone::warning)
        return AppTheme::warningClr(context);
    if (tone == PreviewTone::critical)
        return kCritical;
    return AppTheme::txtPrimary(context);
}

} // namespace

StatCard::StatCard(HomeWidgetStat stat, QWidget* parent)
    : QWidget(parent)
    , stat_(std::move(stat))
{
    setObjectName(QStringLiteral("statCard"));
    setAccessibleName(stat_.label + QStringLiteral(": ") + stat_.value);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);
    const PreviewTone tone = stat_.tone;
    value_ = new FittedValue(stat_.value, [tone](const QWidget* c) { return toneValueColor(c, tone); });
    column->addWidget(value_);
    column->addSpacing(2);
    HighlightedTextParams label;
    label.text = stat_.label;
    label.style = AppTheme::plainText(12, 300, 1.4).withLetterSpacing(0.25);
    label.color = [](const QWidget* c) { return AppTheme::txtSecondary(c); };
    label.maxLines = 2;
    label_ = new HighlightedText(label);
    column->addWidget(label_);
    if (stat_.delta && !stat_.delta->isEmpty()) {
        deltaChip_ = tone == PreviewTone::warning || tone == PreviewTone::critical;
        if (deltaChip_) {
            column->addSpacing(6);
            delta_ = new DeltaChip(*stat_.delta, tone);
            column->addWidget(delta_, 0, Qt::AlignLeft);
        } else {
            column->addSpacing(4);
            HighlightedTextParams delta;
            delta.text = *stat_.delta;
            delta.style = AppTheme::plainText(12, 300);
            delta.color = [](const QWidget* c) { return AppTheme::txtTertiary(c); };
            delta.maxLines = 2;
            delta_ = new HighlightedText(delta);
            delta_->setObjectName(QStringLiteral("deltaText"));
            column->addWidget(delta_);
        }
    }
    column->addStretch(1);
}

QColor StatCard::valueColor() const
{
    return toneValueColor(this, stat_.tone);
}

qreal StatCard::fittedValueSize() const
{
    return static_cast<const FittedValue*>(value_)->fittedSize();
}

int StatCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize StatCard::sizeHint() const
{
    return { 160, heightForWidth(160) };
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
    p.setBrush(AppTheme::bgCard(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
}

StatGrid::StatGrid(QList<HomeWidgetStat> stats, QWidget* parent)
    : QWidget(parent)
    , stats_(stats.mid(0, kMaxStats))
{
    setObjectName(QStringLiteral("statGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const HomeWidgetStat& stat : std::as_const(stats_))
        cards_.append(new StatCard(stat, this));
    columns_ = statGridColumns(stats_, std::nullopt);
}

int StatGrid::rows() const
{
    if (columns_ <= 0)
        return 0;
    return int((cards_.size() + columns_ - 1) / columns_);
}

int StatGrid::heightForWidth(int width) const
{
    const int columns = statGridColumns(stats_, width);
    if (columns <= 0)
        return 0;
    const int cell = width / columns;
    int height = 0;
    for (int first = 0; first < cards_.size(); first += columns) {
        int rowHeight = 0;
        for (int i = first; i < std::min<int>(first + columns, cards_.size()); ++i)
            rowHeight = std::max(rowHeight, cards_[i]->heightForWidth(std::max(0, cell - 8)));
        height += rowHeight + (first > 0 ? 8 : 0);
    }
    return height;
}

QSize StatGrid::sizeHint() const
{
    return { 400, heightForWidth(400) };
}

void StatGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width());
}

void StatGrid::relayout(int width)
{
    const int columns = statGridColumns(stats_, width);
    const bool changed = columns != columns_;
    columns_ = columns;
    if (columns <= 0)
        return;
    const qreal cell = qreal(width) / columns;
    int y = 0;
    for (int first = 0; first < cards_.size(); first += columns) {
        const int last = std::min<int>(first + columns, cards_.size());
        int rowHeight = 0;
        for (int i = first; i < last; ++i)
            rowHeight = std::max(rowHeight, cards_[i]->heightForWidth(std::max(0, int(cell) - 8)));
        if (first > 0)
            y += 8;
        for (int i = first; i < last; ++i) {
            const int column = i - first;
            const int x = int(std::round(column * cell)) + 4;
            const int w = int(std::round((column + 1) * cell)) - 4 - x;
            cards_[i]->setGeometry(x, y, std::max(0, w), cards_[i]->heightForWidth(std::max(0, w)));
        }
        y += rowHeight;
    }
    if (changed || height() != y)
        updateGeometry();
}
