#include "widgets/chat/copy_message_button.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr char16_t kCopyGlyph = 0xE09E;

CopyMessageButton::ClipboardWriter& copyMessageWriter()
{
    static CopyMessageButton::ClipboardWriter writer;
    return writer;
}

} // namespace

MessageActionIcon::MessageActionIcon(QWidget* parent)
    : PressableWidget(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void MessageActionIcon::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, OrloRadius::kSm);
        paintIcon(p, QRectF(rect()));
    }
    PressableWidget::paintEvent(event);
}

EditMessageButton::EditMessageButton(std::function<void()> action, QWidget* parent)
    : MessageActionIcon(parent)
    , action_(std::move(action))
{
    setObjectName(QStringLiteral("editMessageButton"));
    setAccessibleName(QStringLiteral("Edit"));
    setToolTip(QStringLiteral("Edit"));
}

void EditMessageButton::trigger()
{
    if (action_)
        action_();
}

void EditMessageButton::paintIcon(QPainter& painter, const QRectF& box)
{
    AppIcons::paintGlyph(painter, box, AppIcons::forActionIconKey(QStringLiteral("edit")), kGlyph, AppTheme::txtSecondary(this));
}

CopyMessageButton::CopyMessageButton(QString text, Clock* clock, QWidget* parent)
    : MessageActionIcon(parent)
    , text_(std::move(text))
    , clock_(clock ? clock : &Clock::system())
    , fade_(new AnimatedValue(0, kCrossFadeMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("copyMessageButton"));
    setAccessibleName(QStringLiteral("Copy message"));
    setToolTip(QStringLiteral("Copy message"));
    connect(fade_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void CopyMessageButton::setClipboardWriter(ClipboardWriter writer)
{
    copyMessageWriter() = std::move(writer);
}

void CopyMessageButton::trigger()
{
    bool written = false;
    if (const ClipboardWriter& writer = copyMessageWriter()) {
        written = writer(text_);
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text_);
        written = true;
    }
    if (!written)
        return;
    setCopied(true);
    // The check mark stays until 1.5 s after the last copy: each copy starts the wait again.
    reset_ = clock_->singleShot(kCopiedMs, this, [this] { setCopied(false); });
}

void CopyMessageButton::setCopied(bool copied)
{
    if (copied_ == copied)
        return;
    copied_ = copied;
    setAccessibleName(copied ? QStringLiteral("Copied") : QStringLiteral("Copy message"));
    setToolTip(accessibleName());
    fade_->animateTo(copied ? 1 : 0);
    update();
}

void CopyMessageButton::paintIcon(QPainter& painter, const QRectF& box)
{
    const qreal t = fade_->value();
    // The incoming icon eases out, the outgoing one eases in.
    const qreal checkOpacity = copied_ ? t : QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
    const qreal copyOpacity = 1 - checkOpacity;
    if (copyOpacity > 0) {
        painter.setOpacity(copyOpacity);
        AppIcons::paintGlyph(painter, box, QChar(kCopyGlyph), kGlyph, AppTheme::txtSecondary(this));
    }
    if (checkOpacity > 0) {
        painter.setOpacity(checkOpacity);
        AppIcons::paintGlyph(painter, box, AppIcons::forActionIconKey(QStringLiteral("check")), kGlyph,
                             AppTheme::txtPrimary(this));
    }
    painter.setOpacity(1);
}
