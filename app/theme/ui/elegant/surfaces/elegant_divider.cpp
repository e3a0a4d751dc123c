#include "theme/ui/elegant/surfaces/elegant_divider.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QPainter>

ElegantDivider::ElegantDivider(std::optional<QMargins> margin, qreal opacity, QWidget* parent)
    : QWidget(parent)
    , margin_(margin)
    , opacity_(opacity)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QRect ElegantDivider::lineRect() const
{
    const QMargins m = margin();
    return QRect(m.left(), m.top(), std::max(0, width() - m.left() - m.right()), 1);
}

QSize ElegantDivider::sizeHint() const
{
    const QMargins m = margin();
    return { m.left() + m.right(), m.top() + 1 + m.bottom() };
}

QSize ElegantDivider::minimumSizeHint() const
{
    return sizeHint();
}

void ElegantDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(lineRect(), ColorMath::withAlpha(AppTheme::color(this, OrloColor::shadowInk), opacity_));
}
