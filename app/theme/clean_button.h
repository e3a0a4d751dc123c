// The plain button family: four looks, a built-in busy state, radius 6, drawn at 38 % while disabled.
#pragma once

#include "models/wire_enum.h"
#include "theme/pressable_widget.h"

#include <QChar>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class AnimatedValue;
class ShadowCaster;

enum class CleanButtonVariant { primary, secondary, outline, ghost };

QString toWire(CleanButtonVariant variant);
template <>
std::optional<CleanButtonVariant> fromWire<CleanButtonVariant>(const QString& wire);
QString label(CleanButtonVariant variant);

struct CleanButtonParams {
    std::function<void()> onPressed;   // empty: disabled
    QString text;
    QChar glyph;                       // optional icon-font glyph before the text
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QMargins> padding;
    CleanButtonVariant variant = CleanButtonVariant::primary;
    bool loading = false;
};

class CleanButton : public PressableWidget {
    Q_OBJECT
public:
    explicit CleanButton(CleanButtonParams params = {}, QWidget* parent = nullptr);

    const CleanButtonParams& params() const { return params_; }
    void setParams(CleanButtonParams params);

    bool isEnabledButton() const { return params_.onPressed && !params_.loading; }
    // The opacity the button is drawn at (moves between 0.38 and 1 over 200 ms).
    qreal drawnOpacity() const;
    QColor contentColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override { activate(); }
    bool event(QEvent* event) override;
    qreal focusRingRadius() const override { return 6; }

private:
    void refresh();
    void activate();

    CleanButtonParams params_;
    AnimatedValue* opacity_;
    AnimatedValue* spin_ = nullptr;
    ShadowCaster* shadow_ = nullptr;
};
