// The kit's round icon button of top bars, sheet headers and rows: a glyph (or an SVG asset) in a 34 by
// 34 circle inside a 44 by 44 touch area, with an optional on state, badge dot and accent gradient.
//
// Inside the kit: the sheet header's close button, the secret field's reveal button and the rank list's move
// buttons are `ElegantIconButton`s (`ElegantRankList::Row::upButton()` returns one; its tooltip is the button's
// own); the sheet's search row is a `PageSearchField` over a `ValueNotifier<QString>`
// (`ElegantSheetFrame::searchField()` is still its line edit; `PageSearchField::setFillColor` follows theme
// changes); never-send rows are `ElegantBulletRow`s; the radio row's badge is a neutral `ElegantToneChip`.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class AnimatedValue;

struct ElegantIconButtonParams {
    std::optional<char16_t> icon;        // a glyph of the icon font; absent: `svgAsset`
    std::optional<QString> svgAsset;     // "assets/icons/....svg"; required when `icon` is absent
    QString tooltip;                     // tooltip and accessibility name
    std::function<void()> onPressed;     // empty: disabled
    bool active = false;
    bool dot = false;
    std::optional<QColor> dotColor;      // absent: `color`, else the primary text colour
    std::optional<QColor> color;         // used while active, for the dot and the active ring
    qreal size = 22;                     // glyph size
    bool filled = true;                  // the round secondary background
    bool compact = false;                // a tight box of size + 8, no round background
    bool accent = false;                 // the glyph painted with the accent gradient
};

class ElegantIconButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;
    static constexpr qreal kDisabledOpacity = 0.38;

    explicit ElegantIconButton(ElegantIconButtonParams params, QWidget* parent = nullptr);

    const ElegantIconButtonParams& params() const { return params_; }
    void setParams(ElegantIconButtonParams params);

    bool isEnabledButton() const { return static_cast<bool>(params_.onPressed); }
    // The glyph colour: `color` (or the primary text colour) while active, else the secondary text colour.
    QColor glyphColor() const;
    QColor dotPaintColor() const;
    // True when the round background is drawn (filled and not compact).
    bool drawsBackground() const { return params_.filled && !params_.compact; }
    // The 1-wide ring of an active filled button, absent otherwise.
    std::optional<QColor> ringColor() const;
    // The visual box and the glyph's and dot's rectangles, centred in the widget.
    QRectF visualBox() const;
    QRectF glyphRect() const;
    QRectF dotRect() const;
    // Opacity of the content now (it fades over 150 ms towards 0.38 or 1).
    qreal contentOpacity() const;
    qreal targetOpacity() const { return isEnabledButton() ? 1.0 : kDisabledOpacity; }
    // The wash under the glyph for the pointer state (transparent when none).
    QColor overlay() const;

    // Runs `onPressed` when enabled (a tap, a key or assistive technology).
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override { activate(); }
    // The ring circles the visual box, 3 outside it where the touch area has room.
    QRectF focusRingRect() const override { return visualBox().adjusted(-3, -3, 3, 3).intersected(QRectF(rect())); }
    qreal focusRingRadius() const override { return focusRingRect().height() / 2; }

private:
    void refresh();
    QImage glyphImage(qreal devicePixelRatio) const;

    ElegantIconButtonParams params_;
    AnimatedValue* opacity_;
};
