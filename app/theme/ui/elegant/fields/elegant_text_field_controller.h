// What a page keeps for a text field: the text with its selection (TextEditingController) and the
// keyboard focus (FocusNode). The page owns both and hands them to the fields it builds; a field follows
// every change made from outside and writes the user's edits back.
//
// `TextEditingController` and `FocusNode`: what the page keeps. The controller holds `TextEditingValue` (text +
// selection) and emits `changed()`; the field follows outside changes and writes edits back. `TextInputFormatter`
// is `(old, new) -> kept value`. Without a controller the field makes its own from `initialValue`.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

// A text with a selection; a collapsed selection (start == end) is the cursor, -1 means none.
struct TextEditingValue {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    bool operator==(const TextEditingValue&) const = default;
};

// Rewrites an edit before it is accepted: gets the value before and after the edit, returns the value
// to keep (a digits-only filter returns the old value for a letter).
using TextInputFormatter = std::function<TextEditingValue(const TextEditingValue& oldValue, const TextEditingValue& newValue)>;

class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString& text = {}, QObject* parent = nullptr);

    const TextEditingValue& value() const { return value_; }
    QString text() const { return value_.text; }
    int selectionStart() const { return value_.selectionStart; }
    int selectionEnd() const { return value_.selectionEnd; }

    // Replaces the whole value; the selection is clamped into the text.
    void setValue(const TextEditingValue& value);
    // Replaces the text and puts the cursor at its end.
    void setText(const QString& text);
    void setSelection(int start, int end);
    void clear() { setText({}); }

signals:
    // Emitted after every change of the text or the selection.
    void changed();

private:
    TextEditingValue value_;
};

class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject* parent = nullptr);

    bool hasFocus() const { return hasFocus_; }
    // Asks the field this node is given to for the keyboard focus, or to give it up.
    void requestFocus();
    void unfocus();

    // Called by the field that holds the node when its focus changes.
    void setHasFocus(bool focused);

signals:
    void focusRequested();
    void unfocusRequested();
    void focusChanged(bool focused);

private:
    bool hasFocus_ = false;
};
