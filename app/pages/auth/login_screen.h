// The sign-in page at "/login": e-mail and password, quick sign-in with the operating system's user
// verification (a sign-in saved on this device), and the X, Google and Microsoft buttons, which sign in
// through the user's browser while a card tells the user to finish there. Every way in ends the same:
// read the session, mark the user signed in, and hand the landing to PostAuthNavigation.
//
// The server work is AuthService's; the page collects input, shows progress and words failures itself.
//
// `LoginScreen` is the page at "/login": e-mail and password, quick sign-in (shown only with a saved display name
// and the verification's label), and the X, Google and Microsoft buttons (`login_screen_providers.cpp`), which run
// `AuthService::signInWithProvider` with the browser-wait card (`LoopbackCardState`: waiting card or pill,
// timed-out card). Every way in ends in the same completion: three session reads 500 ms apart, `completingSignIn`
// and `isAuthenticated` on, then `PostAuthNavigation::handlePostAuth`; without a session `LoginScreen::homeRoute`
// (a fresh read, else "/login") decides. Failures are worded on the page (`emailSignInErrorText` is the pure rule).
// Seams: `setForgotPasswordBuilder` (the forgot-password page; a stand-in with "Back to Login" until it exists) and
// `setHomeRouteReader`.
#pragma once

#include "models/session/session_context.h"
#include "services/biometric_lock_service.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AuthLayout;
class CleanButton;
class ElegantIconButton;
class ElegantTextField;
class PrimaryButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class SignInErrorBox;
class LoginSocialButton;

// The browser-wait card: nothing, waiting for the browser, or the wait ran out.
enum class LoopbackCardState { hidden, waiting, timedOut };

// One provider button of the row under the card.
struct LoginProvider {
    QString key;           // handed to AuthService::signInWithProvider
    QString name;          // object name of its button
    QString tooltip;
    QString mark;          // asset path
    int markHeight = 22;
    QString falseResultText;
    QString failureText;
};

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSessionAttempts = 3;
    static constexpr int kSessionRetryMs = 500;
    static constexpr const char* kXSignOutAddress = "https://x.com/logout";

    explicit LoginScreen(QWidget* parent = nullptr);
    ~LoginScreen() override;

    // ---- pure rules --------------------------------------------------------------------------------------
    // "Sign in with Email" is enabled: trimmed e-mail not empty, e-mail contains "@", password at least 6
    // characters, no sign-in running.
    static bool canSubmitEmail(const QString& email, const QString& password, bool loading);
    // "Continue as <first word of the name> · <label>".
    static QString quickSignInText(const QString& displayName, const QString& label);
    // The error box text for a failed e-mail sign-in; none when the HTTP client tells the user itself.
    static std::optional<QString> emailSignInErrorText(std::exception_ptr failure);
    // X, Google, Microsoft.
    static const QList<LoginProvider>& providers();

    // ---- operations (also run by the controls) -------------------------------------------------------
    QCoro::Task<> handleEmailSignIn();
    QCoro::Task<> handleQuickSignIn();
    QCoro::Task<> handleXSignIn();
    QCoro::Task<> handleGoogleSignIn();
    QCoro::Task<> handleMicrosoftSignIn();
    void navigateToForgotPassword();
    void backToLogin();
    void openPrivacyPolicy();
    void cancelLoopbackWait();
    void dismissLoopbackTimeoutCard();
    void setLoopbackCardExpanded(bool expanded);

    // ---- state -------------------------------------------------------------------------------------------
    bool isLoading() const { return loading_; }
    bool isQuickSignInBusy() const { return quickSignInBusy_; }
    std::optional<QString> error() const { return error_; }
    bool isShowingForgotPassword() const { return showingForgotPassword_; }
    bool isPasswordHidden() const { return hidePassword_; }
    bool isAccountSwitchPromptOpen() const { return accountSwitchPromptOpen_; }
    LoopbackCardState loopbackCardState() const { return loopbackCard_; }
    bool isLoopbackCardExpanded() const { return loopbackCardExpanded_; }
    std::optional<QString> quickSignInName() const { return quickSignInName_; }
    std::optional<QString> quickSignInLabel() const { return quickSignInLabel_; }
    // The quick sign-in check of the first build has finished.
    bool quickSignInChecked() const { return quickSignInChecked_; }
    TextEditingController* emailController() const { return email_; }
    TextEditingController* passwordController() const { return password_; }
    AuthLayout* layoutView() const { return layout_; }

    // ---- seams -------------------------------------------------------------------------------------------
    // The page shown in place of the form after "Forgot password?" (ForgotPasswordScreen unless set); it
    // gets the way back.
    using ForgotPasswordBuilder = std::function<QWidget*(std::function<void()> back)>;
    static void setForgotPasswordBuilder(ForgotPasswordBuilder builder);
    // Where a signed-in user goes when the session could not be read after signing in: the home of a
    // fresh session read, "/login" when there is none.
    using HomeRouteReader = std::function<QCoro::Task<QString>(QPointer<QWidget> context)>;
    static void setHomeRouteReader(HomeRouteReader reader);
    static QCoro::Task<QString> homeRoute(QPointer<QWidget> context);
    // Default seams back (tests).
    static void resetForTest();

signals:
    // Any part of the page's state changed.
    void stateChanged();

private:
    QWidget* buildForm();
    QWidget* buildFooter();
    void rebuildLoopbackSurface();
    void refresh();
    void setError(std::optional<QString> error);
    void setLoading(bool loading);
    QCoro::Task<> loadQuickSignIn();
    QCoro::Task<> handleProviderSignIn(int index);
    QCoro::Task<> promptXAccountSwitch();
    static QCoro::Task<> switchXAccountWindows(QPointer<LoginScreen> self);
    void showAccountNotFoundDialog();
    enum class ProviderFailure { none, notProvisioned, loopbackCanceled, userCanceled, other };
    std::function<void(bool)> waitingEndedHandler();
    std::function<void(std::function<void()>)> waitingStartedHandler();
    void onLoopbackWaitingStarted(std::function<void()> cancel);
    void onLoopbackWaitingEnded(bool timedOut);
    static QCoro::Task<std::optional<SessionContext>> fetchSessionContextWithRetry();
    static QCoro::Task<> completeSignIn(QPointer<LoginScreen> self);

    // State, as the page keeps it.
    TextEditingController* email_;
    TextEditingController* password_;
    bool hidePassword_ = true;
    bool showingForgotPassword_ = false;
    bool loading_ = false;
    std::optional<QString> error_;
    bool accountSwitchPromptOpen_ = false;
    std::shared_ptr<BiometricLockService> lockService_;
    std::optional<QString> quickSignInName_;
    std::optional<QString> quickSignInLabel_;
    bool quickSignInBusy_ = false;
    bool quickSignInChecked_ = false;
    LoopbackCardState loopbackCard_ = LoopbackCardState::hidden;
    bool loopbackCardExpanded_ = false;
    std::function<void()> cancelLoopbackWait_;
    int loopbackBuilt_ = -1;

    // Views.
    QStackedLayout* stack_ = nullptr;
    AuthLayout* layout_ = nullptr;
    QPointer<QWidget> forgotPage_;
    PrimaryButton* quickButton_ = nullptr;
    QWidget* loopbackSurface_ = nullptr;
    QVBoxLayout* loopbackLayout_ = nullptr;
    ElegantTextField* emailField_ = nullptr;
    ElegantTextField* passwordField_ = nullptr;
    ElegantIconButton* obscureToggle_ = nullptr;
    SignInErrorBox* errorBox_ = nullptr;
    QWidget* errorGap_ = nullptr;
    CleanButton* emailButton_ = nullptr;
    QList<LoginSocialButton*> socialButtons_;
};
