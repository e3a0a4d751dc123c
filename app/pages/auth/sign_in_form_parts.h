// Pieces of the sign-in forms shared by the signed-out pages: the error box under a form and the look of
// their single-line fields.
//
// Shared pieces added to `sign_in_form_parts.h`: `SignInSuccessBox`, `signInBackToLoginButton`, `SignInSecretField`
// (eye toggle "Show"/"Hide"), `SignInWideButton`, `setSignInPrimaryBusy`, `signInCentered`,
// `installSignInBackKeys`.
#pragma once

#include "services/auth/auth_outcome.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QCoroTask>

#include <functional>
#include <optional>

#include <QWidget>

class ThemedLabel;

// The outcome of an authentication call, or none when the call threw (the forms then show their
// "something went wrong" text).
QCoro::Task<std::optional<AuthOutcome>> settledAuthOutcome(QCoro::Task<AuthOutcome> call);

// A red-tinted box (radius 8, 12 padding) with an alert icon and the wrapped message.
class SignInErrorBox : public QWidget {
    Q_OBJECT
public:

    explicit SignInErrorBox(const QString& message = {}, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
};

// The look of the sign-in fields over the kit's: an outline in the neutral border colour at half strength
// (1.25 wide in the focus colour when focused, 1 wide in red with an error), a 15-pixel label in the
// secondary text colour at 70 %, 16-pixel text, padding 16 by 14.
void signInFieldLook(ElegantTextFieldLook& look, bool focused, bool hasError, const QWidget* context);

// A sign-in field: filled, single line, a leading 20-pixel icon, a floating label, in the sign-in look.
// Secret fields have auto-correction and suggestions off; no field asks for autofill.
ElegantTextFieldParams signInFieldParams(TextEditingController* controller, const QString& label, char16_t icon,
                                         QWidget* context, bool secret = false);

class CleanButton;
class ElegantIconButton;
class PrimaryButton;
class TextActionButton;

// The success box of the password pages: the error box's shape on the tinted card surface with a
// hairline border, a check icon and the wrapped message.
class SignInSuccessBox : public QWidget {
    Q_OBJECT
public:
    explicit SignInSuccessBox(const QString& message = {}, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
};

// "Back to Login" under the card of the password and collect-email pages: an accent text button.
TextActionButton* signInBackToLoginButton(std::function<void()> onPressed, QWidget* parent = nullptr);

// `child` centred in a row of its own (the footer under the card).
QWidget* signInCentered(QWidget* child);

// A hidden-text field with the eye toggle at its end (tooltip "Show" while hidden, "Hide" while shown).
class SignInSecretField : public QWidget {
    Q_OBJECT
public:
    SignInSecretField(TextEditingController* controller, const QString& label, QWidget* parent = nullptr);

    ElegantTextField* field() const { return field_; }
    ElegantIconButton* toggle() const { return toggle_; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    void setFieldEnabled(bool enabled);

private:
    ElegantTextField* field_;
    ElegantIconButton* toggle_;
    bool hidden_ = true;
};

// Holds a CleanButton at the holder's full width.
class SignInWideButton : public QWidget {
    Q_OBJECT
public:
    explicit SignInWideButton(CleanButtonParams params, QWidget* parent = nullptr);
    CleanButton* button() const { return button_; }
    void setParams(CleanButtonParams params);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CleanButton* button_;
};

// A primary button's busy state: a small white spinner in place of its label.
void setSignInPrimaryBusy(PrimaryButton* button, bool busy, const QString& accessibleName = {});

// Calls `onBack` on the platform's back key (Alt+Left, the Back key) pressed inside `page`.
void installSignInBackKeys(QWidget* page, std::function<void()> onBack);
