#include "theme/shimmer_text.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

ShimmerText::ShimmerText(ShimmerTextParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ShimmerText::setParams(ShimmerTextParams params)
{
    params_ = std::move(params);
    updateGeometry();
    update();
}

QColor ShimmerText::baseColor() const { return params_.style.color.value_or(AppTheme::warmTextMutedClr(this)); }

qreal ShimmerText::position() const { return clock_ ? clock_->value() : manualPosition_; }

void ShimmerText::setPosition(qreal p)
{
    delete clock_;
    clock_ = nullptr;
    manualPosition_ = p;
    update();
}

QStringList ShimmerText::layoutLines(qreal width) const
{
    const QFont font = params_.style.font();
    QTextLayout layout(params_.text, font);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        lines << params_.text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (params_.maxLines && lines.size() > *params_.maxLines) {
        const int keep = std::max(1, *params_.maxLines);
        QString rest = lines.mid(keep - 1).join(QString());
        lines = lines.mid(0, keep - 1);
        if (params_.ellipsis)
            rest = QFontMetricsF(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
        lines << rest;
    }
    return lines;
}

QSize ShimmerText::sizeHint() const
{
    const QFontMetricsF metrics(params_.style.font());
    const qreal w = metrics.horizontalAdvance(params_.text);
    return QSize(qCeil(w) + 1, qCeil(params_.style.lineHeight()));
}

int ShimmerText::heightForWidth(int width) const
{
    return qCeil(layoutLines(width).size() * params_.style.lineHeight());
}

void ShimmerText::paintEvent(QPaintEvent*)
{
    // The glyphs are laid out in white, then a gradient is drawn through them (source-in).
    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::TextAntialiasing);
        lp.setFont(params_.style.font());
        lp.setPen(Qt::white);
        const qreal lineHeight = params_.style.lineHeight();
        qreal y = 0;
        for (const QString& line : layoutLines(width())) {
            lp.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
        const QColor base = baseColor();
        const qreal p = position();
        const auto alignX = [this](qreal a) { return (a + 1) / 2 * width(); };
        QLinearGradient band(alignX(p - 1), 0, alignX(p + 1), 0);
        band.setColorAt(0, base);
        band.setColorAt(0.5, ColorMath::withAlpha(base, 0.4));
        band.setColorAt(1, base);
        lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        lp.fillRect(QRectF(0, 0, width(), height()), band);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, layer);
}

void ShimmerText::showEvent(QShowEvent*)
{
    if (!clock_) {
        clock_ = new AnimatedValue(-0.5, 1600, QEasingCurve::Linear, this);
        connect(clock_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    clock_->loop(-0.5, 1.5);
}

void ShimmerText::hideEvent(QHideEvent*)
{
    delete clock_;
    clock_ = nullptr;
}
