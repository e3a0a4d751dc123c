// Sign-in endpoints of the authentication host: e-mail and password, the provider start page (which
// stands in for the provider and sends the browser straight back), the code exchange with its verifier
// check, the desktop landing page and the failure report.
#include "seed_sign_in.h"

#include "local_service_seeds.h"
#include "seed_demo.h"
#include "stand_in_service.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

QJsonObject signInSeedUser()
{
    return QJsonObject {{QStringLiteral("id"), QLatin1String(kDemoUserId)},
                        {QStringLiteral("email"), QLatin1String(kSignInDemoEmail)},
                        {QStringLiteral("name"), QStringLiteral("Demo Owner")}};
}

QJsonObject signInSeedTokens()
{
    return QJsonObject {{QStringLiteral("access_token"), QLatin1String(kSignInDemoAccessToken)},
                        {QStringLiteral("refresh_token"), QLatin1String(kSignInDemoRefreshToken)},
                        {QStringLiteral("expires_in"), kSignInDemoExpiresIn}};
}

QString signInSeedWithQuery(const QString& address, const QUrlQuery& query)
{
    QUrl target(address);
    target.setQuery(query);
    return target.toString(QUrl::FullyEncoded);
}

} // namespace

void seedSignIn(StandInService& service, LocalHost host)
{
    if (host != LocalHost::Auth)
        return;

    service.route("POST", QStringLiteral("/auth/login"), [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (body.value(QLatin1String("email")).toString() != QLatin1String(kSignInDemoEmail)
            || body.value(QLatin1String("password")).toString() != QLatin1String(kSignInDemoPassword)) {
            reply.sendError(401, QStringLiteral("Invalid email or password"));
            return;
        }
        QJsonObject answer = signInSeedTokens();
        answer.insert(QStringLiteral("user"), signInSeedUser());
        reply.sendJson(answer);
    });

    // Challenges of the codes handed out, by code; each code is good for one exchange.
    auto challenges = std::make_shared<QHash<QString, QString>>();
    auto issued = std::make_shared<int>(0);
    service.route("GET", QStringLiteral("/oauth/:provider"), [challenges, issued](const StandInRequest& request, StandInReply& reply) {
        const QString back = request.queryItem(QStringLiteral("successPath"));
        const QString state = request.queryItem(QStringLiteral("state"));
        if (back.isEmpty() || state.isEmpty()) {
            reply.sendError(400, QStringLiteral("successPath and state are required"));
            return;
        }
        QUrlQuery query;
        if (request.queryItem(QStringLiteral("tokenDelivery")) == QLatin1String("exchange")) {
            const QString code = QStringLiteral("code-") + QString::number(++*issued);
            challenges->insert(code, request.queryItem(QStringLiteral("exchangeChallenge")));
            query.addQueryItem(QStringLiteral("code"), code);
            query.addQueryItem(QStringLiteral("user"), QLatin1String(kDemoUserId));
        } else {
            query.addQueryItem(QStringLiteral("access_token"), QLatin1String(kSignInDemoAccessToken));
            query.addQueryItem(QStringLiteral("refresh_token"), QLatin1String(kSignInDemoRefreshToken));
        }
        query.addQueryItem(QStringLiteral("state"), state);
        reply.setHeader("Location", signInSeedWithQuery(back, query).toUtf8());
        reply.send(302, {});
    });

    service.route("POST", QStringLiteral("/oauth/desktop-exchange"), [challenges](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        const QString code = body.value(QLatin1String("code")).toString();
        const QString verifier = body.value(QLatin1String("verifier")).toString();
        const QString challenge = challenges->take(code);
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256).toHex());
        if (challenge.isEmpty() || digest != challenge) {
            reply.sendJson(QJsonObject {{QStringLiteral("error"), QStringLiteral("invalid_grant")}}, 400);
            return;
        }
        reply.sendJson(signInSeedTokens());
    });

    service.route("GET", QStringLiteral("/oauth/desktop-landing"), [](const StandInRequest&, StandInReply& reply) {
        reply.send(200, "<!DOCTYPE html><title>Signed in</title><p>You can go back to the app.</p>",
                   "text/html; charset=utf-8");
    });

    service.route("POST", QStringLiteral("/oauth/desktop-signin-report"), [](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject {{QStringLiteral("ok"), true}});
    });
}
