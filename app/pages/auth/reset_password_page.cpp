#include "pages/auth/reset_password_page.h"

#include "pages/auth/auth_layout.h"
#include "pages/auth/forgot_password_page.h"
#include "pages/auth/sign_in_form_parts.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "services/auth/auth_service.h"
#include "toolkit/error_hooks.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QPointer>
#include <QVBoxLayout>

#include <limits>

ResetPasswordScreen::ResetPasswordScreen(QString email, QString token, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , email_(std::move(email))
    , token_(std::move(token))
    , onBack_(std::move(onBack))
    , password_(new TextEditingController({}, this))
    , confirmation_(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("ResetPasswordScreen"));
    QPointer<ResetPasswordScreen> self(this);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ResetPasswordForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    formSection_ = new QWidget(form);
    auto* fields = new QVBoxLayout(formSection_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(0);
    auto* emailLine = new ThemedLabel(QStringLiteral("Email: ") + email_,
        [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(500); }, AppTheme::txtSecondary);
    emailLine->setObjectName(QStringLiteral("ResetEmailLine"));
    emailLine->setWordWrap(true);
    emailLine->setTextFormat(Qt::PlainText);
    fields->addWidget(emailLine);
    fields->addSpacing(OrloSpacing::kXl);
    passwordField_ = new SignInSecretField(password_, QStringLiteral("New Password"));
    passwordField_->setObjectName(QStringLiteral("NewPasswordField"));
    fields->addWidget(passwordField_);
    fields->addSpacing(OrloSpacing::kLg);
    confirmationField_ = new SignInSecretField(confirmation_, QStringLiteral("Confirm Password"));
    confirmationField_->setObjectName(QStringLiteral("ConfirmPasswordField"));
    fields->addWidget(confirmationField_);
    fields->addSpacing(OrloSpacing::kLg);
    errorBox_ = new SignInErrorBox;
    fields->addWidget(errorBox_);
    errorGap_ = new QWidget;
    errorGap_->setFixedHeight(16);
    fields->addWidget(errorGap_);
    PrimaryButtonParams reset;
    reset.text = QStringLiteral("Reset Password");
    reset.height = 48;
    reset.borderRadius = OrloRadius::kSm;
    reset.width = std::numeric_limits<qreal>::infinity();
    reset.onPressed = [self] {
        if (self)
            ErrorHooks::guardDetached(self->resetPassword());
    };
    resetButton_ = new PrimaryButton(reset);
    resetButton_->setObjectName(QStringLiteral("ResetPasswordButton"));
    fields->addWidget(resetButton_);
    column->addWidget(formSection_);

    doneBox_ = new SignInSuccessBox(QString::fromUtf8(ForgotPasswordScreen::kResetDoneText), form);
    doneBox_->setObjectName(QStringLiteral("ResetDoneBox"));
    column->addWidget(doneBox_);

    AuthLayoutParams params;
    params.title = QStringLiteral("Set New Password");
    params.subtitle = QStringLiteral("Please enter your new password below");
    params.child = form;
    params.footer = signInCentered(signInBackToLoginButton([self] {
        if (self)
            self->handleBackRequest();
    }));
    layout_ = new AuthLayout(params, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(layout_);
    installSignInBackKeys(this, [self] {
        if (self)
            self->handleBackRequest();
    });
    refresh();
}

void ResetPasswordScreen::refresh()
{
    QPointer<ResetPasswordScreen> self(this);
    formSection_->setVisible(!resetDone_);
    doneBox_->setVisible(resetDone_);
    errorBox_->setVisible(error_.has_value());
    errorGap_->setVisible(error_.has_value());
    if (error_)
        errorBox_->setMessage(*error_);
    PrimaryButtonParams reset = resetButton_->params();
    reset.onPressed = loading_ ? std::function<void()> {} : std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->resetPassword());
    });
    resetButton_->setParams(reset);
    setSignInPrimaryBusy(resetButton_, loading_);
    emit stateChanged();
}

QCoro::Task<> ResetPasswordScreen::resetPassword()
{
    if (loading_)
        co_return;
    if (const std::optional<QString> refusal = ForgotPasswordScreen::passwordInputError(password_->text(), confirmation_->text())) {
        error_ = refusal;
        refresh();
        co_return;
    }
    QPointer<ResetPasswordScreen> self(this);
    loading_ = true;
    error_.reset();
    refresh();
    auto call = settledAuthOutcome(AuthService::instance().resetPassword(email_, password_->text(), token_));
    const std::optional<AuthOutcome> outcome = co_await std::move(call);
    if (!self)
        co_return;
    if (!outcome) {
        error_ = QString::fromUtf8(ForgotPasswordScreen::kCrashText);
    } else if (outcome->success) {
        resetDone_ = true;
        error_.reset();
    } else {
        error_ = ForgotPasswordScreen::resetFailureText(*outcome, QStringLiteral("That reset link did not work. Please request a new one."));
    }
    loading_ = false;
    refresh();
}

void ResetPasswordScreen::handleBackRequest()
{
    if (onBack_)
        onBack_();
}
