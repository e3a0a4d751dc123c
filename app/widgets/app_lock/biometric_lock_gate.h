// App lock: while the user has turned it on, the gate covers the app with the lock screen when it starts
// signed in and when it comes back after 120 s or more in the background (its window minimized or
// hidden), and asks the operating system to verify the user. "Sign out" on the lock screen is the way
// out when verification keeps failing. Placed by the root view around the router's content.
//
// `BiometricLockGate` fills the `appLockGate` slot of `RootFrameLayers`: locks at start and after 120 s minimized
// or hidden (`BiometricLockGate::setClock` for a FakeClock), off "/login", "/onboarding…" and "/collect-email…";
// the lock screen's "Sign out" runs `signOut("app_lock_escape_hatch")`.
#pragma once

#include "services/biometric_lock_service.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CircularLoader;
class Clock;
class PrimaryButton;
class QLabel;
class Router;
class TextActionButton;
class ThemedLabel;

// The lock screen: the monogram, "Quenby is locked", what is asked, and the unlock and sign-out actions.
class AppLockScreen : public QWidget {
    Q_OBJECT
public:
    AppLockScreen(std::function<void()> onUnlock, std::function<void()> onSignOut, QWidget* parent = nullptr);

    // `label`: the verification method's name (none: the plain texts); `prompting`: a request is open.
    void setState(const std::optional<QString>& label, bool prompting);

    QString message() const;
    PrimaryButton* unlockButton() const { return unlock_; }
    TextActionButton* signOutButton() const { return signOut_; }
    CircularLoader* spinner() const { return spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onUnlock_;
    std::function<void()> onSignOut_;
    ThemedLabel* message_;
    PrimaryButton* unlock_;
    CircularLoader* spinner_;
    TextActionButton* signOut_;
    ThemedLabel* signOutLabel_;
};

class BiometricLockGate : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLockAfterMs = 120000;
    static constexpr const char* kSignOutReason = "app_lock_escape_hatch";

    BiometricLockGate(QWidget* child, Router* router, QWidget* parent = nullptr);
    ~BiometricLockGate() override;

    QWidget* child() const { return child_; }
    bool isLocked() const { return locked_; }
    bool isPrompting() const { return prompting_; }
    AppLockScreen* lockScreen() const { return screen_; }

    // The clock that measures the time away (tests); null restores the system clock.
    static void setClock(Clock* clock);

    // The app went to the background (window minimized or hidden) or came back.
    void onPaused();
    void onResumed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerLifecycle();
    void onAuthChanged();
    bool onPublicRoute() const;
    QCoro::Task<> evaluate();
    QCoro::Task<> promptUnlock();
    QCoro::Task<> signOut();
    void setLocked(bool locked);
    void refreshScreen();
    // The gate's own service, made on first use; callers keep a reference while they wait on it.
    std::shared_ptr<BiometricLockService> service();

    QPointer<QWidget> child_;
    QPointer<Router> router_;
    AppLockScreen* screen_ = nullptr;
    std::shared_ptr<BiometricLockService> service_;
    bool registered_ = false;
    bool locked_ = false;
    bool prompting_ = false;
    bool minimized_ = false;
    std::optional<QString> label_;
    std::optional<qint64> pausedAt_;
};
