// The quiet text button: transparent, with a hover and press wash of radius 4 around its child.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include "theme/pressable_widget.h"
#include "theme/orlo_tokens.h"

#include <functional>
#include <optional>

class QVBoxLayout;

struct TextActionButtonParams {
    std::function<void()> onPressed;   // empty: disabled
    QMargins padding { OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kSm };
    std::optional<QColor> pressedColor;
    std::optional<QColor> hoverColor;
    qreal borderRadius = OrloRadius::kXs;
};

class TextActionButton : public PressableWidget {
    Q_OBJECT
public:
    explicit TextActionButton(TextActionButtonParams params = {}, QWidget* parent = nullptr);

    const TextActionButtonParams& params() const { return params_; }
    void setParams(TextActionButtonParams params);
    // The button owns its child (usually a label); presses on the child reach the button.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    bool isEnabledButton() const { return static_cast<bool>(params_.onPressed); }
    // The wash behind the child for the current state (transparent when none).
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override;
    qreal focusRingRadius() const override { return params_.borderRadius; }

private:
    void refresh();

    TextActionButtonParams params_;
    QPointer<QWidget> child_;
    QVBoxLayout* layout_;
};
