// What every menu row shares: a wash that fades in over 80 ms while the pointer rests on an enabled row,
// drawn with corner radius 6 inside 4 of side margin, and a tap (the left button released inside an
// enabled row) that runs the row's action. A row takes every press, so none reaches the page beneath.
// Tab, Up and Down move between the rows of the open menu; Space and Enter run the focused row.
//
// `PopupMenuRowBase`: hover wash (80 ms fade, radius 6, 4 side margin) and tap handling of the rows of
// `ElegantPopupMenu` and the pointer context menu; subclasses give `tapped()`.
#pragma once

#include "theme/pressable_widget.h"

#include <QRectF>

class AnimatedValue;
class QPainter;

class PopupMenuRowBase : public PressableWidget {
public:
    PopupMenuRowBase(bool enabled, QWidget* parent);

    bool isHighlighted() const;

protected:
    // The row's action, run on a tap of an enabled row.
    virtual void tapped() = 0;
    bool acceptsPress() const override { return enabled_; }
    void trigger() override { tapped(); }
    QRectF focusRingRect() const override { return rowBox(); }
    // The row's box: its rectangle less 4 at each side.
    QRectF rowBox() const;
    // The hover wash at its current strength (nothing when the pointer is away).
    void paintHoverWash(QPainter& painter) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool enabled_;
    AnimatedValue* hover_;
};
