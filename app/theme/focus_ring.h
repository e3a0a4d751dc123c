// The ring that marks the control holding keyboard focus: a 2-wide band in the theme's primary text
// colour with a 1-wide halo in its background colour inside it, so it reads on light, dark and accent
// fills alike. It is painted inside the control's rectangle and only when the focus came from the
// keyboard: Tab, Backtab or a shortcut, or a programmatic move (a popup opening or closing back to its
// opener) while the last input was a key, never after a click.
#pragma once

#include <QRectF>
#include <Qt>

class QPainter;
class QWidget;

class FocusRing {
public:
    FocusRing() = delete;

    static constexpr qreal kWidth = 2;

    // Whether focus arriving for `reason` shows the ring.
    static bool showsFor(Qt::FocusReason reason);
    // True when the application's latest key or mouse press was a key (watched from first use on).
    static bool lastInputWasKey();
    // Paints the ring along `box` (widget coordinates) with corner radius `radius`, in the colours of
    // the theme in force at `context`.
    static void paint(QPainter& painter, const QWidget* context, const QRectF& box, qreal radius);
    // Paints the ring over the whole of `widget` when it has focus; used by controls that track the
    // keyboard-focus flag themselves.
    static void paintOver(QWidget* widget, qreal radius);
};
