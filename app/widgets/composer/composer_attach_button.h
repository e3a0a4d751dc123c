// The attach button of the input bars: the paperclip turned 45° anticlockwise, drawn in the medium border
// colour and without an action while the bar is disabled.
#pragma once

#include "theme/pressable_widget.h"

#include <functional>

class ComposerAttachButton : public PressableWidget {
    Q_OBJECT
public:
    ComposerAttachButton(qreal glyphSize, int side, QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }

protected:
    bool acceptsPress() const override { return bool(action_); }
    void trigger() override;
    qreal focusRingRadius() const override { return width() / 2.0; }
    void paintEvent(QPaintEvent* event) override;

private:
    qreal glyphSize_;
    std::function<void()> action_;
};
