// The real editors behind `CardEditorHooks`: one editor per field of a four-slot card, the column of a
// pending action's editable times, the card's action tag chip and the row that says why an earlier edit
// was refused. `installCardFieldEditors()` puts them into the hooks at start-up.
//
// Every editor is controlled from outside: it shows the host's value for its key when the host's edits
// map has one (even none, an entry the operator made invalid), else the server's, and reports each change
// with the field's key and the new value text, or none when the entry is invalid. Hosts may keep a block
// for as long as they like: after reporting, a field shows what a host rebuild would (the note of an
// invalid entry, the why hidden once the field is edited, the new choice), without rebuilding the control
// that has the keyboard focus. A host that rebuilds gets the same picture from its edits map.
//
// What a field becomes, by kind: a switch row (onOff); the read-only text (read-only fields, choice and
// person fields without options, lists that can neither pick nor add, undecodable cadences, dates without
// a value); a chip list (`CardListField`) for `multiple` fields; the date-and-time question for dates;
// an amount field for money; a one-line or two-to-six-line text field for text and longtext; the cadence
// control (`CardCadenceField`); chips (up to 5 options) or a searchable drop-down (6 or more) for single
// choices. Each control's object name is its identity: a prefix, the key, "-" and the server value
// ("card-text-subject-Hello"), the values of a list joined with commas.
//
// The checks the editors apply are plain functions in `card_field_checks`, so the rules are readable and
// testable without a widget. Text fields cap their text in UTF-16 code units (`codeUnitCap`), never
// splitting a surrogate pair; the input method's unfinished composition never reaches the filter (the
// editors only hand committed text to it), so composing is never cut short.
//
// Tests: `tests/card_editors/`; gallery `tests/screens/card_field_editors_gallery.cpp`.
#pragma once

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/pending_action/card_editor_hooks.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace card_field_checks {

inline constexpr int kTextCap = 500;      // text fields without a maxLength
inline constexpr int kLongTextCap = 2000; // longtext fields without a maxLength
inline constexpr int kListMaxEntries = 80;
inline constexpr int kListMaxJsonChars = 2000;
inline constexpr int kTypedEntryMaxChars = 80;

// The trimmed amount when it is digits with an optional decimal part and at most one million million.
std::optional<QString> moneyValue(const QString& typed);
// The e-mail pattern of a single text field.
bool isEmail(const QString& text);
// Ten to fifteen digits, country code first.
bool isPhone(const QString& text);
// The looser e-mail pattern of a typed list entry.
bool isListEmail(const QString& text);
// What a text or longtext field reports for its typed text: trimmed; none when the format check fails or
// when it is empty and the field is required.
std::optional<QString> textValue(const CardFieldV1& field, const QString& typed);
// The note an invalid field shows.
QString noteFor(const CardFieldV1& field);
// The cap of a text field: its maxLength, else 2000 for longtext and 500 for text.
int textCapOf(const CardFieldV1& field);

// The first `max` UTF-16 code units of `text`, one fewer when the last kept unit is a high surrogate.
QString capToCodeUnits(const QString& text, int max);
// An input filter keeping a text within `max` code units; a text already too long may still shrink.
TextInputFormatter codeUnitCap(int max);
// An input filter letting only digits and dots through.
TextInputFormatter moneyCharacters();

// At most 80 entries and at most 2000 characters of JSON.
bool listFits(const QStringList& list);
// A `multiple` field that is not a choice and is keyed by "email", "phone" or "contact".
bool isPeopleList(const CardFieldV1& field);
// A people list laid out on one line: editable, a label of at most 8 characters, not inferred.
bool isPeopleLine(const CardFieldV1& field);
// The JSON text of a list.
QString listJson(const QStringList& list);

} // namespace card_field_checks

// One field: its label line, its control and the lines under it (the note, the why, the hint).
class CardFieldEditor : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        CardFieldV1 field;
        bool enabled = true;
        std::optional<QString> value; // the current value: the host's entry, else the server's
        bool invalid = false;         // show the field's note
        bool edited = false;          // the operator changed the field
        bool present = false;         // the host's map has an entry for the field
        CardEditChanged onChanged;
    };
    explicit CardFieldEditor(Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    // The control (its object name is its identity).
    QWidget* control() const { return control_; }
    // The texts shown under the control now, top to bottom.
    QStringList lineTexts() const;

private:
    void report(const std::optional<QString>& value);
    void refreshLines();
    QWidget* buildControl();
    QWidget* buildSwitchRow();

    Inputs inputs_;
    QWidget* control_ = nullptr;
    QWidget* lines_ = nullptr;
    QVBoxLayout* linesLayout_ = nullptr;
};

// The column of a card's field editors, 16 px apart.
//
// Hosts that rebuild on every change (the pending-action page does) would take the keyboard focus away
// after each key. A block hidden while one of its controls has the focus leaves a note of that control
// (its identity, which focusable part, the cursor); the next block shown takes the note, and when it has
// a control of the same identity it puts the focus and the cursor back there.
class CardFieldsBlock : public QWidget {
    Q_OBJECT
public:
    explicit CardFieldsBlock(CardFieldsBlockInputs inputs, QWidget* parent = nullptr);

    CardFieldEditor* editorFor(const QString& key) const;
    // The entries reported so far on top of the host's map.
    const EditsMap& edits() const { return edits_; }

    // What the column gives one field, from the field and the edits map.
    static CardFieldEditor::Inputs inputsFor(const CardFieldV1& field, bool enabled, const EditsMap& edits);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CardFieldsBlockInputs inputs_;
    EditsMap edits_;
    QList<QPointer<CardFieldEditor>> editors_;
};

// The column of editable times: a section label over the date-and-time question of each time.
class EditableTimesBlock : public QWidget {
    Q_OBJECT
public:
    explicit EditableTimesBlock(EditableTimesBlockInputs inputs, QWidget* parent = nullptr);

private:
    EditableTimesBlockInputs inputs_;
    EditsMap edits_;
};

// The card's action label as a neutral chip, left-aligned with 8 px below; nullptr without a label.
QWidget* cardActionTag(const CardV1& card);
// A warning row: the warning glyph and the line in the 14 px light style.
QWidget* editRefusalNotice(const QString& line);

// Fills `CardEditorHooks::instance()` with the editors above.
void installCardFieldEditors();
