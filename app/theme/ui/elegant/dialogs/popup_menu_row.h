// What every menu row shares: a wash that fades in over 80 ms while the pointer rests on an enabled row,
// drawn with corner radius 6 inside 4 of side margin, and a tap (the left button released inside an
// enabled row) that runs the row's action. A row takes every press, so none reaches the page beneath.
//
// `PopupMenuRowBase`: hover wash (80 ms fade, radius 6, 4 side margin) and tap handling of the rows of
// `ElegantPopupMenu` and the pointer context menu; subclasses give `tapped()`.
#pragma once

#include <QRectF>
#include <QWidget>

class AnimatedValue;
class QPainter;

class PopupMenuRowBase : public QWidget {
public:
    PopupMenuRowBase(bool enabled, QWidget* parent);

    bool isHighlighted() const;

protected:
    // The row's action, run on a tap of an enabled row.
    virtual void tapped() = 0;
    // The row's box: its rectangle less 4 at each side.
    QRectF rowBox() const;
    // The hover wash at its current strength (nothing when the pointer is away).
    void paintHoverWash(QPainter& painter) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool enabled_;
    AnimatedValue* hover_;
};
