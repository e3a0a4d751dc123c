#include "theme/ui/responsive/transparency_backdrop.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QPainter>
#include <QVBoxLayout>

TransparencyBackdrop::TransparencyBackdrop(QWidget* child, bool onDark, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , onDark_(onDark)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
}

QColor TransparencyBackdrop::cellColor() const
{
    return onDark_ ? ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), 0.10) : AppTheme::inkTint(this);
}

QPainterPath TransparencyBackdrop::checkerPath(const QSizeF& size)
{
    constexpr qreal kCell = 8;
    QPainterPath path;
    int r = 0;
    for (qreal y = 0; y < size.height(); y += kCell, ++r) {
        for (qreal x = (r % 2) * kCell; x < size.width(); x += 2 * kCell)
            path.addRect(QRectF(x, y, kCell, kCell));
    }
    return path;
}

void TransparencyBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillPath(checkerPath(size()), cellColor());
}
