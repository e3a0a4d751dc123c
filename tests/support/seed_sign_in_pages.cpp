// Endpoints of the pages shown before sign-in: the password reset by code or link and the e-mail code
// of a temporary provider account (authentication host), and the contact lead (general host).
#include "seed_sign_in_pages.h"

#include "local_service_seeds.h"
#include "seed_demo.h"
#include "seed_sign_in.h"
#include "stand_in_service.h"

#include <QJsonObject>

void seedSignInPages(StandInService& service, LocalHost host)
{
    if (host == LocalHost::General) {
        service.route("POST", QStringLiteral("/lead/submit"), [](const StandInRequest& request, StandInReply& reply) {
            const QJsonObject payload = request.json().toObject().value(QLatin1String("payload")).toObject();
            if (payload.value(QLatin1String("email")).toString().isEmpty()) {
                reply.sendError(422, QStringLiteral("An email address is required"));
                return;
            }
            reply.sendData(QJsonObject {{QStringLiteral("id"), QStringLiteral("lead-1")}});
        });
        return;
    }
    if (host != LocalHost::Auth)
        return;

    service.route("POST", QStringLiteral("/auth/reset-password/request"), [](const StandInRequest& request, StandInReply& reply) {
        if (request.json().toObject().value(QLatin1String("email")).toString() != QLatin1String(kSignInDemoEmail)) {
            reply.sendError(404, QStringLiteral("No account for that email"));
            return;
        }
        reply.sendJson(QJsonObject {{QStringLiteral("message"), QStringLiteral("Code sent")}});
    });

    service.route("POST", QStringLiteral("/auth/reset-password/verify"), [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        const QString token = body.value(QLatin1String("token")).toString();
        const bool known = body.value(QLatin1String("email")).toString() == QLatin1String(kSignInDemoEmail)
            && (token == QLatin1String(kPasswordResetCode) || token == QLatin1String(kPasswordResetLinkToken));
        if (!known) {
            reply.sendError(400, QStringLiteral("That code has expired"));
            return;
        }
        if (body.value(QLatin1String("newPassword")).toString().size() < 8) {
            reply.sendError(400, QStringLiteral("Password too short"));
            return;
        }
        reply.sendJson(QJsonObject {{QStringLiteral("message"), QStringLiteral("Password updated")}});
    });

    service.route("POST", QStringLiteral("/oauth/verify-email"), [](const StandInRequest& request, StandInReply& reply) {
        if (request.json().toObject().value(QLatin1String("stateKey")).toString().isEmpty()) {
            reply.sendError(400, QStringLiteral("Unknown sign-in session"));
            return;
        }
        reply.sendJson(QJsonObject {{QStringLiteral("verificationKey"), QLatin1String(kEmailCodeVerificationKey)},
                                    {QStringLiteral("message"), QStringLiteral("Code sent")}});
    });

    service.route("POST", QStringLiteral("/oauth/verify-otp"), [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (body.value(QLatin1String("otp")).toString() != QLatin1String(kEmailCode)
            || body.value(QLatin1String("verificationKey")).toString() != QLatin1String(kEmailCodeVerificationKey)) {
            reply.sendError(400, QStringLiteral("Invalid code"));
            return;
        }
        reply.sendJson(QJsonObject {
            {QStringLiteral("access_token"), QLatin1String(kEmailCodeAccessToken)},
            {QStringLiteral("refresh_token"), QLatin1String(kEmailCodeRefreshToken)},
            {QStringLiteral("expires_in"), 3600},
            {QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), QLatin1String(kDemoUserId)},
                                                 {QStringLiteral("email"), QLatin1String(kSignInDemoEmail)},
                                                 {QStringLiteral("name"), QStringLiteral("Demo Owner")}}}});
    });
}
