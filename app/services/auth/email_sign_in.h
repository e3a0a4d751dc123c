// E-mail sign-in, the e-mail code of a temporary account, passwords and the sign-in methods of the
// account. One part of AuthService, reached through its facade (AuthService::signInWithEmail, ...).
#pragma once

#include "models/session/sign_in_methods.h"
#include "models/session/user.h"
#include "services/auth/auth_outcome.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class AuthService;

class EmailSignIn {
public:
    explicit EmailSignIn(AuthService& auth) : auth_(auth) {}

    // Drops a stale temporaryUserState first. Errors are passed on (HttpFailure, ServiceStateError for an
    // answer without a readable user, TokenStoreError when the tokens cannot be stored).
    QCoro::Task<User> signIn(QString email, QString password);
    QCoro::Task<AuthOutcome> initiateEmailVerification(QString email, QString stateKey);
    QCoro::Task<bool> verifyOtpAndCreateAccount(QString otp, QString stateKey, QString verificationKey);
    QCoro::Task<AuthOutcome> requestPasswordReset(QString email);
    QCoro::Task<AuthOutcome> resetPassword(QString email, QString newPassword, QString token);
    QCoro::Task<bool> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<std::optional<SignInMethods>> fetchSignInMethods();
    QCoro::Task<AuthOutcome> unlinkSignInMethod(QString method);

private:
    AuthService& auth_;
};
