#include "pages/auth/collect_email_page.h"

#include "config/product_web_site.h"
#include "pages/auth/auth_layout.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "pages/auth/sign_in_form_parts.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/context_utils.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr char16_t kCollectLockGlyph = 0xE10B;   // lock

QWidget* collectGap(int height, const char* name)
{
    auto* gap = new QWidget;
    gap->setObjectName(QString::fromLatin1(name));
    gap->setFixedHeight(height);
    return gap;
}

PrimaryButton* collectMainButton(const QString& text, const char* name)
{
    PrimaryButtonParams params;
    params.text = text;
    params.height = 48;
    params.borderRadius = OrloRadius::kSm;
    constexpr int kButtonPaddingV = 14;
    params.padding = QMargins(OrloSpacing::kXxl, kButtonPaddingV, OrloSpacing::kXxl, kButtonPaddingV);
    params.width = std::numeric_limits<qreal>::infinity();
    auto* button = new PrimaryButton(params);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Keeps at most `limit` characters of what is typed, without a counter under the field.
TextInputFormatter collectLengthLimit(int limit)
{
    return [limit](const TextEditingValue& oldValue, const TextEditingValue& newValue) {
        return newValue.text.size() > limit ? oldValue : newValue;
    };
}

} // namespace

// ---- pure rules -------------------------------------------------------------------------------------

std::optional<QString> CollectEmailPage::emailError(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.\\-]+@([A-Za-z0-9_\\-]+\\.)+[A-Za-z0-9_\\-]{2,4}$"));
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter your email address");
    if (!pattern.match(trimmed).hasMatch())
        return QStringLiteral("Please enter a valid email address");
    return std::nullopt;
}

std::pair<QString, bool> CollectEmailPage::sendFailure(const AuthOutcome& outcome)
{
    const int status = outcome.statusCode;
    if (outcome.networkError)
        return {QStringLiteral("Couldn't reach us. Check your connection and try again."), false};
    if (status == 400)
        return {QStringLiteral("We don't have an account for this email yet. Sign up at ") + ProductWebSite::hostName()
                    + QStringLiteral(", then sign in here."),
                true};
    if (status == 403)
        return {outcome.message.value_or(QStringLiteral("This account is under review. Please contact support.")), false};
    if (status == 429)
        return {QStringLiteral("Too many attempts. Please wait a few minutes and try again."), false};
    if (status < 500)
        return {QStringLiteral("Something went wrong. Please try again."), false};
    return {QStringLiteral("We couldn't send your code. That's a problem on our side, not yours. Please try again in a moment."), false};
}

// ---- page -------------------------------------------------------------------------------------------

CollectEmailPage::CollectEmailPage(QString state, QWidget* parent)
    : QWidget(parent)
    , state_(std::move(state))
    , email_(new TextEditingController({}, this))
    , code_(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("CollectEmailPage"));
    QPointer<CollectEmailPage> self(this);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("CollectEmailForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The e-mail step.
    emailStep_ = new QWidget(form);
    auto* emailColumn = new QVBoxLayout(emailStep_);
    emailColumn->setContentsMargins(0, 0, 0, 0);
    emailColumn->setSpacing(0);
    ElegantTextFieldParams emailParams = signInFieldParams(email_, QStringLiteral("Email Address"), AppIcons::kMail, this);
    emailParams.hint = QStringLiteral("Enter your email address");
    emailParams.keyboardType = ElegantKeyboardType::emailAddress;
    emailParams.textInputAction = ElegantInputAction::done;
    emailParams.validator = [](const QString& text) { return emailError(text); };
    emailParams.onSubmitted = [self](const QString&) {
        if (self)
            ErrorHooks::guardDetached(self->sendOTP());
    };
    emailField_ = new ElegantTextField(emailParams);
    emailField_->setObjectName(QStringLiteral("EmailField"));
    emailColumn->addWidget(emailField_);
    emailColumn->addSpacing(OrloSpacing::kLg);
    emailError_ = new SignInErrorBox;
    emailError_->setObjectName(QStringLiteral("EmailStepError"));
    emailColumn->addWidget(emailError_);
    emailErrorGap_ = collectGap(16, "EmailStepErrorGap");
    emailColumn->addWidget(emailErrorGap_);
    accessPrompt_ = new RequestAccessPrompt(QString::fromUtf8(kAccessPromptText));
    accessPrompt_->setContentsMargins(0, 0, 0, OrloSpacing::kLg);
    emailColumn->addWidget(accessPrompt_);
    sendButton_ = collectMainButton(QStringLiteral("Send Verification Code"), "SendCodeButton");
    emailColumn->addWidget(sendButton_);
    column->addWidget(emailStep_);

    // The code step.
    codeStep_ = new QWidget(form);
    auto* codeColumn = new QVBoxLayout(codeStep_);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(0);
    ElegantTextFieldParams codeParams = signInFieldParams(code_, QStringLiteral("Verification Code"), kCollectLockGlyph, this);
    codeParams.hint = QStringLiteral("000000");
    codeParams.keyboardType = ElegantKeyboardType::number;
    codeParams.textInputAction = ElegantInputAction::done;
    codeParams.inputFormatters = {collectLengthLimit(kCodeLength)};
    // The code reads as one centred group: 20 pt, weight 600, letters 8 apart.
    codeParams.restyle = [](ElegantTextFieldLook& look, bool focused, bool hasError, const QWidget* context) {
        signInFieldLook(look, focused, hasError, context);
        look.textStyle = look.textStyle.withSize(20).withWeight(600).withLetterSpacing(8);
        look.alignment = Qt::AlignHCenter;
    };
    codeParams.onSubmitted = [self](const QString&) {
        if (self)
            ErrorHooks::guardDetached(self->verifyOTP());
    };
    codeField_ = new ElegantTextField(codeParams);
    codeField_->setObjectName(QStringLiteral("CodeField"));
    if (auto* line = qobject_cast<QLineEdit*>(codeField_->editor()))
        line->setMaxLength(kCodeLength);
    codeColumn->addWidget(codeField_);
    codeColumn->addSpacing(OrloSpacing::kLg);
    codeError_ = new SignInErrorBox;
    codeError_->setObjectName(QStringLiteral("CodeStepError"));
    codeColumn->addWidget(codeError_);
    codeErrorGap_ = collectGap(16, "CodeStepErrorGap");
    codeColumn->addWidget(codeErrorGap_);
    verifyButton_ = collectMainButton(QStringLiteral("Verify Code"), "VerifyCodeButton");
    codeColumn->addWidget(verifyButton_);
    codeColumn->addSpacing(OrloSpacing::kMd);
    auto* changeRow = new QHBoxLayout;
    changeRow->addStretch(1);
    changeButton_ = new TextActionButton;
    changeButton_->setObjectName(QStringLiteral("ChangeEmailButton"));
    changeButton_->setChild(new ThemedLabel(QStringLiteral("Change Email or Resend Code"),
        [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(500); }, [](const QWidget*) {
            QColor color = AppTheme::accent();
            color.setAlphaF(0.85);
            return color;
        }));
    changeRow->addWidget(changeButton_);
    changeRow->addStretch(1);
    codeColumn->addLayout(changeRow);
    column->addWidget(codeStep_);

    AuthLayoutParams params;
    params.title = QStringLiteral("Complete Your Sign-In");
    params.subtitle = QStringLiteral("Please provide your email address to complete the sign-in process.");
    params.child = form;
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch(1);
    backButton_ = signInBackToLoginButton({});
    footerRow->addWidget(backButton_);
    footerRow->addStretch(1);
    params.footer = footer;
    layout_ = new AuthLayout(params, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(layout_);
    refresh();
}

void CollectEmailPage::refresh()
{
    QPointer<CollectEmailPage> self(this);
    emailStep_->setVisible(!codeSent_);
    codeStep_->setVisible(codeSent_);
    layout_->setTitle(codeSent_ ? QStringLiteral("Verify Your Email") : QStringLiteral("Complete Your Sign-In"));
    layout_->setSubtitle(codeSent_ ? QStringLiteral("Enter the verification code sent to ") + email_->text().trimmed()
                                   : QStringLiteral("Please provide your email address to complete the sign-in process."));

    const bool shown = error_.has_value();
    emailError_->setVisible(shown && !codeSent_);
    emailErrorGap_->setVisible(shown && !codeSent_);
    emailErrorGap_->setFixedHeight(offerAccessRequest_ ? 12 : 16);
    accessPrompt_->setVisible(offerAccessRequest_ && !codeSent_);
    codeError_->setVisible(shown && codeSent_);
    codeErrorGap_->setVisible(shown && codeSent_);
    if (error_) {
        emailError_->setMessage(*error_);
        codeError_->setMessage(*error_);
    }

    for (ElegantTextField* field : {emailField_, codeField_}) {
        ElegantTextFieldParams params = field->params();
        if (params.enabled != !loading_) {
            params.enabled = !loading_;
            field->setParams(params);
        }
    }

    auto run = [self](QCoro::Task<> (CollectEmailPage::*operation)()) {
        return std::function<void()>([self, operation] {
            if (self)
                ErrorHooks::guardDetached((self.data()->*operation)());
        });
    };
    PrimaryButtonParams send = sendButton_->params();
    send.onPressed = loading_ ? std::function<void()> {} : run(&CollectEmailPage::sendOTP);
    sendButton_->setParams(send);
    setSignInPrimaryBusy(sendButton_, loading_ && !codeSent_);

    PrimaryButtonParams verify = verifyButton_->params();
    verify.text = continueMode_ ? QStringLiteral("Continue") : QStringLiteral("Verify Code");
    verify.onPressed = loading_ ? std::function<void()> {}
                                : run(continueMode_ ? &CollectEmailPage::completeSignIn : &CollectEmailPage::verifyOTP);
    verifyButton_->setParams(verify);
    setSignInPrimaryBusy(verifyButton_, loading_ && codeSent_);

    TextActionButtonParams change = changeButton_->params();
    change.onPressed = loading_ ? std::function<void()> {} : std::function<void()>([self] {
        if (self)
            self->changeEmail();
    });
    changeButton_->setParams(change);
    TextActionButtonParams back = backButton_->params();
    back.onPressed = loading_ ? std::function<void()> {} : std::function<void()>([self] {
        if (self)
            self->backToLogin();
    });
    backButton_->setParams(back);
    emit stateChanged();
}

QCoro::Task<> CollectEmailPage::sendOTP()
{
    if (emailField_->validate())
        co_return;
    QPointer<CollectEmailPage> self(this);
    loading_ = true;
    error_.reset();
    offerAccessRequest_ = false;
    refresh();
    const QString email = email_->text().trimmed();
    try {
        const AuthOutcome outcome = co_await AuthService::instance().initiateEmailVerification(email, state_);
        if (!self)
            co_return;
        if (outcome.success) {
            codeSent_ = true;
            const QJsonValue key = outcome.data ? outcome.data->value(QLatin1String("verificationKey")) : QJsonValue();
            verificationKey_ = key.isString() ? std::optional<QString>(key.toString()) : std::nullopt;
            error_.reset();
            offerAccessRequest_ = false;
        } else {
            const auto [text, offer] = sendFailure(outcome);
            error_ = text;
            offerAccessRequest_ = offer;
        }
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Error sending OTP: ") + exceptionText(std::current_exception());
        if (self) {
            self->error_ = QStringLiteral("Something went wrong on our side. Please try again in a moment.");
            self->offerAccessRequest_ = false;
        }
    }
    if (self) {
        self->loading_ = false;
        self->refresh();
    }
}

QCoro::Task<> CollectEmailPage::verifyOTP()
{
    const QString code = code_->text().trimmed();
    if (code.isEmpty()) {
        error_ = QStringLiteral("Please enter the verification code");
        refresh();
        co_return;
    }
    if (!verificationKey_) {
        error_ = QStringLiteral("Verification session expired. Please try again.");
        refresh();
        co_return;
    }
    QPointer<CollectEmailPage> self(this);
    loading_ = true;
    error_.reset();
    refresh();
    try {
        const bool accepted = co_await AuthService::instance().verifyOTPAndCreateAccount(code, state_, *verificationKey_);
        if (self && !accepted)
            self->error_ = QStringLiteral("Invalid verification code. Please try again.");
        if (self && accepted)
            co_await self->completeSignIn();
    } catch (...) {
        if (self)
            self->error_ = QStringLiteral("Verification failed. Please try again.");
        qCDebug(lcAuth).noquote() << QStringLiteral("Error verifying OTP: ") + exceptionText(std::current_exception());
    }
    if (self) {
        self->loading_ = false;
        self->refresh();
    }
}

QCoro::Task<> CollectEmailPage::completeSignIn()
{
    QPointer<CollectEmailPage> self(this);
    loading_ = true;
    error_.reset();
    refresh();
    AuthState& auth = AuthState::instance();
    try {
        const std::optional<SessionContext> session = co_await AuthService::instance().fetchSessionContextWithRetry();
        auth.setCompletingSignIn(true);
        auth.setAuthenticated(true);
        if (!session || !self) {
            auth.setCompletingSignIn(false);
            qCDebug(lcAuth).noquote() << QStringLiteral("[CollectEmailPage] Session context unavailable, holding for retry");
            if (self) {
                self->continueMode_ = true;
                self->error_ = QString::fromUtf8(kWorkspaceText);
            }
        } else {
            co_await PostAuthNavigation::handlePostAuth(QPointer<QWidget>(self.data()), *session);
            auth.setCompletingSignIn(false);
        }
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Error fetching session context: ") + exceptionText(std::current_exception());
        auth.setCompletingSignIn(false);
        auth.setAuthenticated(true);
        if (self) {
            self->continueMode_ = true;
            self->error_ = QString::fromUtf8(kWorkspaceText);
        }
    }
    if (self) {
        self->loading_ = false;
        self->refresh();
    }
}

void CollectEmailPage::changeEmail()
{
    codeSent_ = false;
    code_->setText({});
    error_.reset();
    refresh();
}

void CollectEmailPage::backToLogin()
{
    ErrorHooks::guardDetached(ContextUtils::safeNavigate(QPointer<QWidget>(this), QStringLiteral("/login")));
}
