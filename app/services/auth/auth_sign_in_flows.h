// Internal to the authentication service's sign-in files: what they share of AuthService's private state.
#pragma once

#include "services/auth/auth_service.h"

#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

struct AuthSignInFlows {
    // Makes `user` current and saves it (user_data, user_id).
    static QCoro::Task<> adoptUser(AuthService& auth, User user);
    // Callback checks of a provider sign-in: throws for "account_not_found" and a turned-down X sign-in;
    // true when the callback is a temporary account (its state kept in temporaryUserState).
    static bool checkProviderCallback(AuthService& auth, const QString& provider, const QUrlQuery& query);
    static QCoro::Task<bool> resolveLoopbackCallback(AuthService& auth, QString provider, QUrl callback,
                                                     QString verifier);
    // Fire-and-forget report of a failed desktop sign-in; absent fields are left out.
    static void reportDesktopSignInFailure(const QString& reason, const QString& provider, QJsonObject extra);
};
