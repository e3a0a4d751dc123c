#include "pages/auth/forgot_password_page.h"

#include "pages/auth/auth_layout.h"
#include "pages/auth/sign_in_form_parts.h"
#include "services/auth/auth_service.h"
#include "toolkit/error_hooks.h"
#include "theme/app_icons.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr char16_t kForgotCodeGlyph = 0xE4A3;   // key-round

QWidget* forgotGap(int height)
{
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

} // namespace

// ---- pure rules -------------------------------------------------------------------------------------

bool ForgotPasswordScreen::canSendCode(const QString& email, bool loading)
{
    return !email.trimmed().isEmpty() && email.contains(QLatin1Char('@')) && !loading;
}

bool ForgotPasswordScreen::canReset(const QString& code, const QString& password, const QString& confirmation, bool loading)
{
    return code.trimmed().size() >= kMinCodeLength && password.size() >= kMinPasswordLength && confirmation == password && !loading;
}

std::optional<QString> ForgotPasswordScreen::passwordInputError(const QString& password, const QString& confirmation)
{
    if (password.isEmpty())
        return QStringLiteral("Please enter a new password");
    if (password.size() < kMinPasswordLength)
        return QStringLiteral("Password must be at least 8 characters");
    if (confirmation != password)
        return QStringLiteral("Passwords do not match");
    return std::nullopt;
}

std::optional<QString> ForgotPasswordScreen::resetInputError(const QString& code, const QString& password, const QString& confirmation)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("Please enter the OTP");
    return passwordInputError(password, confirmation);
}

PasswordRequestFailure ForgotPasswordScreen::requestFailure(const AuthOutcome& outcome)
{
    const int status = outcome.statusCode;
    PasswordRequestFailure failure;
    failure.offerAccessRequest = !outcome.networkError && status == 404;
    if (outcome.networkError)
        failure.text = QString::fromUtf8(kNetworkText);
    else if (status == 404)
        failure.text = QStringLiteral("We don't have an account for that email.");
    else if (status == 403)
        failure.text = outcome.message.value_or(QStringLiteral("This account is under review. Please contact support."));
    else if (status == 400)
        failure.text = outcome.message.value_or(QStringLiteral("That email address looks incomplete."));
    else if (status == 429)
        failure.text = QStringLiteral("Too many attempts. Please wait a few minutes and try again.");
    else if (status < 500)
        failure.text = QStringLiteral("Something went wrong. Please try again.");
    else
        failure.text = QStringLiteral("We couldn't send your code. That's a problem on our side, not yours. Please try again in a moment.");
    return failure;
}

QString ForgotPasswordScreen::resetFailureText(const AuthOutcome& outcome, const QString& fallback)
{
    if (outcome.networkError)
        return QString::fromUtf8(kNetworkText);
    return outcome.message.value_or(fallback);
}

// ---- page -------------------------------------------------------------------------------------------

ForgotPasswordScreen::ForgotPasswordScreen(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , onBack_(std::move(onBack))
    , email_(new TextEditingController({}, this))
    , code_(new TextEditingController({}, this))
    , password_(new TextEditingController({}, this))
    , confirmation_(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("ForgotPasswordScreen"));
    QPointer<ForgotPasswordScreen> self(this);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ForgotPasswordForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Phase 1: the e-mail and "Send OTP".
    requestSection_ = new QWidget(form);
    auto* request = new QVBoxLayout(requestSection_);
    request->setContentsMargins(0, 0, 0, 0);
    request->setSpacing(0);
    ElegantTextFieldParams emailParams = signInFieldParams(email_, QStringLiteral("Email"), AppIcons::kMail, this);
    emailParams.keyboardType = ElegantKeyboardType::emailAddress;
    emailField_ = new ElegantTextField(emailParams);
    emailField_->setObjectName(QStringLiteral("EmailField"));
    request->addWidget(emailField_);
    request->addSpacing(OrloSpacing::kLg);
    requestError_ = new SignInErrorBox;
    requestError_->setObjectName(QStringLiteral("RequestError"));
    request->addWidget(requestError_);
    accessPrompt_ = new RequestAccessPrompt;
    accessPrompt_->setContentsMargins(0, OrloSpacing::kMd, 0, 0);
    request->addWidget(accessPrompt_);
    request->addWidget(forgotGap(16));
    request->itemAt(request->count() - 1)->widget()->setObjectName(QStringLiteral("RequestErrorGap"));
    CleanButtonParams send;
    send.text = QStringLiteral("Send OTP");
    send.height = 48;
    send.variant = CleanButtonVariant::outline;
    sendButton_ = new SignInWideButton(send);
    sendButton_->button()->setObjectName(QStringLiteral("SendCodeButton"));
    request->addWidget(sendButton_);
    column->addWidget(requestSection_);

    // Phase 2: the code and the new password.
    codeSection_ = new QWidget(form);
    auto* codeColumn = new QVBoxLayout(codeSection_);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(0);
    auto* sent = new SignInSuccessBox(QStringLiteral("OTP sent! Please check your email inbox."));
    sent->setObjectName(QStringLiteral("CodeSentBox"));
    codeColumn->addWidget(sent);
    codeColumn->addSpacing(OrloSpacing::kXl);
    ElegantTextFieldParams codeParams = signInFieldParams(code_, QStringLiteral("Enter OTP"), kForgotCodeGlyph, this);
    codeParams.keyboardType = ElegantKeyboardType::number;
    codeField_ = new ElegantTextField(codeParams);
    codeField_->setObjectName(QStringLiteral("CodeField"));
    codeColumn->addWidget(codeField_);
    codeColumn->addSpacing(OrloSpacing::kLg);
    passwordField_ = new SignInSecretField(password_, QStringLiteral("New Password"));
    passwordField_->setObjectName(QStringLiteral("NewPasswordField"));
    codeColumn->addWidget(passwordField_);
    codeColumn->addSpacing(OrloSpacing::kLg);
    confirmationField_ = new SignInSecretField(confirmation_, QStringLiteral("Confirm Password"));
    confirmationField_->setObjectName(QStringLiteral("ConfirmPasswordField"));
    codeColumn->addWidget(confirmationField_);
    codeColumn->addSpacing(OrloSpacing::kLg);
    resetError_ = new SignInErrorBox;
    resetError_->setObjectName(QStringLiteral("ResetError"));
    codeColumn->addWidget(resetError_);
    codeColumn->addWidget(forgotGap(16));
    codeColumn->itemAt(codeColumn->count() - 1)->widget()->setObjectName(QStringLiteral("ResetErrorGap"));
    PrimaryButtonParams reset;
    reset.text = QStringLiteral("Reset Password");
    reset.height = 48;
    reset.borderRadius = OrloRadius::kSm;
    reset.width = std::numeric_limits<qreal>::infinity();
    resetButton_ = new PrimaryButton(reset);
    resetButton_->setObjectName(QStringLiteral("ResetPasswordButton"));
    codeColumn->addWidget(resetButton_);
    column->addWidget(codeSection_);

    // Phase 3: only the success box.
    doneBox_ = new SignInSuccessBox(QString::fromUtf8(kResetDoneText), form);
    doneBox_->setObjectName(QStringLiteral("ResetDoneBox"));
    column->addWidget(doneBox_);

    AuthLayoutParams params;
    params.title = QStringLiteral("Reset Password");
    params.subtitle = QStringLiteral("Enter your email address and we'll send you a link to reset your password");
    params.child = form;
    params.footer = signInCentered(signInBackToLoginButton([self] {
        if (self)
            self->backToLogin();
    }));
    layout_ = new AuthLayout(params, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(layout_);

    for (TextEditingController* controller : {email_, code_, password_, confirmation_})
        connect(controller, &TextEditingController::changed, this, &ForgotPasswordScreen::refresh);
    refresh();
}

void ForgotPasswordScreen::refresh()
{
    QPointer<ForgotPasswordScreen> self(this);
    requestSection_->setVisible(phase_ == Phase::request);
    codeSection_->setVisible(phase_ == Phase::codeSent);
    doneBox_->setVisible(phase_ == Phase::resetDone);

    const bool requestError = phase_ == Phase::request && error_.has_value();
    requestError_->setVisible(requestError);
    accessPrompt_->setVisible(requestError && offerAccessRequest_);
    requestSection_->findChild<QWidget*>(QStringLiteral("RequestErrorGap"))->setVisible(requestError);
    const bool resetError = phase_ == Phase::codeSent && error_.has_value();
    resetError_->setVisible(resetError);
    codeSection_->findChild<QWidget*>(QStringLiteral("ResetErrorGap"))->setVisible(resetError);
    if (error_) {
        requestError_->setMessage(*error_);
        resetError_->setMessage(*error_);
    }

    CleanButtonParams send = sendButton_->button()->params();
    send.loading = loading_ && phase_ == Phase::request;
    send.onPressed = canSendCode(email_->text(), loading_) ? std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->sendCode());
    }) : std::function<void()> {};
    sendButton_->setParams(send);

    PrimaryButtonParams reset = resetButton_->params();
    reset.onPressed = canReset(code_->text(), password_->text(), confirmation_->text(), loading_) ? std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->resetPassword());
    }) : std::function<void()> {};
    resetButton_->setParams(reset);
    setSignInPrimaryBusy(resetButton_, loading_ && phase_ == Phase::codeSent);
    emit stateChanged();
}

QCoro::Task<> ForgotPasswordScreen::sendCode()
{
    const QString email = email_->text().trimmed();
    if (email.isEmpty()) {
        error_ = QStringLiteral("Please enter your email address");
        refresh();
        co_return;
    }
    QPointer<ForgotPasswordScreen> self(this);
    loading_ = true;
    error_.reset();
    offerAccessRequest_ = false;
    refresh();
    auto call = settledAuthOutcome(AuthService::instance().requestPasswordReset(email));
    const std::optional<AuthOutcome> outcome = co_await std::move(call);
    if (!self)
        co_return;
    if (!outcome) {
        error_ = QString::fromUtf8(kCrashText);
        offerAccessRequest_ = false;
    } else if (outcome->success) {
        phase_ = Phase::codeSent;
        error_.reset();
        offerAccessRequest_ = false;
    } else {
        const PasswordRequestFailure failure = requestFailure(*outcome);
        error_ = failure.text;
        offerAccessRequest_ = failure.offerAccessRequest;
    }
    loading_ = false;
    refresh();
}

QCoro::Task<> ForgotPasswordScreen::resetPassword()
{
    if (const std::optional<QString> refusal = resetInputError(code_->text(), password_->text(), confirmation_->text())) {
        error_ = refusal;
        refresh();
        co_return;
    }
    QPointer<ForgotPasswordScreen> self(this);
    loading_ = true;
    error_.reset();
    refresh();
    auto call = settledAuthOutcome(AuthService::instance().resetPassword(email_->text().trimmed(), password_->text(), code_->text().trimmed()));
    const std::optional<AuthOutcome> outcome = co_await std::move(call);
    if (!self)
        co_return;
    if (!outcome) {
        error_ = QString::fromUtf8(kCrashText);
    } else if (outcome->success) {
        phase_ = Phase::resetDone;
        error_.reset();
    } else {
        error_ = resetFailureText(*outcome, QStringLiteral("That code did not work. Please request a new one."));
    }
    loading_ = false;
    refresh();
}

void ForgotPasswordScreen::backToLogin()
{
    if (onBack_)
        onBack_();
}
