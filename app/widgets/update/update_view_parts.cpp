#include "widgets/update/update_view_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace {

constexpr int kUpdateCloseBox = 24;
constexpr qreal kUpdateCloseGlyph = 16;
constexpr qreal kUpdateCloseRadius = OrloRadius::kXs;
constexpr qreal kUpdateMonogramShare = 0.62; // of the badge's diameter

} // namespace


UpdateLabel::UpdateLabel(const TextStyle& style, UpdateColorToken color, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , color_(std::move(color))
    , alignment_(alignment)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void UpdateLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

TextStyle UpdateLabel::styleNow() const
{
    return AppTheme::weighted(this, style_);
}

int UpdateLabel::flags() const
{
    return static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextWordWrap;
}

int UpdateLabel::heightForWidth(int width) const
{
    if (text_.isEmpty())
        return 0;
    const QFontMetricsF metrics(styleNow().font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6), flags(), text_);
    return qCeil(bounds.height());
}

QSize UpdateLabel::sizeHint() const
{
    const QFontMetricsF metrics(styleNow().font());
    const int width = qCeil(metrics.horizontalAdvance(text_));
    return {width, heightForWidth(width)};
}

QSize UpdateLabel::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

// Layouts that place the label by alignment ask for its minimum size only; a new width may need more
// lines, so the layout is told to ask again.
void UpdateLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void UpdateLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(styleNow().font());
    painter.setPen(color_ ? color_(this) : AppTheme::txtPrimary(this));
    painter.drawText(rect(), flags(), text_);
}

UpdateCloseButton::UpdateCloseButton(std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , onPressed_(std::move(onPressed))
{
    setFixedSize(kUpdateCloseBox, kUpdateCloseBox);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Close"));
}

QSize UpdateCloseButton::sizeHint() const
{
    return {kUpdateCloseBox, kUpdateCloseBox};
}

void UpdateCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::hoverSurface(this));
        painter.drawRoundedRect(QRectF(rect()), kUpdateCloseRadius, kUpdateCloseRadius);
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kClose), kUpdateCloseGlyph, AppTheme::txtSecondary(this));
}

void UpdateCloseButton::trigger()
{
    if (onPressed_)
        onPressed_();
}

qreal UpdateCloseButton::focusRingRadius() const
{
    return kUpdateCloseRadius;
}

UpdateMonogramBadge::UpdateMonogramBadge(int diameter, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void UpdateMonogramBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::accentGradient(box));
    painter.drawEllipse(box);
    const qreal side = box.width() * kUpdateMonogramShare;
    const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    paintTintedAsset(painter, mark, QStringLiteral("assets/quenby/monogram.svg"), AppTheme::accentOn());
}
