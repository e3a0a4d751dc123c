// Keeps the keyboard focus across a proposal card's redraw. The cards draw a fresh frame after a choice
// (a segment, a menu entry, the edit toggle, a chapter removed): the control that had the focus goes with
// the old frame. The focused widget's place in the old frame (the child position at each level) is taken
// before the redraw and the widget at that place in the new frame gets the focus back, when there is one
// that takes the keyboard focus.
#pragma once

#include <QList>

class QWidget;

namespace proposal_redraw_focus {

// The place of the focused widget inside `frame`; empty when the focus is elsewhere.
QList<int> placeOfFocus(const QWidget* frame);
// Focuses the widget at `place` inside `frame` (after the frame has been laid out); nothing when none fits.
void restore(QWidget* frame, const QList<int>& place);

} // namespace proposal_redraw_focus
