// The editors of a card's fields and of a pending action's editable times, the card's action tag and
// the notice of a refused edit, as the cards build them. The real editors (`card_field_editors.h`) are
// put in by `installCardFieldEditors()` at start-up; without them the fields and times have a plain
// default that shows the values read-only (a label over each value, each time in its zone), so a card is
// always complete; the tag and the notice are the real ones either way. Tests that want a stand-in assign a member and reset with `CardEditorHooks::instance() = {}`.
//
//     CardEditorHooks::instance().cardFieldsBlock = [](const CardFieldsBlockInputs& in) { return new ...; };
//
// An empty member means "use the default" (`CardEditorHooks::build*` pick it). Editors are controlled
// from outside: they show the host's typed value when it has one, else the server's, and report each
// change through `onChanged` with the field's key and the new value text, or none for an invalid entry.
// A host passes its map of picked times in `EditableTimesBlockInputs::edits` so that a rebuilt block
// shows the operator's pick rather than the server's time.
#pragma once

#include "models/pending_action/card_edits.h"
#include "models/pending_action/card_v1.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

using CardEditChanged = std::function<void(const QString& key, const std::optional<QString>& value)>;

struct CardFieldsBlockInputs {
    bool enabled = true;
    QList<CardFieldV1> fields;
    CardEditChanged onChanged;
    EditsMap edits; // the host's typed values
};

struct EditableTimesBlockInputs {
    bool enabled = true;
    QList<EditableFieldV1> times;
    CardEditChanged onChanged;
    EditsMap edits; // the host's picked times (optional): shown instead of the server's
};

struct CardEditorHooks {
    std::function<QWidget*(const CardFieldsBlockInputs& inputs)> cardFieldsBlock;
    std::function<QWidget*(const EditableTimesBlockInputs& inputs)> editableTimesBlock;
    // The card's action label as a small neutral chip; nullptr when the card has none.
    std::function<QWidget*(const CardV1& card)> cardActionTag;
    // A warning row with the line.
    std::function<QWidget*(const QString& line)> editRefusalNotice;

    static CardEditorHooks& instance();
    static const CardEditorHooks& defaults();

    // The registered factory, else the default.
    static QWidget* buildCardFields(const CardFieldsBlockInputs& inputs);
    static QWidget* buildEditableTimes(const EditableTimesBlockInputs& inputs);
    static QWidget* buildActionTag(const CardV1& card);
    static QWidget* buildEditRefusal(const QString& line);
};
