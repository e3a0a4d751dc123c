#include "theme/ui/elegant/buttons/text_action_button.h"

#include "theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TextActionButton::TextActionButton(TextActionButtonParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void TextActionButton::setParams(TextActionButtonParams params)
{
    params_ = std::move(params);
    refresh();
}

void TextActionButton::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_) {
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout_->addWidget(child_);
    }
}

void TextActionButton::refresh()
{
    layout_->setContentsMargins(params_.padding);
    if (!isEnabledButton()) {
        hovered_ = false;
        pressed_ = false;
    }
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QColor TextActionButton::background() const
{
    if (!isEnabledButton())
        return Qt::transparent;
    if (pressed_)
        return params_.pressedColor.value_or(AppTheme::subtleOverlay(this, 0.10));
    if (hovered_)
        return params_.hoverColor.value_or(AppTheme::subtleOverlay(this, 0.06));
    return Qt::transparent;
}

void TextActionButton::paintEvent(QPaintEvent*)
{
    const QColor fill = background();
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), params_.borderRadius, params_.borderRadius);
}

void TextActionButton::enterEvent(QEnterEvent*)
{
    if (!isEnabledButton())
        return;
    hovered_ = true;
    update();
}

void TextActionButton::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void TextActionButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabledButton() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void TextActionButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()) && params_.onPressed) {
        const auto command = params_.onPressed;
        command();
    }
}
