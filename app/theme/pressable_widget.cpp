#include "theme/pressable_widget.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// The assistive view of a pressable control: a button named by its accessible name (else its text or
// tooltip), disabled while it takes no presses, with a press action.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(PressableWidget* widget)
        : QAccessibleWidget(widget, widget->isCheckable() ? QAccessible::CheckBox : QAccessible::Button)
    {
    }

    PressableWidget* button() const { return static_cast<PressableWidget*>(widget()); }

    // A control that takes no presses and no focus (a card or row built without a tap) is a plain
    // container to assistive technology, not a disabled button.
    QAccessible::Role role() const override
    {
        if (button()->isEnabled() && !button()->canPress() && button()->focusPolicy() == Qt::NoFocus)
            return QAccessible::Grouping;
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = button()->text();
            if (name.isEmpty())
                name = widget()->toolTip();
            if (name.isEmpty())
                name = PressableWidget::labelText(widget());
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = !button()->canPress();
        state.focusable = button()->canPress() && button()->focusPolicy() != Qt::NoFocus;
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return button()->canPress() ? QStringList { pressAction() } : QStringList {};
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && button()->canPress())
            button()->click();
    }
};

QAccessibleInterface* pressableAccessibleFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("PressableWidget") || !object)
        return nullptr;
    auto* widget = qobject_cast<PressableWidget*>(object);
    return widget ? new PressableAccessible(widget) : nullptr;
}

bool isActivatingKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Depth of focus hand-overs from controls that cannot act, so a window of nothing but such controls
// cannot loop.
int skipDepth = 0;

} // namespace

PressableWidget::PressableWidget(QWidget* parent)
    : QAbstractButton(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(pressableAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    FocusRing::lastInputWasKey(); // starts watching input
    setAttribute(Qt::WA_Hover);
    // QAbstractButton picks a push button's size policy and click focus; the app's controls keep a plain
    // widget's size policy and take the focus from the keyboard only, so a click leaves it where it was.
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &PressableWidget::runTrigger);
}

QString PressableWidget::labelText(const QWidget* control)
{
    QStringList parts;
    for (const QLabel* label : control->findChildren<QLabel*>()) {
        if (label->isHidden() || !label->pixmap().isNull())
            continue;
        QString text = label->text();
        if (Qt::mightBeRichText(text))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        text = text.simplified();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

void PressableWidget::runTrigger()
{
    if (canPress())
        trigger();
}

void PressableWidget::clearPointerState()
{
    if (!hovered_ && !isDown())
        return;
    hovered_ = false;
    setDown(false);
    update();
    pointerStateChanged();
}

void PressableWidget::syncHover()
{
    const bool hovered = canPress() && underMouse();
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    update();
    pointerStateChanged();
}

void PressableWidget::paintPressWash(QPainter& painter, qreal radius) const
{
    if (!hovered_ && !isDown())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::subtleOverlay(this, isDown() ? 0.08 : 0.05));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.restore();
}

bool PressableWidget::event(QEvent* event)
{
    const bool wasHovered = hovered_;
    const bool wasDown = isDown();
    QPointer<PressableWidget> guard(this);
    const bool handled = QAbstractButton::event(event);
    if (!guard)
        return handled;
    if (event->type() == QEvent::Paint && hasVisibleFocus()) {
        const QRectF ring = focusRingRect();
        if (!ring.isNull()) {
            QPainter painter(this);
            FocusRing::paint(painter, this, ring, focusRingRadius());
        }
    }
    if (wasHovered != hovered_ || wasDown != isDown())
        pointerStateChanged();
    return handled;
}

void PressableWidget::paintEvent(QPaintEvent*) { }

void PressableWidget::enterEvent(QEnterEvent*)
{
    if (!canPress())
        return;
    hovered_ = true;
    update();
}

void PressableWidget::leaveEvent(QEvent*)
{
    hovered_ = false;
    setDown(false);
    update();
}

void PressableWidget::mousePressEvent(QMouseEvent* event)
{
    if (!canPress() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isDown() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void PressableWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The press holds until the pointer leaves the control or the button comes up.
    event->ignore();
}

void PressableWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isActivatingKey(key) || key == Qt::Key_Space || key == Qt::Key_Select) {
        if (!canPress()) {
            event->ignore();
            return;
        }
        if (isActivatingKey(key)) {
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
        return;
    }
    if (isArrowKey(key) && !autoExclusive() && !group()) {
        event->ignore();
        return;
    }
    if (key == Qt::Key_Escape && !isDown()) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PressableWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (isActivatingKey(event->key())) {
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void PressableWidget::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !canPress() && skipDepth < 64) {
        // A control that cannot act now hands the focus on in the direction it came.
        ++skipDepth;
        focusNextPrevChild(reason == Qt::TabFocusReason);
        --skipDepth;
        if (!hasFocus())
            return;
    }
    if (reason != Qt::ActiveWindowFocusReason)
        focusVisible_ = FocusRing::showsFor(reason);
    update();
    QAbstractButton::focusInEvent(event);
}

void PressableWidget::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        focusVisible_ = false;
    update();
    QAbstractButton::focusOutEvent(event);
}
