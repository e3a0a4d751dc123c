// The selection model of one file list (the library list and a drive's browser): the selected ids in the
// order they were selected, where a Shift-range starts (`anchor`), where the keyboard cursor stands
// (`cursor`, which need not be selected) and whether the cursor is drawn (`cursorShown`: keyboard use sets
// it, mouse use clears it). A plain object owned by the view that shows the list; it notifies nobody, so the
// owner redraws after changing it. Changed only on the UI thread.
//
// Invariants: after `retain(ids)`, `anchor` and `cursor` are none or among `ids`; after `clear()`, nothing
// is selected and `anchor` is none (`cursor` and `cursorShown` stay: a caller resetting the whole list
// clears them itself).
//
// Gestures: `toggle` (a Ctrl-click or Space), `range` (a Shift-click), `step` (the arrow keys, with Shift
// extending), `selectAll` (Ctrl+A).
//
// Tests: tests/documents_client/list_selection_test.cpp.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class ListSelection {
public:
    ListSelection() = default;
    explicit ListSelection(const QStringList& ids);

    std::optional<QString> anchor;
    std::optional<QString> cursor;
    bool cursorShown = false;

    // The selected ids, in the order they were selected.
    const QStringList& ids() const { return order_; }
    int length() const { return int(order_.size()); }
    bool isEmpty() const { return order_.isEmpty(); }
    bool isNotEmpty() const { return !order_.isEmpty(); }
    bool contains(const QString& id) const { return set_.contains(id); }

    void add(const QString& id);
    void remove(const QString& id);
    // Empties the ids and drops the anchor.
    void clear();
    // Keeps only the selected ids among `ids` (the list as now shown); drops a cursor or anchor not among them.
    void retain(const QStringList& ids);

    // Removes the id when selected, else adds it; anchor and cursor both become the id.
    void toggle(const QString& id);
    // Nothing when `id` is not in `order`; else selects every id from the anchor's position (the id's own
    // when there is no anchor in `order`) to the id's, both included. The anchor becomes the id only when it
    // was none; the cursor becomes the id.
    void range(const QString& id, const QStringList& order);
    // Moves the cursor by `delta` (-1 or +1) in `order`, clamped to its ends (from no cursor: the last id
    // going up, the first going down) and shows it. `extend` selects the old cursor's id (when in `order`)
    // and the new one, and sets a missing anchor to the old cursor's id (or the new one without one).
    // Nothing on an empty order.
    void step(int delta, const QStringList& order, bool extend);
    void selectAll(const QStringList& ids);

private:
    QStringList order_;
    QSet<QString> set_;
};
