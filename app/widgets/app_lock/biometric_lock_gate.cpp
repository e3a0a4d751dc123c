#include "widgets/app_lock/biometric_lock_gate.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "toolkit/error_hooks.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/ui/centred_scroll_page.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"
#include "widgets/update/update_view_parts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kLockMonogram = 48;
constexpr int kLockColumnWidth = 360;
constexpr int kLockGap = OrloSpacing::kLg;
constexpr int kLockButtonWidth = 240;

Clock*& lockGateClock()
{
    static Clock* clock = nullptr;
    return clock;
}

Clock& lockClock()
{
    Clock* clock = lockGateClock();
    return clock ? *clock : Clock::system();
}

class AppLockMonogram : public QWidget {
public:
    explicit AppLockMonogram(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(kLockMonogram, kLockMonogram);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTintedAsset(painter, QRectF(rect()), QStringLiteral("assets/quenby/monogram.svg"), AppTheme::accent());
    }
};

} // namespace

// ---- lock screen ---------------------------------------------------------------------------------------

AppLockScreen::AppLockScreen(std::function<void()> onUnlock, std::function<void()> onSignOut, QWidget* parent)
    : QWidget(parent)
    , onUnlock_(std::move(onUnlock))
    , onSignOut_(std::move(onSignOut))
{
    setObjectName(QStringLiteral("AppLockScreen"));
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout* centring = addCentredScrollPage(this, 32);
    centring->addStretch(1);
    auto* column = new QWidget;
    column->setFixedWidth(kLockColumnWidth);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(kLockGap);

    items->addWidget(new AppLockMonogram(column), 0, Qt::AlignHCenter);
    auto* heading = new ThemedLabel(QStringLiteral("Quenby is locked"), AppTheme::headingLargeOf, AppTheme::txtPrimary, column);
    heading->setObjectName(QStringLiteral("AppLockHeading"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    items->addWidget(heading);
    message_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary, column);
    message_->setObjectName(QStringLiteral("AppLockMessage"));
    message_->setAlignment(Qt::AlignHCenter);
    message_->setWordWrap(true);
    items->addWidget(message_);
    items->addSpacing(kLockGap / 2);

    PrimaryButtonParams unlockParams;
    unlockParams.width = kLockButtonWidth;
    unlockParams.onPressed = onUnlock_;
    unlock_ = new PrimaryButton(unlockParams, column);
    unlock_->setObjectName(QStringLiteral("AppLockUnlock"));
    items->addWidget(unlock_, 0, Qt::AlignHCenter);
    CircularLoaderParams spinnerParams;
    spinnerParams.color = AppTheme::accent();
    spinner_ = new CircularLoader(spinnerParams, column);
    spinner_->setObjectName(QStringLiteral("AppLockSpinner"));
    items->addWidget(spinner_, 0, Qt::AlignHCenter);

    signOut_ = new TextActionButton({}, column);
    signOut_->setObjectName(QStringLiteral("AppLockSignOut"));
    signOutLabel_ = new ThemedLabel(QStringLiteral("Sign out"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                    AppTheme::txtSecondary);
    signOut_->setChild(signOutLabel_);
    items->addWidget(signOut_, 0, Qt::AlignHCenter);

    // Stretches rather than an alignment, so that the wrapped texts get the height they need.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(column);
    row->addStretch(1);
    centring->addLayout(row);
    centring->addStretch(1);
    setState(std::nullopt, false);
}

void AppLockScreen::setState(const std::optional<QString>& label, bool prompting)
{
    message_->setText(label ? QStringLiteral("I need to check it's you with ") + *label + QStringLiteral(" before you go on.")
                            : QStringLiteral("I need to check it's you before you go on."));
    PrimaryButtonParams params = unlock_->params();
    params.text = label ? QStringLiteral("Unlock with ") + *label : QStringLiteral("Unlock");
    params.onPressed = onUnlock_;
    unlock_->setParams(params);
    unlock_->setVisible(!prompting);
    spinner_->setVisible(prompting);
    TextActionButtonParams signOutParams = signOut_->params();
    signOutParams.onPressed = prompting ? std::function<void()>() : onSignOut_;
    signOut_->setParams(signOutParams);
    signOutLabel_->setColorToken(prompting ? AppTheme::txtTertiary : AppTheme::txtSecondary);
}

QString AppLockScreen::message() const
{
    return message_->text();
}

void AppLockScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

// ---- gate ----------------------------------------------------------------------------------------------

BiometricLockGate::BiometricLockGate(QWidget* child, Router* router, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , router_(router)
{
    setObjectName(QStringLiteral("BiometricLockGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
    QPointer<BiometricLockGate> self(this);
    screen_ = new AppLockScreen(
        [self] {
            if (self)
                ErrorHooks::guardDetached(self->promptUnlock());
        },
        [self] {
            if (self)
                ErrorHooks::guardDetached(self->signOut());
        },
        this);
    screen_->hide();
}

BiometricLockGate::~BiometricLockGate() = default;

void BiometricLockGate::setClock(Clock* clock)
{
    lockGateClock() = clock;
}

std::shared_ptr<BiometricLockService> BiometricLockGate::service()
{
    if (!service_)
        service_ = std::make_shared<BiometricLockService>();
    return service_;
}

void BiometricLockGate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (registered_)
        return;
    registered_ = true;
    registerLifecycle();
    QPointer<BiometricLockGate> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self)
            ErrorHooks::guardDetached(self->evaluate());
    });
}

void BiometricLockGate::registerLifecycle()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
            onPaused();
        else if (state == Qt::ApplicationActive)
            onResumed();
        // Inactive (focus elsewhere) changes nothing.
    });
    if (QWindow* handle = window()->windowHandle()) {
        minimized_ = handle->windowStates().testFlag(Qt::WindowMinimized);
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            const bool minimized = state == Qt::WindowMinimized;
            if (minimized == minimized_)
                return;
            minimized_ = minimized;
            if (minimized)
                onPaused();
            else
                onResumed();
        });
        connect(handle, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                onResumed();
            else
                onPaused();
        });
    }
    connect(&AuthState::instance(), &ChangeNotifier::changed, this, &BiometricLockGate::onAuthChanged);
}

void BiometricLockGate::onPaused()
{
    if (!pausedAt_)
        pausedAt_ = lockClock().elapsedMs();
}

void BiometricLockGate::onResumed()
{
    const std::optional<qint64> pausedAt = pausedAt_;
    pausedAt_.reset();
    if (pausedAt && lockClock().elapsedMs() - *pausedAt >= kLockAfterMs)
        ErrorHooks::guardDetached(evaluate());
}

void BiometricLockGate::onAuthChanged()
{
    // Signed out elsewhere (an expired session): the sign-in page must not stay covered.
    if (!AuthState::instance().isAuthenticated() && locked_)
        setLocked(false);
}

bool BiometricLockGate::onPublicRoute() const
{
    if (!router_)
        return true;
    QString path = router_->location().value();
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0)
        path.truncate(query);
    return path == QLatin1String("/login") || path.startsWith(QLatin1String("/onboarding"))
        || path.startsWith(QLatin1String("/collect-email"));
}

QCoro::Task<> BiometricLockGate::evaluate()
{
    QPointer<BiometricLockGate> self(this);
    if (!AuthState::instance().isAuthenticated() || onPublicRoute())
        co_return;
    const auto lock = service();
    const bool enabled = co_await lock->isEnabled();
    if (!self || !enabled)
        co_return;
    label_ = BiometricLockService::primaryBiometricLabel();
    setLocked(true);
    co_await promptUnlock();
}

QCoro::Task<> BiometricLockGate::promptUnlock()
{
    if (prompting_)
        co_return;
    QPointer<BiometricLockGate> self(this);
    prompting_ = true;
    if (!label_)
        label_ = BiometricLockService::primaryBiometricLabel();
    refreshScreen();
    const auto lock = service();
    const bool verified = co_await lock->authenticate(QStringLiteral("Unlock with ") + *label_);
    if (!self)
        co_return;
    prompting_ = false;
    if (verified)
        setLocked(false);
    else
        refreshScreen();
}

QCoro::Task<> BiometricLockGate::signOut()
{
    QPointer<BiometricLockGate> self(this);
    co_await AuthService::instance().signOut(QString::fromLatin1(kSignOutReason));
    if (self)
        setLocked(false);
}

void BiometricLockGate::setLocked(bool locked)
{
    locked_ = locked;
    // Keyboard focus and shortcuts stay out of the covered screens.
    if (child_)
        child_->setEnabled(!locked);
    refreshScreen();
    screen_->setVisible(locked);
    if (locked) {
        screen_->setGeometry(rect());
        screen_->raise();
        screen_->setFocus();
    }
}

void BiometricLockGate::refreshScreen()
{
    screen_->setState(label_, prompting_);
}

void BiometricLockGate::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    screen_->setGeometry(rect());
}
