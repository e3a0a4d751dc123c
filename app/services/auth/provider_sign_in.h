// Sign-in with an outside identity provider (the system browser and a loopback listener, else the in-app
// web sign-in) and linking another provider to the signed-in account. One part of AuthService, reached
// through its facade:
//
//     const ProviderSignInResult result = co_await AuthService::instance().signInWithProvider("google-signin");
//     if (result.cancelled()) ...         // the user cancelled: nothing to show
//
// Every end is an outcome: a cancel, a turned-down X sign-in and an account that does not exist yet are
// told apart by ProviderSignInResult::end, never by an exception.
#pragma once

#include "services/auth/browser_sign_in.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <QCoroTask>

#include <functional>
#include <optional>

class AuthService;

class ProviderSignIn {
public:
    explicit ProviderSignIn(AuthService& auth) : auth_(auth) {}

    // Drops a stale temporaryUserState first.
    QCoro::Task<ProviderSignInResult> signIn(QString provider, std::function<void(bool timedOut)> onWaitingEnded,
                                             std::function<void(std::function<void()> cancel)> onWaitingStarted);
    QCoro::Task<LinkProviderResult> link(QString provider);

    // Fire-and-forget report of a failed desktop sign-in; absent fields are left out.
    static void reportDesktopSignInFailure(const QString& reason, const QString& provider, QJsonObject extra);

private:
    // The end a callback already decides: not provisioned, a turned-down X sign-in, or a temporary account
    // (its state kept in temporaryUserState). Nothing when the sign-in goes on.
    std::optional<ProviderSignInResult> checkCallback(const QString& provider, const QUrlQuery& query);
    QCoro::Task<ProviderSignInResult> resolveLoopbackCallback(QString provider, QUrl callback, QString verifier);

    AuthService& auth_;
};
