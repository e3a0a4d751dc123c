// What the sign-in, password and account calls report to the pages shown before sign-in, and the
// error thrown when the secure store refuses the tokens of an e-mail sign-in.
//
//     const AuthOutcome outcome = co_await AuthService::instance().requestPasswordReset(email);
//     if (outcome.networkError) ...             // no answer came back
//     else if (!outcome.success) ...            // outcome.statusCode, outcome.message (the server's words)
//
// Token writing after any sign-in goes through `storeSignInTokens(access, lifetimeSeconds, refresh)`: the pair when
// a refresh token came, else the access token with its own expiry and any older refresh token deleted. Each sign-in
// attempt (e-mail, provider) first drops a stale `temporaryUserState`.
#pragma once

#include "services/http/http_client.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

class HttpFailure;

struct AuthOutcome {
    bool success = false;
    // The answer body on success (an empty object when the body was not an object).
    std::optional<QJsonObject> data;
    // 200 on success, the refusal's status, 0 when no answer came back.
    int statusCode = 0;
    // The server's words for the user, when it sent any.
    std::optional<QString> message;
    bool networkError = false;

    static AuthOutcome succeeded(QJsonObject data = {});
    // No answer: networkError; an answer: its status and the message of its body.
    static AuthOutcome fromHttpException(const HttpFailure& failure);
    static AuthOutcome fromResponse(const HttpResponse& failed);
    static AuthOutcome unreachable();

    // `message` of an object body, or `error` when `message` is absent; trimmed; nothing when that value
    // is not a text or is blank.
    static std::optional<QString> extractMessage(const QJsonValue& body);
};

// The secure store refused the tokens of a sign-in.
class TokenStoreError : public std::runtime_error {
public:
    explicit TokenStoreError(const QString& error);
};
