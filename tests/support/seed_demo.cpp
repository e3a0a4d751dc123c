#include "seed_demo.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>

QByteArray demoStreamBody()
{
    return StandInService::sseEvent("status", R"({"state":"thinking"})", "1")
           + StandInService::sseEvent("token", R"({"text":"Hello from the "})", "2")
           + StandInService::sseEvent("token", R"({"text":"local service."})", "3")
           + StandInService::sseEvent("done", R"({"ok":true})", "4");
}

QJsonObject demoSessionContext()
{
    return QJsonObject{
        {QStringLiteral("userId"), QLatin1String(kDemoUserId)},
        {QStringLiteral("hasOwnWorkspace"), true},
        {QStringLiteral("ownWorkspace"), QJsonObject{{QStringLiteral("onboardingComplete"), true}}},
        {QStringLiteral("supporterOf"), QJsonArray{}},
        {QStringLiteral("isDemoAccount"), true},
        {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
        {QStringLiteral("timezoneSet"), true},
    };
}

namespace {

QJsonObject demoSeedUser()
{
    return QJsonObject{
        {QStringLiteral("id"), QLatin1String(kDemoUserId)},
        {QStringLiteral("email"), QStringLiteral("demo@example.com")},
        {QStringLiteral("name"), QStringLiteral("Demo Owner")},
    };
}

// GET /demo/stream streams demoStreamBody(). Query: "split" gives the chunk boundaries as byte offsets
// ("3,17"; default: one event per chunk), "pause" the milliseconds before each chunk after the first
// (default 300), "cut=1" closes the connection instead of ending the body.
void demoSeedStream(const StandInRequest& request, StandInReply& reply)
{
    const QByteArray body = demoStreamBody();
    QList<int> offsets;
    const QString split = request.queryItem(QStringLiteral("split"));
    if (split.isEmpty()) {
        for (qsizetype at = body.indexOf("\n\n"); at >= 0 && at + 2 < body.size(); at = body.indexOf("\n\n", at + 2))
            offsets.append(int(at + 2));
    } else {
        for (const QString& part : split.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int offset = part.toInt(&ok);
            if (!ok) {
                reply.sendError(400, QStringLiteral("split must be a list of byte offsets"));
                return;
            }
            offsets.append(offset);
        }
        std::sort(offsets.begin(), offsets.end());
    }
    bool pauseOk = true;
    const QString pauseText = request.queryItem(QStringLiteral("pause"));
    const int pause = pauseText.isEmpty() ? 300 : pauseText.toInt(&pauseOk);
    if (!pauseOk || pause < 0) {
        reply.sendError(400, QStringLiteral("pause must be a number of milliseconds"));
        return;
    }
    reply.sendChunked(StandInService::splitAt(body, offsets, pause),
                      request.queryItem(QStringLiteral("cut")) == QLatin1String("1"));
}

} // namespace

void seedDemo(StandInService& service, LocalHost host)
{
    service.route("GET", QStringLiteral("/demo/stream"), demoSeedStream);
    service.routeWebSocketEcho(QStringLiteral("/demo/echo"));
    if (host == LocalHost::General || host == LocalHost::Auth)
        service.routeData("GET", QStringLiteral("/auth/me"), demoSessionContext());
    // The profile document is the bare body: the user under "user", the operator zone beside it.
    if (host == LocalHost::General) {
        service.route("GET", QStringLiteral("/user/profile"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject{
                {QStringLiteral("user"), demoSeedUser()},
                {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
                {QStringLiteral("timezoneSet"), true},
            });
        });
    }
}
