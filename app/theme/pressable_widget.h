// The pointer and key handling shared by the app's pressable controls: hover while the pointer is over
// an enabled control, a press that starts with the left button, and the control's action on a release
// inside it or on Space, Return or Enter. Leaving the control drops the hover and the press. A control
// that cannot act lets presses pass to what lies beneath and shows no hover.
//
// `PressableWidget`: base of controls that act on a tap or a key. Subclasses give `acceptsPress()` (false: disabled
// or busy; presses then pass through and no hover shows) and `trigger()`; the base keeps
// `isHovered()`/`isPressed()`, acts on a left release inside or on Space/Return/Enter, drops hover and press on
// leave, and offers `clearPointerState()` and `paintPressWash(painter, radius)` (subtle overlay 0.05 hovered, 0.08
// pressed). Used by `CleanButton`, `ElegantIconButton`, `FollowUpLink` and `WalkthroughLink`.
#pragma once

#include <QWidget>

class QPainter;

class PressableWidget : public QWidget {
    Q_OBJECT
public:
    explicit PressableWidget(QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }

protected:
    // Whether the control takes presses and keys now (false: disabled or busy).
    virtual bool acceptsPress() const { return true; }
    // The control's action, run on a completed press or an activating key.
    virtual void trigger() = 0;
    // Drops the hover and press state, e.g. when the control stops taking presses.
    void clearPointerState();
    // The ink of a flat control over its whole rectangle: AppTheme::subtleOverlay at 0.05 while hovered
    // and 0.08 while pressed, with corner radius `radius`.
    void paintPressWash(QPainter& painter, qreal radius) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};
