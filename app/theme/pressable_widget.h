// The pointer and key handling shared by the app's pressable controls, built on QAbstractButton: hover
// while the pointer is over an enabled control, a press that starts with the left button, and the
// control's action on a release inside it, on Space (on its release), on Return or Enter, on its shortcut
// and on click(); clicked() follows every action. Leaving the control drops the hover and the press. A
// control that cannot act lets presses pass to what lies beneath, shows no hover and is passed over by
// Tab. Tab reaches every control (a click does not take the focus unless the control asks for it), and
// the control shows the shared focus ring while the focus came from the keyboard. Arrow keys move the
// focus between the buttons of an exclusive group and otherwise pass to the parent.
#pragma once

#include <QAbstractButton>

class QPainter;

class PressableWidget : public QAbstractButton {
    Q_OBJECT
public:
    explicit PressableWidget(QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    bool isPressed() const { return isDown(); }
    // Whether the control takes presses and keys now; assistive technology reads it as the enabled state.
    bool canPress() const { return isEnabled() && acceptsPress(); }
    // True while the control has focus that came from the keyboard (the focus ring is shown).
    bool hasVisibleFocus() const { return focusVisible_ && hasFocus(); }
    // The text of the visible labels inside `control`, in creation order: the name assistive technology
    // reads for a control whose label is a child widget.
    static QString labelText(const QWidget* control);

protected:
    // Whether the control takes presses and keys now (false: disabled or busy).
    virtual bool acceptsPress() const { return true; }
    // The control's action, run on a completed press or an activating key.
    virtual void trigger() = 0;
    // Called after the hover or press state changed (repaint has already been asked for).
    virtual void pointerStateChanged() { }
    // The outline the focus ring follows (default: the whole widget with radius 6); a control whose
    // painted shape is smaller than its touch area gives that shape. A null rect paints no ring.
    virtual QRectF focusRingRect() const { return QRectF(rect()); }
    virtual qreal focusRingRadius() const { return 6; }
    // Drops the hover and press state, e.g. when the control stops taking presses.
    void clearPointerState();
    // Sets the hover from where the pointer is now (no hover while the control cannot act).
    void syncHover();
    // The ink of a flat control over its whole rectangle: AppTheme::subtleOverlay at 0.05 while hovered
    // and 0.08 while pressed, with corner radius `radius`.
    void paintPressWash(QPainter& painter, qreal radius) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void runTrigger();

    bool hovered_ = false;
    bool focusVisible_ = false;
};
