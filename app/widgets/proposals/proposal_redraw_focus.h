// Keeps the keyboard focus across a proposal card's redraw. The cards draw a fresh frame after a choice
// (a segment, a menu entry, the edit toggle, a chapter removed): the control that had the focus goes with
// the old frame. Before the redraw the place of the focused control is taken: inside a field block
// ("proposalField_<key>", see InteractiveProposalCard), the block and the control's position among the
// block's focusable controls, so a row that gains or loses a control keeps the focus in its field;
// elsewhere (heading, header, footer), the child position at each level. After the redraw the control at
// that place in the new frame gets the focus back, when there is one that takes the keyboard focus.
//
//     const auto place = proposal_redraw_focus::placeOfFocus(frame_);
//     ... build the new frame ...
//     proposal_redraw_focus::restore(frame_, place);
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace proposal_redraw_focus {

struct Place {
    QString block;  // the field block's object name; empty outside every block
    int index = -1; // among the block's focusable controls
    QList<int> path; // outside every block: the child position at each level below the frame
};

// The place of the focused widget inside `frame`; an empty place when the focus is elsewhere.
Place placeOfFocus(const QWidget* frame);
// Focuses the widget at `place` inside `frame`; nothing when none fits. In a block whose focusable controls
// became fewer, the last of them.
void restore(QWidget* frame, const Place& place);

} // namespace proposal_redraw_focus
