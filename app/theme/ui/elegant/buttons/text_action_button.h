// The quiet text button: transparent, with a hover and press wash of radius 4 around its child.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

struct TextActionButtonParams {
    std::function<void()> onPressed;   // empty: disabled
    QMargins padding { 16, 8, 16, 8 };
    std::optional<QColor> pressedColor;
    std::optional<QColor> hoverColor;
    qreal borderRadius = 4;
};

class TextActionButton : public QWidget {
    Q_OBJECT
public:
    explicit TextActionButton(TextActionButtonParams params = {}, QWidget* parent = nullptr);

    const TextActionButtonParams& params() const { return params_; }
    void setParams(TextActionButtonParams params);
    // The button owns its child (usually a label); presses on the child reach the button.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    bool isEnabledButton() const { return static_cast<bool>(params_.onPressed); }
    // The wash behind the child for the current state (transparent when none).
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    TextActionButtonParams params_;
    QPointer<QWidget> child_;
    QVBoxLayout* layout_;
    bool hovered_ = false;
    bool pressed_ = false;
};
