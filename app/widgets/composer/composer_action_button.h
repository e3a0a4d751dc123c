// The one action button of an input bar: sends, stops a running answer, or starts and stops dictation.
// The home-style bar shows a 44 px circle, the desktop bar a 28 px high pill; both blend between the
// accent gradient and the grey one over 200 ms and show a stop glyph, a spinner (full or dimmed), a
// stop-dictation glyph, the send glyph or the microphone. The bar decides what it shows and does
// (view_models/composer_input_rules.h) and handles clicked().
#pragma once

#include "theme/pressable_widget.h"
#include "view_models/composer_input_rules.h"

class AnimatedValue;

class ComposerActionButton : public PressableWidget {
    Q_OBJECT
public:
    enum class Shape { circle, pill };
    explicit ComposerActionButton(Shape shape, QWidget* parent = nullptr);

    void setLook(ComposerButtonContent content, bool lit, bool actionable);
    ComposerButtonContent content() const { return content_; }
    bool isLit() const { return lit_; }

    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return actionable_; }
    void trigger() override { }
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    ComposerButtonContent content_ = ComposerButtonContent::microphone;
    bool lit_ = true;
    bool actionable_ = true;
    AnimatedValue* litValue_;
    AnimatedValue* spin_;
};
