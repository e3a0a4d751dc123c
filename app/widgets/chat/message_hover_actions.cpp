#include "widgets/chat/message_hover_actions.h"

#include "theme/animated_value.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

MessageHoverActions::MessageHoverActions(QWidget* child, QWidget* actions, Qt::Alignment alignment, QWidget* parent,
                                         bool fillWidth)
    : QWidget(parent)
    , actions_(actions)
    , opacity_(new AnimatedValue(0, kFadeMs, QEasingCurve::Linear, this))
    , effect_(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("messageHoverActions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);
    const Qt::Alignment side = alignment & Qt::AlignHorizontal_Mask;
    if (child)
        column->addWidget(child, 0, fillWidth ? Qt::Alignment() : side);
    if (actions) {
        column->addWidget(actions, 0, side);
        effect_->setOpacity(0);
        actions->setGraphicsEffect(effect_);
        actions->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // The row keeps its place while hidden.
        QSizePolicy policy = actions->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        actions->setSizePolicy(policy);
    }
    connect(opacity_, &AnimatedValue::changed, this, [this] { effect_->setOpacity(opacity_->value()); });
    connect(qApp, &QApplication::focusChanged, this, &MessageHoverActions::onFocusChanged);
}

MessageHoverActions::~MessageHoverActions()
{
    // Children die after this body; a focused control among them would report its focus loss here.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

qreal MessageHoverActions::actionsOpacity() const
{
    return opacity_->value();
}

void MessageHoverActions::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void MessageHoverActions::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void MessageHoverActions::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    refreshShown();
}

void MessageHoverActions::onFocusChanged(QWidget* /*old*/, QWidget* now)
{
    const bool inside = actions_ && now && actions_->isAncestorOf(now);
    if (inside == focusInside_)
        return;
    focusInside_ = inside;
    refreshShown();
}

void MessageHoverActions::refreshShown()
{
    const bool shown = hovered_ || focusInside_;
    if (actions_)
        actions_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    opacity_->animateTo(shown ? 1 : 0);
}
