#include "state/list_selection.h"

#include <algorithm>

ListSelection::ListSelection(const QStringList& ids)
{
    for (const QString& id : ids)
        add(id);
}

void ListSelection::add(const QString& id)
{
    if (set_.contains(id))
        return;
    set_.insert(id);
    order_.append(id);
}

void ListSelection::remove(const QString& id)
{
    if (set_.remove(id))
        order_.removeOne(id);
}

void ListSelection::clear()
{
    order_.clear();
    set_.clear();
    anchor.reset();
}

void ListSelection::retain(const QStringList& ids)
{
    const QSet<QString> kept(ids.begin(), ids.end());
    order_.removeIf([&kept](const QString& id) { return !kept.contains(id); });
    set_.intersect(kept);
    if (cursor && !kept.contains(*cursor))
        cursor.reset();
    if (anchor && !kept.contains(*anchor))
        anchor.reset();
}

void ListSelection::toggle(const QString& id)
{
    if (contains(id))
        remove(id);
    else
        add(id);
    anchor = id;
    cursor = id;
}

void ListSelection::range(const QString& id, const QStringList& order)
{
    const qsizetype to = order.indexOf(id);
    if (to < 0)
        return;
    qsizetype from = anchor ? order.indexOf(*anchor) : -1;
    if (from < 0)
        from = to;
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
        add(order.at(i));
    if (!anchor)
        anchor = id;
    cursor = id;
}

void ListSelection::step(int delta, const QStringList& order, bool extend)
{
    if (order.isEmpty())
        return;
    cursorShown = true;
    const qsizetype at = cursor ? order.indexOf(*cursor) : -1;
    qsizetype next;
    if (at < 0)
        next = delta < 0 ? order.size() - 1 : 0;
    else
        next = std::clamp<qsizetype>(at + delta, 0, order.size() - 1);
    const QString newId = order.at(next);
    if (extend) {
        if (at >= 0)
            add(order.at(at));
        add(newId);
        if (!anchor)
            anchor = at >= 0 ? order.at(at) : newId;
    }
    cursor = newId;
}

void ListSelection::selectAll(const QStringList& ids)
{
    for (const QString& id : ids)
        add(id);
}
