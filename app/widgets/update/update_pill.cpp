#include "widgets/update/update_pill.h"

#include "services/update/update_service.h"
#include "toolkit/error_hooks.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "widgets/update/update_view_parts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr qreal kPillRadius = 10;
constexpr qreal kPillIcon = 20;
constexpr qreal kPillDot = 8;
constexpr qreal kPillDotInset = 5;
constexpr qreal kPillDotRing = 1.5;
constexpr qreal kPillTintHovered = 0.22;
constexpr int kPillTooltipGap = OrloSpacing::kSm;

} // namespace

UpdatePill::UpdatePill(QWidget* parent)
    : PressableWidget(parent)
{
    setObjectName(QStringLiteral("UpdatePill"));
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    connect(&UpdateService::instance().available(), &ChangeNotifier::changed, this, &UpdatePill::refresh);
    refresh();
}

void UpdatePill::refresh()
{
    state_ = UpdatePillState::from(UpdateService::instance().available().value().get());
    setToolTip(state_.tooltip);
    setAccessibleName(state_.tooltip);
    setVisible(state_.visible);
    update();
}

QSize UpdatePill::sizeHint() const
{
    return {kSide, kSide};
}

QColor UpdatePill::dotColor() const
{
    return state_.dot == UpdatePillDot::Mandatory ? AppTheme::danger() : AppTheme::accent();
}

QColor UpdatePill::fillColor() const
{
    if (isHovered())
        return ColorMath::withAlpha(AppTheme::accentAdapted(this, AppTheme::accent()), kPillTintHovered);
    return AppTheme::accentBgTint(this, AppTheme::accent());
}

void UpdatePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, kPillRadius, kPillRadius);
    const QRectF icon(box.center().x() - kPillIcon / 2, box.center().y() - kPillIcon / 2, kPillIcon, kPillIcon);
    paintTintedAsset(painter, icon, QStringLiteral("assets/icons/version.svg"), AppTheme::accentText(this, AppTheme::accent()));
    const QRectF dot(box.right() - kPillDotInset - kPillDot, box.top() + kPillDotInset, kPillDot, kPillDot);
    painter.setPen(QPen(AppTheme::bg(this), kPillDotRing));
    painter.setBrush(dotColor());
    painter.drawEllipse(dot);
}

void UpdatePill::trigger()
{
    ErrorHooks::guardDetached(UpdateService::instance().triggerDesktopUpdate());
}

qreal UpdatePill::focusRingRadius() const
{
    return kPillRadius;
}

// The tooltip opens to the right of the pill, beside the rail.
bool UpdatePill::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = mapToGlobal(QPoint(width() + kPillTooltipGap, height() / 2));
        QToolTip::showText(at, state_.tooltip, this);
        return true;
    }
    return PressableWidget::event(event);
}
