#include "widgets/proposals/proposal_redraw_focus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

QList<QWidget*> redrawFocusChildren(const QWidget* parent)
{
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// The controls of a field block that take the keyboard focus, in creation order.
QList<QWidget*> redrawFocusables(const QWidget* block)
{
    QList<QWidget*> out;
    for (QWidget* child : block->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled())
            out.append(child);
    return out;
}

const QWidget* redrawFocusBlockOf(const QWidget* widget, const QWidget* frame)
{
    for (const QWidget* at = widget; at && at != frame; at = at->parentWidget())
        if (at->objectName().startsWith(QLatin1String("proposalField_")))
            return at;
    return nullptr;
}

} // namespace

namespace proposal_redraw_focus {

Place placeOfFocus(const QWidget* frame)
{
    Place place;
    QWidget* focus = QApplication::focusWidget();
    if (!frame || !focus || !frame->isAncestorOf(focus))
        return place;
    if (const QWidget* block = redrawFocusBlockOf(focus, frame)) {
        place.block = block->objectName();
        place.index = int(redrawFocusables(block).indexOf(focus));
        if (place.index >= 0)
            return place;
        place.block.clear();
    }
    for (const QWidget* at = focus; at != frame; at = at->parentWidget())
        place.path.prepend(int(redrawFocusChildren(at->parentWidget()).indexOf(const_cast<QWidget*>(at))));
    return place;
}

void restore(QWidget* frame, const Place& place)
{
    if (!frame)
        return;
    if (!place.block.isEmpty()) {
        if (const QWidget* block = frame->findChild<QWidget*>(place.block)) {
            const QList<QWidget*> focusables = redrawFocusables(block);
            if (!focusables.isEmpty())
                focusables.at(std::min(place.index, int(focusables.size()) - 1))->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    if (place.path.isEmpty())
        return;
    QWidget* at = frame;
    for (int index : place.path) {
        const QList<QWidget*> children = redrawFocusChildren(at);
        if (index < 0 || index >= children.size())
            return;
        at = children.at(index);
    }
    if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(frame) && at->isEnabled())
        at->setFocus(Qt::TabFocusReason);
}

} // namespace proposal_redraw_focus
