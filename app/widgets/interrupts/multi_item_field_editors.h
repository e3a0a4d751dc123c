// The editors of one item's editable values in the multi-item card: the card's action tag and one editor
// per card field, or, for an item without a card, one date-and-time editor per editable time. The card
// field editors of the approval card fill `MultiItemFieldEditors::instance()` when they exist; until then
// the card uses the plain area here (a labelled one-line text field per value; a time is valid when it
// reads as an ISO-8601 date or date-time) and the plain edits rule of `MultiItemDecisions`.
//
// Every editor reports a change as (key, value), none for a value that is not valid.
#pragma once

#include "view_models/interrupts/multi_item_decisions.h"

#include <functional>

class QWidget;

struct MultiItemEditAreaInputs {
    QJsonObject item;
    MultiItemEditables editables;
    MultiItemEdits edits;                  // the user's values so far, by key
    std::function<void(const QString& key, const std::optional<QString>& value)> onChange;
};

struct MultiItemFieldEditors {
    // Builds the edit area; empty: `multiItemPlainEditArea`.
    std::function<QWidget*(const MultiItemEditAreaInputs& inputs)> editArea;
    // The edits an approve sends; empty: `multiItemPlainEditsFor`.
    MultiItemEditsRule editsFor;

    static MultiItemFieldEditors& instance();
};

QWidget* multiItemPlainEditArea(const MultiItemEditAreaInputs& inputs);
// The set factory, else the plain one.
QWidget* multiItemEditArea(const MultiItemEditAreaInputs& inputs);
