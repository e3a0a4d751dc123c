// The code-by-e-mail password reset, shown by the sign-in page in place of its form: ask for a one-time
// code for the account's e-mail, then type the code and a new password. The server work is AuthService's;
// the page words every answer itself and never signs the user in.
//
//     auto* page = new ForgotPasswordScreen([login] { login->backToLogin(); });
//
// `ForgotPasswordScreen(onBack)`: what the sign-in page shows after "Forgot password?" (the default of
// `LoginScreen::setForgotPasswordBuilder`). Phases `request` → `codeSent` → `resetDone`;
// `AuthService::requestPasswordReset` / `resetPassword` (trimmed e-mail and code, password as typed). Pure rules:
// `canSendCode`, `canReset`, `resetInputError`, `passwordInputError`, `requestFailure` (words + request-access
// prompt on 404), `resetFailureText`.
#pragma once

#include "services/auth/auth_outcome.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AuthLayout;
class PrimaryButton;
class RequestAccessPrompt;
class SignInErrorBox;
class SignInSecretField;
class SignInSuccessBox;
class SignInWideButton;
class ElegantTextField;

// The words a failed password request or reset turns into.
struct PasswordRequestFailure {
    QString text;
    bool offerAccessRequest = false;
};

class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    enum class Phase { request, codeSent, resetDone };

    static constexpr int kMinPasswordLength = 8;
    static constexpr int kMinCodeLength = 4;
    static constexpr const char* kNetworkText = "Couldn't reach us. Check your connection and try again.";
    static constexpr const char* kCrashText = "Something went wrong on our side. Please try again in a moment.";
    static constexpr const char* kResetDoneText =
        "Your password has been successfully reset! You can now log in with your new password.";

    explicit ForgotPasswordScreen(std::function<void()> onBack, QWidget* parent = nullptr);

    // ---- pure rules --------------------------------------------------------------------------------------
    // "Send OTP": trimmed e-mail not empty, contains "@", nothing running.
    static bool canSendCode(const QString& email, bool loading);
    // "Reset Password": trimmed code of at least 4, password of at least 8 (as typed), the confirmation
    // equal to it, nothing running.
    static bool canReset(const QString& code, const QString& password, const QString& confirmation, bool loading);
    // The first refusal of the reset inputs, in the order the page checks them; none when they pass.
    static std::optional<QString> resetInputError(const QString& code, const QString& password, const QString& confirmation);
    // The new password's refusal (empty, under 8, confirmation differs); none when it passes.
    static std::optional<QString> passwordInputError(const QString& password, const QString& confirmation);
    // A refused code request: the words and whether the request-access prompt goes under them.
    static PasswordRequestFailure requestFailure(const AuthOutcome& outcome);
    // A refused reset: the server's words when it sent any, else `fallback`.
    static QString resetFailureText(const AuthOutcome& outcome, const QString& fallback);

    // ---- operations --------------------------------------------------------------------------------------
    QCoro::Task<> sendCode();
    QCoro::Task<> resetPassword();
    void backToLogin();

    // ---- state -------------------------------------------------------------------------------------------
    Phase phase() const { return phase_; }
    bool isLoading() const { return loading_; }
    std::optional<QString> error() const { return error_; }
    bool offersAccessRequest() const { return offerAccessRequest_; }
    TextEditingController* emailController() const { return email_; }
    TextEditingController* codeController() const { return code_; }
    TextEditingController* passwordController() const { return password_; }
    TextEditingController* confirmationController() const { return confirmation_; }
    AuthLayout* layoutView() const { return layout_; }

signals:
    void stateChanged();

private:
    void refresh();

    std::function<void()> onBack_;
    TextEditingController* email_;
    TextEditingController* code_;
    TextEditingController* password_;
    TextEditingController* confirmation_;
    Phase phase_ = Phase::request;
    bool loading_ = false;
    std::optional<QString> error_;
    bool offerAccessRequest_ = false;

    AuthLayout* layout_ = nullptr;
    QWidget* requestSection_ = nullptr;
    QWidget* codeSection_ = nullptr;
    SignInSuccessBox* doneBox_ = nullptr;
    ElegantTextField* emailField_ = nullptr;
    SignInErrorBox* requestError_ = nullptr;
    RequestAccessPrompt* accessPrompt_ = nullptr;
    SignInWideButton* sendButton_ = nullptr;
    ElegantTextField* codeField_ = nullptr;
    SignInSecretField* passwordField_ = nullptr;
    SignInSecretField* confirmationField_ = nullptr;
    SignInErrorBox* resetError_ = nullptr;
    PrimaryButton* resetButton_ = nullptr;
};
