// Sign-in endpoints of the authentication host: e-mail and password, the provider start page (which
// stands in for the provider: it sends a browser of the loopback sign-in straight back, and shows the
// in-app web sign-in a page that asks first), the code exchange with its verifier check, the desktop
// landing page and the failure report.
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

QString signInSeedHtml(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// The provider's sign-in page: a form whose buttons "allow" and "deny" post to /oauth/<provider>/consent.
QString signInSeedProviderPage(const QString& provider, const QString& state, const QString& back)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign in with %1</title></head>"
                          "<body><h1>Sign in with %1</h1><p>Demo Owner (%2)</p>"
                          "<form method=\"post\" action=\"/oauth/%3/consent\">"
                          "<input type=\"hidden\" name=\"state\" value=\"%4\">"
                          "<input type=\"hidden\" name=\"successPath\" value=\"%5\">"
                          "<button id=\"allow\" name=\"decision\" value=\"allow\">Continue</button>"
                          "<button id=\"deny\" name=\"decision\" value=\"deny\">Cancel</button>"
                          "</form></body></html>")
        .arg(signInSeedHtml(provider), QLatin1String(kSignInDemoEmail),
             QString::fromLatin1(QUrl::toPercentEncoding(provider)), signInSeedHtml(state), signInSeedHtml(back));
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
        if (request.queryItem(QStringLiteral("tokenDelivery")) != QLatin1String("exchange")) {
            // The landing delivery (the in-app web sign-in): the provider's page asks first.
            reply.send(200, signInSeedProviderPage(request.param(QStringLiteral("provider")), state, back).toUtf8(),
                       "text/html; charset=utf-8");
            return;
        }
        QUrlQuery query;
        const QString code = QStringLiteral("code-") + QString::number(++*issued);
        challenges->insert(code, request.queryItem(QStringLiteral("exchangeChallenge")));
        query.addQueryItem(QStringLiteral("code"), code);
        query.addQueryItem(QStringLiteral("user"), QLatin1String(kDemoUserId));
        query.addQueryItem(QStringLiteral("state"), state);
        reply.setHeader("Location", signInSeedWithQuery(back, query).toUtf8());
        reply.send(302, {});
    });

    // The answer of the provider's page: "allow" sends the browser back with tokens, anything else with
    // access_denied; the state goes back either way.
    service.route("POST", QStringLiteral("/oauth/:provider/consent"), [](const StandInRequest& request, StandInReply& reply) {
        const QUrlQuery form(QString::fromUtf8(request.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        const QString back = form.queryItemValue(QStringLiteral("successPath"), QUrl::FullyDecoded);
        const QString state = form.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        if (back.isEmpty() || state.isEmpty()) {
            reply.sendError(400, QStringLiteral("successPath and state are required"));
            return;
        }
        QUrlQuery query;
        if (form.queryItemValue(QStringLiteral("decision")) == QLatin1String("allow")) {
            query.addQueryItem(QStringLiteral("access_token"), QLatin1String(kSignInDemoAccessToken));
            query.addQueryItem(QStringLiteral("refresh_token"), QLatin1String(kSignInDemoRefreshToken));
        } else {
            query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("error"));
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
