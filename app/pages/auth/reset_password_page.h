// The password reset from the mailed link ("/reset-password?email=...&token=..."): a new password for the
// link's e-mail, checked by the server with the link's token. The page never signs the user in; "Back to
// Login" and the platform's back key both run the back callback.
//
// `ResetPasswordScreen(email, token, onBack)` at "/reset-password"; the route hands it a back callback that goes to
// "/login" while the page exists; Alt+Left / Back key do the same.
#pragma once

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AuthLayout;
class PrimaryButton;
class SignInErrorBox;
class SignInSecretField;
class SignInSuccessBox;
class ThemedLabel;

class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    ResetPasswordScreen(QString email, QString token, std::function<void()> onBack, QWidget* parent = nullptr);

    QCoro::Task<> resetPassword();
    // A back request of the platform, and "Back to Login".
    void handleBackRequest();

    QString email() const { return email_; }
    QString token() const { return token_; }
    bool isLoading() const { return loading_; }
    bool isResetDone() const { return resetDone_; }
    std::optional<QString> error() const { return error_; }
    TextEditingController* passwordController() const { return password_; }
    TextEditingController* confirmationController() const { return confirmation_; }
    AuthLayout* layoutView() const { return layout_; }

signals:
    void stateChanged();

private:
    void refresh();

    const QString email_;
    const QString token_;
    std::function<void()> onBack_;
    TextEditingController* password_;
    TextEditingController* confirmation_;
    bool loading_ = false;
    bool resetDone_ = false;
    std::optional<QString> error_;

    AuthLayout* layout_ = nullptr;
    QWidget* formSection_ = nullptr;
    SignInSuccessBox* doneBox_ = nullptr;
    SignInSecretField* passwordField_ = nullptr;
    SignInSecretField* confirmationField_ = nullptr;
    SignInErrorBox* errorBox_ = nullptr;
    QWidget* errorGap_ = nullptr;
    PrimaryButton* resetButton_ = nullptr;
};
