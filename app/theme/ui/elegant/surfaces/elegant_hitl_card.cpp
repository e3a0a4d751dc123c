#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ElegantHitlCard::ElegantHitlCard(QWidget* child, QMargins padding, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (child_)
        layout->addWidget(child_);
    if (parentWidget()) {
        shadow_ = new ShadowCaster(this);
        shadow_->setShadows(shadows(), 6);
    }
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QColor ElegantHitlCard::borderColor() const
{
    return ColorMath::withAlpha(AppTheme::accent(), 0.40);
}

QList<BoxShadow> ElegantHitlCard::shadows()
{
    return { { ColorMath::withAlpha(AppTheme::accent(), 0.10), QPointF(0, 2), 18, 0 },
             { ColorMath::withAlpha(AppTheme::color(nullptr, OrloColor::shadowInk), 0.04), QPointF(0, 1), 6, 0 } };
}

void ElegantHitlCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    painter.fillPath(shape, AppTheme::bgCard(this));
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kSm - 0.5, OrloRadius::kSm - 0.5);
}

bool ElegantHitlCard::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget() && !shadow_) {
        shadow_ = new ShadowCaster(this);
        shadow_->setShadows(shadows(), 6);
    }
    return handled;
}
