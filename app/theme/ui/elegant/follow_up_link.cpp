#include "theme/ui/elegant/follow_up_link.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_button_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr char16_t kFollowUpChevron = 0xE06F;
constexpr qreal kFollowUpGlyph = 15;
constexpr qreal kFollowUpGap = 2;
constexpr int kFollowUpMinHeight = 44;

TextStyle followUpStyle()
{
    TextStyle style;
    style.family = AppTheme::bodyMedium().family;
    style.size = 14;
    style.weight = 500;
    style.letterSpacing = 0.25;
    style.height = 1.4;
    return style;
}
} // namespace

FollowUpLink::FollowUpLink(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , onTap_(std::move(onTap))
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(label_);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FollowUpLink::activate()
{
    if (onTap_) {
        const auto command = onTap_;
        command();
    }
}

QSize FollowUpLink::sizeHint() const
{
    const QFontMetricsF metrics(followUpStyle().font());
    const qreal width = std::ceil(metrics.horizontalAdvance(label_)) + kFollowUpGap + kFollowUpGlyph;
    return QSize(int(std::ceil(width)), std::max<int>(kFollowUpMinHeight, int(std::ceil(followUpStyle().lineHeight()))));
}

void FollowUpLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (hovered_ || pressed_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, pressed_ ? 0.08 : 0.05));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QColor accent = AppTheme::accent();
    const QFont font = followUpStyle().font();
    const QFontMetricsF metrics(font);
    const qreal textWidth = std::ceil(metrics.horizontalAdvance(label_));
    painter.setFont(font);
    painter.setPen(accent);
    painter.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    AppIcons::paintGlyph(painter, QRectF(textWidth + kFollowUpGap, (height() - kFollowUpGlyph) / 2, kFollowUpGlyph, kFollowUpGlyph),
                         QChar(kFollowUpChevron), kFollowUpGlyph, accent);
}

void FollowUpLink::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void FollowUpLink::leaveEvent(QEvent*)
{
    hovered_ = false;
    pressed_ = false;
    update();
}

void FollowUpLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void FollowUpLink::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = std::exchange(pressed_, false);
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

void FollowUpLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}
