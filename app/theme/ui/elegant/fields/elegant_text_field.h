// The one text input of the kit. Boxed (the default): a filled box with radius 8 on the card colour, a
// hairline border that thickens on focus and turns red with an error, an optional floating label, help
// or error line and character counter under the box. Inline: borderless text with an underline only
// while focused, for editing a title or a value in place. The field keeps no value of its own: the text
// lives in a TextEditingController (the caller's, or one made from `initialValue`).
//
// `ElegantTextField`: the one text input; `ElegantTextFieldParams` carries every option (label, hint, help and
// error lines, prefix icon and suffix control (the field takes them), prefix and suffix text, `maxLines` (absent:
// no limit; `obscureText` forces 1), `minLines`, `maxLength` (grapheme count, enforced, counter "n/max" under boxed
// fields), keyboard type, input action (`next` moves focus on; in multi-line fields any action makes Enter submit),
// formatters, `validator`, `inlineMode`, `dense`, `onChanged` / `onSubmitted` / `onTap`). `look()` /
// `lookFor(params, focused, hasError, context)` give the border, fill, padding and text style of a state. Form
// validation: `field->validate()` or `ElegantTextField::validateAll(formWidget)`.
#pragma once

#include "theme/text_style.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class ThemedLabel;

enum class ElegantKeyboardType { text, multiline, number, signedNumber, decimalNumber, signedDecimalNumber, phone, emailAddress, url };
enum class ElegantInputAction { done, send, next };
enum class ElegantCapitalization { none, sentences, words };

struct ElegantTextFieldLook;

struct ElegantTextFieldParams {
    QPointer<TextEditingController> controller;   // owned by the caller
    QPointer<FocusNode> focusNode;                // owned by the caller
    std::optional<QString> initialValue;          // used only without a controller
    std::optional<QString> label;                 // boxed only
    std::optional<QString> hint;
    std::optional<QString> accessibleName;        // what assistive technology calls the editor (default: label, else hint)
    std::optional<QString> helperText;            // boxed only
    std::optional<QString> errorText;             // boxed only
    QPointer<QWidget> prefixIcon;                 // the field takes it
    QPointer<QWidget> suffix;                     // the field takes it
    std::optional<QString> prefixText;
    std::optional<QString> suffixText;
    std::optional<int> maxLines = 1;              // absent: grows without limit
    std::optional<int> minLines;
    std::optional<int> maxLength;                 // in characters as the user sees them
    bool obscureText = false;
    bool autocorrect = true;
    bool enableSuggestions = true;
    std::optional<ElegantKeyboardType> keyboardType;
    std::optional<ElegantInputAction> textInputAction;
    ElegantCapitalization textCapitalization = ElegantCapitalization::none;
    QStringList autofillHints;
    bool enabled = true;
    bool readOnly = false;
    bool autofocus = false;
    QList<TextInputFormatter> inputFormatters;
    std::function<std::optional<QString>(const QString& text)> validator;
    bool inlineMode = false;
    std::optional<TextStyle> inlineStyle;
    bool dense = false;
    std::function<void(const QString& text)> onChanged;
    std::function<void(const QString& text)> onSubmitted;
    std::function<void()> onTap;
    // A form with a field style of its own changes the boxed look here: it gets the kit's look for the
    // state (focus, error) and adjusts it in place.
    std::function<void(ElegantTextFieldLook& look, bool focused, bool hasError, const QWidget* context)> restyle;
};

// What the field draws in one state; a plain decision, the same for the painter and for tests.
struct ElegantTextFieldLook {
    TextStyle textStyle;                // with its colour
    QColor hintColor;
    std::optional<QColor> fill;         // none in inline mode
    QColor borderColor;                 // transparent when no line is drawn
    qreal borderWidth = 0;
    bool underline = false;             // inline: a bottom line instead of an outline
    QMargins padding;
    bool showsCounter = false;
    bool masked = false;
    int maxLines = 1;                   // 0: no limit
    int minLines = 1;
    qreal labelSize = 0;                // the resting label's size; the floated label is 3/4 of it
    QColor labelColor;                  // the label at rest
    QColor floatedLabelColor;           // the label floated into the border
    Qt::Alignment alignment = Qt::AlignLeft;   // of the text and the hint in a one-line field
};

class ElegantTextField : public QWidget {
    Q_OBJECT
public:
    explicit ElegantTextField(ElegantTextFieldParams params = {}, QWidget* parent = nullptr);
    ~ElegantTextField() override;

    const ElegantTextFieldParams& params() const { return params_; }
    void setParams(ElegantTextFieldParams params);

    // The controller in use: the caller's, or the field's own.
    TextEditingController* controller() const;
    QString text() const;

    // Form validation: runs the validator (boxed fields only), shows its answer as the error line and
    // returns it. A field without a validator, or an inline one, always passes.
    std::optional<QString> validate();
    void resetValidation();
    // Validates every field under `form`; true when none has an error.
    static bool validateAll(QWidget* form);

    // The look for the field's current state (focus, error, enabled).
    ElegantTextFieldLook look() const;
    static ElegantTextFieldLook lookFor(const ElegantTextFieldParams& params, bool focused, bool hasError,
                                        const QWidget* context);
    // The error line shown now: the validator's last answer, else `errorText` (boxed only).
    std::optional<QString> shownError() const;
    // The counter text ("3/20"); empty when none is shown.
    QString counterText() const;
    bool hasEditorFocus() const;
    bool isLabelFloating() const;
    // Where the label is drawn now (field coordinates); empty without a label.
    QRectF labelRect() const;
    // The editing widget (a QLineEdit for one line, a QPlainTextEdit otherwise).
    QWidget* editor() const;
    QRectF boxRect() const;

    // Counts characters as the user sees them (grapheme clusters).
    static int characterCount(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QFont labelFontAt(const ElegantTextFieldLook& look, qreal t);
    void rebuildEditor();
    void rebuildRow();
    void bindController();
    void bindFocusNode();
    void refresh();
    void syncEditorFromController();
    void acceptEdit(const TextEditingValue& edited);
    void submit();
    void adjustEditorHeight();
    int editorLines() const;

    ElegantTextFieldParams params_;
    TextEditingController* ownController_ = nullptr;
    QPointer<TextEditingController> boundController_;
    QPointer<FocusNode> boundFocusNode_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QStyle* editorStyle_ = nullptr;
    QWidget* box_;
    QHBoxLayout* row_;
    ThemedLabel* prefixLabel_;
    ThemedLabel* suffixLabel_;
    QWidget* sub_;
    ThemedLabel* subLine_;
    ThemedLabel* counter_;
    QPointer<QWidget> prefixIcon_;
    QPointer<QWidget> suffix_;
    AnimatedValue* float_;
    std::optional<QString> validationError_;
    bool syncing_ = false;
    bool autofocused_ = false;
};
