// The compact labelled action of list rows and cards, in three tones (primary on the accent gradient,
// quiet with a hairline border, irreversible in red), with a busy state that keeps its width.
//
// `ElegantRowAction::primary / quiet / irreversible(ElegantRowActionParams)`: the compact row action; the tone is
// chosen by the factory. Disabled without `onPressed` (0.4 opacity, absorbs taps); `busy` keeps the width, shows a
// spinner, ignores taps at full opacity; hover wash through the existing `Hover`.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class CircularLoader;
class ElegantDelayedTooltip;
class Hover;

struct ElegantRowActionParams {
    QString label;                       // may be empty for an icon-only action
    std::optional<char16_t> icon;        // glyph before the label
    QString tooltip;                     // also the accessibility name when `label` is empty
    std::optional<QColor> iconColor;     // absent: the text colour
    std::function<void()> onPressed;     // empty: disabled
    bool busy = false;                   // a spinner replaces the content and taps are ignored
};

class ElegantRowAction : public PressableWidget {
    Q_OBJECT
public:
    static ElegantRowAction* primary(ElegantRowActionParams params, QWidget* parent = nullptr);
    static ElegantRowAction* quiet(ElegantRowActionParams params, QWidget* parent = nullptr);
    static ElegantRowAction* irreversible(ElegantRowActionParams params, QWidget* parent = nullptr);

    static constexpr qreal kDisabledOpacity = 0.4;

    const ElegantRowActionParams& params() const { return params_; }
    // Keeps the tone chosen at construction.
    void setParams(ElegantRowActionParams params);

    // Enabled when there is an `onPressed` and the action is not busy.
    bool isEnabledAction() const { return params_.onPressed && !params_.busy; }
    bool isIconOnly() const { return params_.label.isEmpty() && params_.icon.has_value(); }
    qreal opacity() const { return isEnabledAction() || params_.busy ? 1.0 : kDisabledOpacity; }
    QColor textColor() const;
    QColor glyphColor() const;
    // The 1-wide border colour, absent for the primary tone (which is filled with the accent gradient).
    std::optional<QColor> borderColor() const;
    bool isFilled() const;
    // The visual box inside the touch area, in this widget's coordinates.
    QRect box() const;
    bool isHighlighted() const;
    CircularLoader* spinner() const { return spinner_; }
    ElegantDelayedTooltip* delayedTooltip() const { return tooltip_; }

    // Runs `onPressed` when enabled.
    Q_INVOKABLE void activate();

protected:
    bool acceptsPress() const override { return isEnabledAction(); }
    void trigger() override;
    // The box paints the ring itself, above its fill.
    QRectF focusRingRect() const override { return {}; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Tone { primary, quiet, irreversible };
    class Box;

    ElegantRowAction(Tone tone, ElegantRowActionParams params, QWidget* parent);
    void refresh();

    Tone tone_;
    ElegantRowActionParams params_;
    Hover* hover_;
    Box* box_;
    CircularLoader* spinner_;
    ElegantDelayedTooltip* tooltip_;
};
