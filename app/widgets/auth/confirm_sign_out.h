// The sign-out confirmation used by the menus: asks before signing out and, on a device that can verify
// the user (Windows Hello), offers to keep quick sign-in.
//
//     const SignOutOutcome outcome = co_await confirmSignOut(AuthService::instance(), "You will need to sign in again.",
//                                                            this, "user_initiated_rail_menu", "Sign out?");
//
// `confirmSignOut(auth, body, context, reason, title, onBeforeSignOut)` → `SignOutOutcome`; it uses
// `showElegantConfirm` (`theme/ui/elegant/dialogs/elegant_confirm.h`: confirm label, context, title,
// `ElegantConfirmOptions{body, bodyWidget, cancelLabel, destructive}` → true, false or nothing when dismissed).
#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class AuthService;
class BiometricLockService;
class ElegantCheckbox;
struct ElegantCheckboxParams;

enum class SignOutOutcome { cancelled, signedOutKeepingQuickSignIn, signedOutFully };

// `biometrics` is the verification service to ask (by default a new one).
QCoro::Task<SignOutOutcome> confirmSignOut(AuthService& auth, QString body, QWidget* context, QString reason,
                                           QString title, std::function<void()> onBeforeSignOut = {},
                                           std::shared_ptr<BiometricLockService> biometrics = {});

// The dialog body with the keep-quick-sign-in row: the caller's text, then a row (tappable as a whole)
// with a checkbox and "Keep quick sign-in with <label> on this device".
class KeepQuickSignInBody : public QWidget {
    Q_OBJECT
public:
    KeepQuickSignInBody(const QString& body, const QString& label, std::shared_ptr<bool> keep, QWidget* parent = nullptr);

    bool keep() const { return *keep_; }
    ElegantCheckbox* checkBox() const { return checkBox_; }
    QWidget* row() const { return row_; }

private:
    void setKeep(bool value);

    std::shared_ptr<bool> keep_;
    ElegantCheckboxParams keepCheckParams(bool value);
    ElegantCheckbox* checkBox_;
    QWidget* row_;
};
