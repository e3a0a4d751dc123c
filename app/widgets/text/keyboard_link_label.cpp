#include "widgets/text/keyboard_link_label.h"

#include <QFocusEvent>

KeyboardLinkLabel::KeyboardLinkLabel(QWidget* parent)
    : QLabel(parent)
{
}

void KeyboardLinkLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        || !(textInteractionFlags() & Qt::LinksAccessibleByKeyboard))
        return;
    // Selects the first (or last) link; a label without links hands the focus on.
    QLabel::focusNextPrevChild(reason == Qt::TabFocusReason);
}
