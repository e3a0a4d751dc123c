// An on/off switch: a 44 × 24 track with a white knob that slides over 160 ms, and an optional label
// beside it. A tap anywhere on the row reports the opposite of `value`; a disabled switch is dimmed and
// takes no taps.
#pragma once

#include <QString>
#include <QWidget>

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

class ElegantSwitch : public QWidget {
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
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle();

    ElegantSwitchParams params_;
    AnimatedValue* position_;
    ThemedLabel* label_;
    QGraphicsOpacityEffect* dim_;
    bool hovered_ = false;
    bool pressed_ = false;
};
