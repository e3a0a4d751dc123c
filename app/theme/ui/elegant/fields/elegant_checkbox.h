// The kit's small square checkbox: an 18 by 18 box (corners 5) centred in a 36 by 36 tap target. Checked
// it is filled with the primary text colour and holds a check mark; unchecked it is a faint outline.
// The box shows `value` and a tap reports the opposite; without `onChanged` it is faded and inert. The
// label is for assistive technology only: callers put their own text beside the box.
//
// `ElegantCheckbox(ElegantCheckboxParams{value, onChanged, semanticLabel})`: 18 box in a 36 target; no `onChanged`
// = disabled at 0.45; one CheckBox accessible node.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>
#include <optional>

class AnimatedValue;

struct ElegantCheckboxParams {
    bool value = false;
    std::function<void(bool value)> onChanged {};   // empty: disabled
    std::optional<QString> semanticLabel {};
};

class ElegantCheckbox : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kTarget = 36;
    static constexpr qreal kBox = 18;
    static constexpr qreal kRadius = 5;
    static constexpr int kMotionMs = 140;
    static constexpr qreal kDisabledOpacity = 0.45;

    explicit ElegantCheckbox(ElegantCheckboxParams params = {}, QWidget* parent = nullptr);

    const ElegantCheckboxParams& params() const { return params_; }
    void setParams(ElegantCheckboxParams params);

    bool isEnabledBox() const { return static_cast<bool>(params_.onChanged); }
    qreal opacity() const { return isEnabledBox() ? 1.0 : kDisabledOpacity; }
    // The 18 by 18 box, centred.
    QRectF boxRect() const;
    // Colours as drawn now (they move over 140 ms between the two states).
    QColor fillColor() const;
    QColor borderColor() const;
    // The round ink under the box for the pointer state (transparent when none).
    QColor overlay() const;

    // Reports the opposite of `value` when enabled (a tap, Space or assistive technology).
    Q_INVOKABLE void activate();

    QSize sizeHint() const override { return QSize(kTarget, kTarget); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isEnabledBox(); }
    void trigger() override { activate(); }
    QRectF focusRingRect() const override { return boxRect().adjusted(-4, -4, 4, 4); }
    qreal focusRingRadius() const override { return kRadius + 3; }

private:
    ElegantCheckboxParams params_;
    AnimatedValue* checked_;
};
