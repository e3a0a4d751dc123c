#include "widgets/proposals/proposal_redraw_focus.h"

#include <QApplication>
#include <QWidget>

namespace {

QList<QWidget*> redrawFocusChildren(const QWidget* parent)
{
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

} // namespace

namespace proposal_redraw_focus {

QList<int> placeOfFocus(const QWidget* frame)
{
    QList<int> place;
    const QWidget* focus = QApplication::focusWidget();
    if (!frame || !focus || !frame->isAncestorOf(focus))
        return place;
    for (const QWidget* at = focus; at != frame; at = at->parentWidget())
        place.prepend(int(redrawFocusChildren(at->parentWidget()).indexOf(const_cast<QWidget*>(at))));
    return place;
}

void restore(QWidget* frame, const QList<int>& place)
{
    if (!frame || place.isEmpty())
        return;
    QWidget* at = frame;
    for (int index : place) {
        const QList<QWidget*> children = redrawFocusChildren(at);
        if (index < 0 || index >= children.size())
            return;
        at = children.at(index);
    }
    if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(frame) && at->isEnabled())
        at->setFocus(Qt::TabFocusReason);
}

} // namespace proposal_redraw_focus
