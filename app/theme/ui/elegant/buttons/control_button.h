// The small white icon button of the live camera tile's hover bar: the glyph at 16 in white, no inner
// space, at least 28 by 28, a round wash of radius 18 while hovered or pressed, and its tooltip on hover.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>

struct ControlButtonParams {
    QString tooltip {};
    char16_t icon = 0;
    std::function<void()> onPressed {};    // empty: dimmed, ignores presses
};

class ControlButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kMinSide = 28;
    static constexpr qreal kIconSize = 16;
    static constexpr qreal kSplashRadius = 18;
    static constexpr qreal kDisabledOpacity = 0.38;

    explicit ControlButton(ControlButtonParams params, QWidget* parent = nullptr);

    const ControlButtonParams& params() const { return params_; }
    void setParams(ControlButtonParams params);
    bool isEnabledButton() const { return static_cast<bool>(params_.onPressed); }

    Q_INVOKABLE void activate();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    ControlButtonParams params_;
};
