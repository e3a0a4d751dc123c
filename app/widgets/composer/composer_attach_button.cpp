#include "widgets/composer/composer_attach_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace {
constexpr char16_t kComposerAttachGlyph = 0xE12D; // paperclip
}

ComposerAttachButton::ComposerAttachButton(qreal glyphSize, int side, QWidget* parent)
    : PressableWidget(parent)
    , glyphSize_(glyphSize)
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Attach"));
}

void ComposerAttachButton::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    if (!action_)
        clearPointerState();
    update();
}

void ComposerAttachButton::trigger()
{
    if (action_)
        action_();
}

void ComposerAttachButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, width() / 2.0);
    painter.translate(QRectF(rect()).center());
    painter.rotate(-45);
    const QRectF box(-glyphSize_, -glyphSize_, 2 * glyphSize_, 2 * glyphSize_);
    AppIcons::paintGlyph(painter, box, QChar(kComposerAttachGlyph), glyphSize_,
                         action_ ? AppTheme::txtSecondary(this) : AppTheme::bdrMedium(this));
    painter.resetTransform();
    PressableWidget::paintEvent(event);
}
