#include "widgets/dashboard/widget_catalog_drawer_parts.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/overlay_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kCatalogGripGlyph = 0xE0EB; // grip-vertical
constexpr char16_t kCatalogPinGlyph = 0xE259;  // pin

} // namespace

CatalogDragHandle::CatalogDragHandle(int glyphSize, ColorToken color, QString accessibleName, QString tooltip,
                                     int holdMs, QWidget* parent)
    : PressableWidget(parent), glyphSize_(glyphSize), color_(std::move(color)), holdMs_(holdMs)
{
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(accessibleName);
    if (!tooltip.isEmpty())
        setToolTip(tooltip);
    setFixedSize(sizeHint());
}

void CatalogDragHandle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kCatalogGripGlyph), glyphSize_, color_(this));
    PressableWidget::paintEvent(event);
}

void CatalogDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressAt_ = event->pos();
        held_.start();
    }
    PressableWidget::mousePressEvent(event);
}

void CatalogDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ && !dragging_) {
        const bool heldLongEnough = holdMs_ <= 0 || held_.elapsed() >= holdMs_;
        const bool moved = (event->pos() - pressAt_).manhattanLength() >= 3;
        if (moved && !heldLongEnough) {
            pressed_ = false; // a quick swipe scrolls the sheet; it never becomes a drag
        } else if (moved) {
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
            emit dragStarted();
        }
    }
    if (dragging_)
        emit dragMoved(event->globalPosition().toPoint());
    PressableWidget::mouseMoveEvent(event);
}

void CatalogDragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDragging = dragging_;
    pressed_ = false;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    if (wasDragging) {
        setDown(false);
        emit dragEnded(event->globalPosition().toPoint());
        return;
    }
    PressableWidget::mouseReleaseEvent(event);
}

void CatalogDragHandle::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        emit stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    PressableWidget::keyPressEvent(event);
}

CatalogReorderColumn::CatalogReorderColumn(int spacing, std::optional<std::function<QColor(const QWidget*)>> liftColor,
                                           QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), liftColor_(std::move(liftColor))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void CatalogReorderColumn::addRow(QWidget* row, CatalogDragHandle* handle)
{
    const int index = int(rows_.size());
    rows_.append(row);
    layout_->addWidget(row);
    connect(handle, &CatalogDragHandle::dragStarted, this, [this, index] {
        dragging_ = index;
        if (QWidget* row = rows_.value(index))
            row->setProperty("catalogLifted", true);
        update();
    });
    connect(handle, &CatalogDragHandle::dragMoved, this, [this, index](const QPoint& at) { moveTo(index, at); });
    connect(handle, &CatalogDragHandle::dragEnded, this, [this, index](const QPoint& at) { finish(index, at); });
    connect(handle, &CatalogDragHandle::stepRequested, this, [this, index](int delta) {
        if (delta < 0 && index > 0)
            emit reordered(index, index - 1);
        else if (delta > 0 && index < rows_.size() - 1)
            emit reordered(index, index + 2);
    });
}

int CatalogReorderColumn::dropIndexFor(int from, int y) const
{
    int above = 0;
    for (int i = 0; i < rows_.size(); ++i) {
        if (i != from && rows_[i]->geometry().center().y() < y)
            ++above;
    }
    return above <= from ? above : above + 1;
}

void CatalogReorderColumn::moveTo(int from, const QPoint& globalPos)
{
    const int y = mapFromGlobal(globalPos).y();
    const int to = dropIndexFor(from, y);
    // The line sits above the row the dragged one will precede.
    int slot = to;
    if (slot >= rows_.size())
        markerY_ = rows_.isEmpty() ? 0 : rows_.last()->geometry().bottom() + 1;
    else
        markerY_ = rows_[slot]->geometry().top() - layout_->spacing() / 2 - 1;
    Q_UNUSED(from);
    update();
}

void CatalogReorderColumn::finish(int from, const QPoint& globalPos)
{
    const int to = dropIndexFor(from, mapFromGlobal(globalPos).y());
    if (QWidget* row = rows_.value(from))
        row->setProperty("catalogLifted", false);
    dragging_ = -1;
    markerY_ = -1;
    update();
    emit reordered(from, to);
}

void CatalogReorderColumn::paintEvent(QPaintEvent*)
{
    if (dragging_ < 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (QWidget* row = rows_.value(dragging_); row && liftColor_) {
        const QRectF lifted = QRectF(row->geometry()).adjusted(-2, -2, 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 64));
        painter.drawRoundedRect(lifted.translated(0, 3), 16, 16);
        painter.setBrush((*liftColor_)(this));
        painter.drawRoundedRect(lifted, 16, 16);
    }
    if (markerY_ >= 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accent());
        painter.drawRoundedRect(QRectF(0, markerY_ - 1, width(), 2), 1, 1);
    }
}

CatalogPinToggle::CatalogPinToggle(bool pinned, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent), pinned_(pinned), onToggle_(std::move(onToggle))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    const QString tip = pinned_ ? QStringLiteral("Pinned — stays on your dashboard even with nothing to report")
                                : QStringLiteral("Keep on dashboard even when there is nothing to report");
    setToolTip(tip);
    setAccessibleName(pinned_ ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
    setAccessibleDescription(tip);
    setCheckable(true);
    setChecked(pinned_);
}

void CatalogPinToggle::trigger()
{
    if (onToggle_)
        onToggle_();
}

void CatalogPinToggle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (pinned_) {
        // The solid pin: a filled head under the outline glyph.
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(QPointF(box.center().x(), box.center().y() - 2.5), 3.2, 3.2);
        AppIcons::paintGlyph(painter, box, QChar(kCatalogPinGlyph), 15, AppTheme::txtPrimary(this));
    } else {
        QColor pale = AppTheme::txtTertiary(this);
        pale.setAlphaF(pale.alphaF() * 0.5);
        AppIcons::paintGlyph(painter, box, QChar(kCatalogPinGlyph), 15, pale);
    }
    PressableWidget::paintEvent(event);
}

CatalogSideStage::CatalogSideStage(QWidget* panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    panel_->setParent(this);
    slide_ = new AnimatedValue(0, kSlideMs, QEasingCurve::OutCubic, this);
    connect(slide_, &AnimatedValue::changed, this, &CatalogSideStage::place);
    connect(slide_, &AnimatedValue::finished, this, [this] {
        place();
        if (closing_)
            closeOverlayLater();
    });
    slide_->animateTo(1);
}

int CatalogSideStage::panelWidth(int windowWidth)
{
    return windowWidth >= 720 ? 380 : int(windowWidth * 0.92);
}

void CatalogSideStage::close()
{
    if (closing_)
        return;
    closing_ = true;
    slide_->animateTo(0);
    if (!slide_->isRunning())
        closeOverlayLater();
}

void CatalogSideStage::closeOverlayLater()
{
    // Never from inside the animation's or a button's own signal: the overlay deletes the stage.
    QMetaObject::invokeMethod(this, [this] { OverlayHost::close(this); }, Qt::QueuedConnection);
}

void CatalogSideStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CatalogSideStage::place()
{
    const int w = panelWidth(width());
    const qreal t = slide_->value();
    panel_->setGeometry(width() - int(w * t), 0, w, height());
}

void CatalogSideStage::mousePressEvent(QMouseEvent* event)
{
    if (!panel_->geometry().contains(event->pos()))
        close();
    event->accept();
}

void CatalogSideStage::paintEvent(QPaintEvent*)
{
    // The panel's elevation: a soft shadow along its left edge.
    QPainter painter(this);
    const QRect panel = panel_->geometry();
    QLinearGradient shade(panel.left() - 12, 0, panel.left(), 0);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 40));
    painter.fillRect(QRect(panel.left() - 12, 0, 12, height()), shade);
}
