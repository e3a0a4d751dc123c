// An on/off switch: a 44 × 24 track with a white knob that slides over 160 ms, and an optional label
// beside it. A tap anywhere on the row reports the opposite of `value`; a disabled switch is dimmed and
// takes no taps.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>
#include <optional>

class AnimatedValue;
class QGraphicsOpacityEffect;
class ThemedLabel;

struct ElegantSwitchParams {
    bool value = false;
    std::function<void(bool value)> onChanged;
    std::optional<QString> label;
    bool enabled = true;
};

class ElegantSwitch : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantSwitch(ElegantSwitchParams params = {}, QWidget* parent = nullptr);

    const ElegantSwitchParams& params() const { return params_; }
    void setParams(ElegantSwitchParams params);

    QRectF trackRect() const;
    QRectF knobRect() const;
    QColor trackColor() const;

    static constexpr qreal kTrackWidth = 44;
    static constexpr qreal kTrackHeight = 24;
    static constexpr int kRowHeight = 40;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled; }
    void trigger() override;
    // The checked state follows `value` only: a press reports the opposite and the caller sets it.
    void nextCheckState() override { }

    ElegantSwitchParams params_;
    AnimatedValue* position_;
    ThemedLabel* label_;
    QGraphicsOpacityEffect* dim_;
};
