// The small controls of proposal cards: the boxed text field, the read-only value, the update badge, the
// supporting value and the edit-mode toggle. The card state that builds them owns the editors and flags
// they are given; the controls keep nothing.
//
// What differs between the cards that use them is a parameter: the text field's placeholder, line count,
// keyboard and weight; the badge's fallback sentence and its closing words ("update" or "refresh"); the
// read-only value's multi-line form (the first line as the value, further non-blank lines under it in
// small light secondary text); whether the supporting value shows "—" when blank.
//
// Tests: tests/proposals/interactive_proposal_card_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantTextField;
class TextEditingController;
class ThemedLabel;
enum class ElegantKeyboardType;

struct ProposalTextFieldParams {
    QPointer<TextEditingController> controller;   // owned by the card state
    QString hint;
    int maxLines = 1;
    std::optional<ElegantKeyboardType> keyboard;  // none: text for one line, multi-line otherwise
    bool sentenceCapitalisation = false;
    bool mediumWeight = false;                    // typed text at weight 500
    std::optional<QString> label;                 // a floating label inside the box
    std::optional<int> maxLength;                 // characters as the user sees them; none: no limit
    int minLines = 1;
};

namespace proposal_controls {

// One rounded input box on the card surface with a neutral border at 25 % opacity; typing changes only
// the controller.
ElegantTextField* textField(const ProposalTextFieldParams& params);
// The keyboard a field gets when the caller names none.
ElegantKeyboardType keyboardFor(int maxLines, std::optional<ElegantKeyboardType> given);

// The trimmed value in the primary colour, or "—" in the tertiary colour when it is blank. The
// multi-line form draws every further non-blank line under the first one in small secondary text.
QWidget* readOnlyValue(const QString& value, bool multiLine = false);
// The lines the multi-line form shows: the trimmed first line, then the non-blank further lines as they
// stand. Empty for a blank value.
QStringList readOnlyLines(const QString& value);

// The trimmed value in the secondary colour; blank: "—" in the tertiary colour when `dashWhenBlank`, else
// an empty line.
QWidget* supportingValue(const QString& value, bool dashWhenBlank);

// The sentence of the update badge: with a name (trimmed, not blank) "I found "<name>" already — I'll
// <verb> it in place.", else the fallback.
QString updateBadgeSentence(const std::optional<QString>& existingName, const QString& fallback, const QString& verb = QStringLiteral("update"));
// The "done" glyph and the sentence, in weight 500 and the secondary colour.
QWidget* updateBadge(const std::optional<QString>& existingName, const QString& fallback, const QString& verb = QStringLiteral("update"));

} // namespace proposal_controls

// The heading control that switches a card between reading and editing: "Edit" or "Done editing" in
// small light secondary text; a press calls `onToggle`.
class ProposalEditModeToggle : public PressableWidget {
    Q_OBJECT
public:
    ProposalEditModeToggle(bool editing, std::function<void()> onToggle, QWidget* parent = nullptr);

    static QString labelFor(bool editing);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    std::function<void()> onToggle_;
    ThemedLabel* label_;
};
