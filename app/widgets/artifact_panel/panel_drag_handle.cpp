#include "widgets/artifact_panel/panel_drag_handle.h"

#include "shell/desktop_shell.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal kPanelDragGripWidth = 4;
constexpr qreal kPanelDragGripHeight = 48;
constexpr qreal kPanelDragGripCorner = 2;
} // namespace

double draggedPanelWidth(double current, double dx, double windowWidth)
{
    return std::clamp(current - dx, ArtifactPanelWidths::kMinWidth, ArtifactPanelWidths::widest(windowWidth));
}

ArtifactPanelDragHandle::ArtifactPanelDragHandle(ArtifactPanelDragHandleHooks hooks, QWidget* parent)
    : QWidget(parent)
    , hooks_(std::move(hooks))
    , opacity_(new AnimatedValue(0, kFadeMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("ArtifactPanelDragHandle"));
    setFixedWidth(kWidth);
    setCursor(Qt::SplitHCursor);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Resize panel"));
    connect(opacity_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void ArtifactPanelDragHandle::setDragging(bool dragging)
{
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    sync();
}

qreal ArtifactPanelDragHandle::markOpacity() const { return opacity_->value(); }

void ArtifactPanelDragHandle::sync()
{
    opacity_->animateTo(isActive() ? 1.0 : 0.0);
    update();
}

void ArtifactPanelDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
    const qreal opacity = opacity_->value();
    if (opacity <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const qreal centre = width() / 2.0;
    painter.fillRect(QRectF(centre - 0.5, 0, 1, height()), AppTheme::bdrMedium(this));
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::txtSecondary(this));
    painter.drawRoundedRect(QRectF(centre - kPanelDragGripWidth / 2, (height() - kPanelDragGripHeight) / 2,
                                   kPanelDragGripWidth, kPanelDragGripHeight),
                            kPanelDragGripCorner, kPanelDragGripCorner);
}

void ArtifactPanelDragHandle::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    sync();
}

void ArtifactPanelDragHandle::leaveEvent(QEvent*)
{
    hovered_ = false;
    sync();
}

void ArtifactPanelDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    lastX_ = event->globalPosition().x();
    if (hooks_.onDragStart)
        hooks_.onDragStart();
    event->accept();
}

void ArtifactPanelDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return QWidget::mouseMoveEvent(event);
    const double x = event->globalPosition().x();
    const double dx = x - lastX_;
    lastX_ = x;
    if (dx != 0 && hooks_.onDragUpdate)
        hooks_.onDragUpdate(dx);
    event->accept();
}

void ArtifactPanelDragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (hooks_.onDragEnd)
        hooks_.onDragEnd();
    event->accept();
}

void ArtifactPanelDragHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hooks_.onDoubleClick) {
        hooks_.onDoubleClick();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
