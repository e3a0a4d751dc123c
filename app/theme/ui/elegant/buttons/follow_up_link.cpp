#include "theme/ui/elegant/buttons/follow_up_link.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr char16_t kFollowUpChevron = 0xE06F;
constexpr qreal kFollowUpGlyph = 15;
constexpr qreal kFollowUpGap = OrloSpacing::kXxs;
constexpr int kFollowUpMinHeight = 44;

TextStyle followUpStyle()
{
    return TextStyle { AppTheme::bodyMedium().family, 14, 500, 0.25, 1.4, std::nullopt };
}
} // namespace

FollowUpLink::FollowUpLink(const QString& label, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , label_(label)
    , onTap_(std::move(onTap))
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(label_);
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
    paintPressWash(painter, OrloRadius::kSm);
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
