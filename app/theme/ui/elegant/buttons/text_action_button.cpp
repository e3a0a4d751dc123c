#include "theme/ui/elegant/buttons/text_action_button.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

TextActionButton::TextActionButton(TextActionButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(0);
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
    if (!isEnabledButton())
        clearPointerState();
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QColor TextActionButton::background() const
{
    if (!isEnabledButton())
        return Qt::transparent;
    if (isPressed())
        return params_.pressedColor.value_or(AppTheme::subtleOverlay(this, 0.10));
    if (isHovered())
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

void TextActionButton::trigger()
{
    // The command may replace or delete this button: copy it first.
    const auto command = params_.onPressed;
    if (command)
        command();
}
