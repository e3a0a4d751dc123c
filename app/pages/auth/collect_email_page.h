// "/collect-email?state=...": a provider sign-in that came back as a temporary account without an e-mail
// is completed here. The user gives an e-mail address, the service mails a code to it, and an accepted
// code turns the account into a full one and signs the user in; the page then reads the session, marks
// the user signed in and hands the landing to PostAuthNavigation.
//
// `CollectEmailPage(state)` at "/collect-email": `sendOTP` → `initiateEmailVerification`, `verifyOTP` →
// `verifyOTPAndCreateAccount`, then `completeSignIn` (session read, `completingSignIn`/`isAuthenticated`,
// `PostAuthNavigation::handlePostAuth`; without a session the user stays signed in and the button reads
// "Continue"). `emailError`, `sendFailure` are the pure rules.
#pragma once

#include "services/auth/auth_outcome.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class AuthLayout;
class ElegantTextField;
class PrimaryButton;
class RequestAccessPrompt;
class SignInErrorBox;
class TextActionButton;

class CollectEmailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static constexpr const char* kWorkspaceText =
        "You're signed in, but I couldn't load your workspace just yet. Check your connection and tap Continue.";
    static constexpr const char* kAccessPromptText =
        "Already have an account? Head back and sign in again. Sign-in sessions expire after 15 minutes.";

    explicit CollectEmailPage(QString state, QWidget* parent = nullptr);

    // ---- pure rules --------------------------------------------------------------------------------------
    // The e-mail field's refusal: empty, or not of the form name@label.label...tld (tld of 2 to 4).
    static std::optional<QString> emailError(const QString& email);
    // A refused code request: the words and whether the request-access prompt goes under them (400).
    static std::pair<QString, bool> sendFailure(const AuthOutcome& outcome);

    // ---- operations --------------------------------------------------------------------------------------
    QCoro::Task<> sendOTP();
    QCoro::Task<> verifyOTP();
    QCoro::Task<> completeSignIn();
    void changeEmail();
    void backToLogin();

    // ---- state -------------------------------------------------------------------------------------------
    QString state() const { return state_; }
    bool isCodeSent() const { return codeSent_; }
    bool isLoading() const { return loading_; }
    bool isContinueMode() const { return continueMode_; }
    std::optional<QString> error() const { return error_; }
    std::optional<QString> verificationKey() const { return verificationKey_; }
    bool offersAccessRequest() const { return offerAccessRequest_; }
    TextEditingController* emailController() const { return email_; }
    TextEditingController* codeController() const { return code_; }
    ElegantTextField* emailField() const { return emailField_; }
    ElegantTextField* codeField() const { return codeField_; }
    AuthLayout* layoutView() const { return layout_; }

signals:
    void stateChanged();

private:
    void refresh();

    const QString state_;
    TextEditingController* email_;
    TextEditingController* code_;
    bool loading_ = false;
    std::optional<QString> error_;
    bool codeSent_ = false;
    std::optional<QString> verificationKey_;
    bool offerAccessRequest_ = false;
    bool continueMode_ = false;

    AuthLayout* layout_ = nullptr;
    QWidget* emailStep_ = nullptr;
    QWidget* codeStep_ = nullptr;
    ElegantTextField* emailField_ = nullptr;
    SignInErrorBox* emailError_ = nullptr;
    QWidget* emailErrorGap_ = nullptr;
    RequestAccessPrompt* accessPrompt_ = nullptr;
    PrimaryButton* sendButton_ = nullptr;
    ElegantTextField* codeField_ = nullptr;
    SignInErrorBox* codeError_ = nullptr;
    QWidget* codeErrorGap_ = nullptr;
    PrimaryButton* verifyButton_ = nullptr;
    TextActionButton* changeButton_ = nullptr;
    TextActionButton* backButton_ = nullptr;
};
