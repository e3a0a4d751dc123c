// A button over part of a control that paints itself (a calendar's day, a header's arrow): it draws
// nothing but the focus ring, and runs its action on a press, Space, Enter or click(). The control places
// it over the part, names it for assistive technology and reads its hover and press state when painting.
#pragma once

#include "theme/pressable_widget.h"

#include <functional>

class PressableArea : public PressableWidget {
    Q_OBJECT
public:
    explicit PressableArea(std::function<void()> action, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // The ring's corner radius; a negative radius rounds it fully (half the shorter side).
    void setRingRadius(qreal radius) { ringRadius_ = radius; }
    // The ring's box inside the area (null: the whole area).
    void setRingRect(const QRectF& box) { ringRect_ = box; }

protected:
    bool acceptsPress() const override { return static_cast<bool>(action_); }
    void trigger() override;
    void pointerStateChanged() override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;

private:
    std::function<void()> action_;
    qreal ringRadius_ = 6;
    QRectF ringRect_;
};
