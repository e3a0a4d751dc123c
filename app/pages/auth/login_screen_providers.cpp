// The provider half of the sign-in page: the X, Google and Microsoft sign-ins through the browser, the
// card that tells the user to finish there, the prompt that offers another X account, and the dialog
// for an account that does not exist yet.
#include "pages/auth/login_screen.h"

#include "config/product_web_site.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/auth/browser_sign_in.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/context_utils.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"

#include <QDebug>

namespace {

} // namespace

QCoro::Task<> LoginScreen::handleXSignIn()
{
    co_await handleProviderSignIn(0);
}

QCoro::Task<> LoginScreen::handleGoogleSignIn()
{
    co_await handleProviderSignIn(1);
}

QCoro::Task<> LoginScreen::handleMicrosoftSignIn()
{
    co_await handleProviderSignIn(2);
}

QCoro::Task<> LoginScreen::handleProviderSignIn(int index)
{
    const LoginProvider provider = providers().at(index);
    const bool isX = provider.key == QLatin1String("twitter");
    QPointer<LoginScreen> self(this);
    if (isX) {
        const bool proceed = co_await XLinkHijackGuard::guardOrProceed(this, provider.key);
        if (!proceed)
            co_return;
    }
    if (!self)
        co_return;
    loading_ = true;
    error_.reset();
    refresh();

    ProviderFailure failure = ProviderFailure::none;
    try {
        const ProviderSignInResult result =
            co_await AuthService::instance().signInWithProvider(provider.key, waitingEndedHandler(), waitingStartedHandler());
        const std::optional<QString> temporary = AuthService::instance().temporaryUserState;
        if (result.end == ProviderSignInEnd::notProvisioned) {
            failure = ProviderFailure::notProvisioned;
        } else if (result.end == ProviderSignInEnd::waitCancelled) {
            failure = ProviderFailure::loopbackCanceled;
        } else if (result.end == ProviderSignInEnd::declined) {
            failure = isX ? ProviderFailure::userCanceled : ProviderFailure::other;
        } else if (!result.succeeded()) {
            if (self)
                self->error_ = provider.falseResultText;
        } else if (temporary) {
            if (isX)
                qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Temporary user detected, navigating to collect-email");
            co_await ContextUtils::safeNavigate(self.data(), QStringLiteral("/collect-email?state=")
                    + url::queryComponent(*temporary, QueryEncoding::Plain) + QStringLiteral("&isTemporary=true"));
        } else {
            if (isX)
                qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] OAuth successful, fetching session context");
            co_await completeSignIn(self);
        }
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] ") + provider.key + QStringLiteral(" sign in failed: ")
                            + exceptionText(std::current_exception());
        failure = ProviderFailure::other;
    }
    if (failure != ProviderFailure::none) {
        AuthState::instance().setCompletingSignIn(false);
        switch (failure) {
        case ProviderFailure::notProvisioned:
            if (self)
                self->showAccountNotFoundDialog();
            break;
        case ProviderFailure::loopbackCanceled:
        case ProviderFailure::none:
            break;
        case ProviderFailure::userCanceled:
            if (self)
                co_await self->promptXAccountSwitch();
            break;
        case ProviderFailure::other:
            if (self)
                self->error_ = provider.failureText;
            break;
        }
    }
    if (self) {
        self->loading_ = false;
        self->refresh();
    }
}

std::function<void(bool)> LoginScreen::waitingEndedHandler()
{
    QPointer<LoginScreen> self(this);
    return [self](bool timedOut) {
        if (self)
            self->onLoopbackWaitingEnded(timedOut);
    };
}

std::function<void(std::function<void()>)> LoginScreen::waitingStartedHandler()
{
    QPointer<LoginScreen> self(this);
    return [self](std::function<void()> cancel) {
        if (self)
            self->onLoopbackWaitingStarted(std::move(cancel));
    };
}

void LoginScreen::showAccountNotFoundDialog()
{
    const QString message = QStringLiteral("There is no Quenby account for this email yet.\n\nSign up at ") + ProductWebSite::hostName()
        + QStringLiteral(", then sign in here.");
    ErrorHooks::guardDetached(showElegantInfoDialog(message, this, QStringLiteral("No account yet")));
}

QCoro::Task<> LoginScreen::promptXAccountSwitch()
{
    if (accountSwitchPromptOpen_)
        co_return;
    QPointer<LoginScreen> self(this);
    accountSwitchPromptOpen_ = true;
    emit stateChanged();
    std::exception_ptr failure;
    try {
        ElegantConfirmOptions options;
        options.body = QStringLiteral("If X showed the wrong account, switch accounts and try again.");
        options.cancelLabel = QStringLiteral("Not now");
        const std::optional<bool> answer = co_await showElegantConfirm(QStringLiteral("Switch account"), this, QStringLiteral("Sign-in stopped"), options);
        if (answer.value_or(false)) {
            if (self) {
                if (DesktopAuthTransport::lastDesktopMode() == DesktopAuthTransportMode::webviewLanding)
                    co_await switchXAccountWindows(self);
                else
                    UrlLauncher::open(QUrl(QString::fromLatin1(kXSignOutAddress)));
            }
        } else if (self) {
            self->error_ = QStringLiteral("X sign-in failed.");
            self->refresh();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->accountSwitchPromptOpen_ = false;
        emit self->stateChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> LoginScreen::switchXAccountWindows(QPointer<LoginScreen> self)
{
    co_await WindowsAuthWebviewReset::clear();
    if (!self)
        co_return;
    showInfo(self.data(), QStringLiteral("Switching X account"), QStringLiteral("Opening X sign-in so you can pick a different account."));
    co_await self->handleXSignIn();
}

// ---- browser-wait card --------------------------------------------------------------------------------

void LoginScreen::onLoopbackWaitingStarted(std::function<void()> cancel)
{
    loopbackCard_ = LoopbackCardState::waiting;
    loopbackCardExpanded_ = true;
    cancelLoopbackWait_ = std::move(cancel);
    refresh();
}

void LoginScreen::onLoopbackWaitingEnded(bool timedOut)
{
    loopbackCard_ = timedOut ? LoopbackCardState::timedOut : LoopbackCardState::hidden;
    loopbackCardExpanded_ = timedOut;
    cancelLoopbackWait_ = {};
    refresh();
}

void LoginScreen::cancelLoopbackWait()
{
    if (loopbackCard_ != LoopbackCardState::waiting)
        return;
    QPointer<LoginScreen> self(this);
    const std::function<void()> cancel = std::exchange(cancelLoopbackWait_, {});
    if (cancel)
        cancel();
    if (!self)
        return;
    loopbackCard_ = LoopbackCardState::hidden;
    loopbackCardExpanded_ = false;
    refresh();
}

void LoginScreen::dismissLoopbackTimeoutCard()
{
    if (loopbackCard_ != LoopbackCardState::timedOut)
        return;
    loopbackCard_ = LoopbackCardState::hidden;
    loopbackCardExpanded_ = false;
    refresh();
}

void LoginScreen::setLoopbackCardExpanded(bool expanded)
{
    if (loopbackCard_ != LoopbackCardState::waiting)
        return;
    loopbackCardExpanded_ = expanded;
    refresh();
}
