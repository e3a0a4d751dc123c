#include "theme/shadow_caster.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

ShadowCaster::ShadowCaster(QWidget* target)
    : QWidget(target->parentWidget())
    , target_(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void ShadowCaster::setShadows(const QList<BoxShadow>& shadows, qreal radius)
{
    if (shadows == shadows_ && radius == radius_)
        return;
    shadows_ = shadows;
    radius_ = radius;
    follow();
    update();
}

void ShadowCaster::setBoxInsets(const QMarginsF& insets)
{
    insets_ = insets;
    follow();
    update();
}

void ShadowCaster::setOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity_, opacity))
        return;
    opacity_ = opacity;
    update();
}

bool ShadowCaster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void ShadowCaster::follow()
{
    if (!target_)
        return;
    QWidget* parent = target_->parentWidget();
    if (parentWidget() != parent) {
        setParent(parent);
    }
    if (!parent || !target_->isVisible() || shadows_.isEmpty()) {
        hide();
        return;
    }
    const QMargins reach = BoxPainter::shadowExtent(shadows_).toMargins();
    setGeometry(target_->geometry().marginsAdded(reach));
    if (!isVisible())
        show();
    stackUnder(target_);
}

void ShadowCaster::paintEvent(QPaintEvent*)
{
    if (!target_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QRectF box = QRectF(target_->geometry().translated(-pos())).marginsRemoved(insets_);
    BoxPainter::paintShadows(painter, box, radius_, shadows_);
}
