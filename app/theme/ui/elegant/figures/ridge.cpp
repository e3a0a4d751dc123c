#include "theme/ui/elegant/figures/ridge.h"

#include "theme/app_theme.h"

#include <QPainter>

ElegantRidge::ElegantRidge(qreal indent, qreal endIndent, QWidget* parent)
    : QWidget(parent)
    , indent_(indent)
    , endIndent_(endIndent)
{
    setFixedHeight(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElegantRidge::setInsets(qreal indent, qreal endIndent)
{
    indent_ = indent;
    endIndent_ = endIndent;
    update();
}

QRectF ElegantRidge::topLine() const
{
    return QRectF(indent_, 0, qMax<qreal>(0, width() - indent_ - endIndent_), 1);
}

QRectF ElegantRidge::bottomLine() const
{
    return topLine().translated(0, 1);
}

void ElegantRidge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(topLine(), AppTheme::inkDivider(this));
    p.fillRect(bottomLine(), AppTheme::ridgeHighlight(this));
}
