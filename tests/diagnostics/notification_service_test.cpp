#include "test_registry.h"

#include "diagnostics_fixture.h"

#include "models/session/user.h"
#include "toolkit/route.h"
#include "toolkit/router.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

NotificationPayload notifTestPayload(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

std::unique_ptr<Router> notifTestRouter()
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/login");
    for (const char* path : {"/login", "/notifications", "/notifications/comment", "/messaging", "/approvals", "/digest/latest"})
        config.routes.push_back(Route::page(QLatin1String(path), [](const RouteState&) { return new QWidget; }));
    return std::make_unique<Router>(std::move(config));
}

User notifTestUser()
{
    User user;
    user.id = QStringLiteral("u1");
    return user;
}

} // namespace

class NotificationServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<DiagnosticsFixture>(); }
    void cleanup() { fx_.reset(); }

    void routes_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("route"); // empty: none
        QTest::newRow("DM alias gives messaging") << "{\"notificationType\":\"DM\"}" << "/messaging";
        QTest::newRow("type digest_ready gives the latest digest") << "{\"type\":\"digest_ready\"}" << "/digest/latest";
        QTest::newRow("null notificationType falls back to type") << "{\"notificationType\":null,\"type\":\"INCOMING_DM\"}" << "/messaging";
        QTest::newRow("digest with id") << "{\"type\":\"CONTENT_READY\",\"digestId\":\"d1\"}" << "/digest/d1";
        QTest::newRow("target to the list gives none") << "{\"target\":\"/notifications\"}" << "";
        QTest::newRow("routine id is trimmed and encoded")
            << "{\"target\":\"/notifications\",\"routineId\":\"  r1 x \"}" << "/routines?open=r1+x";
        QTest::newRow("usable target wins") << "{\"target\":\"/x\",\"pendingActionId\":\"p1\"}" << "/x";
        QTest::newRow("sheet proposal ignores the target")
            << "{\"target\":\"/x\",\"sheetProposalId\":\"s1\",\"notificationType\":\"CONNECTED_SYSTEM_ALERT\",\"name\":\"Q3 plan\"}"
            << "/conversation/new?from=spreadsheet&query=The+columns+changed+in+Q3+plan.+Show+me+what+to+answer."
               "&ref=sheet_proposal%3As1&refLabel=Q3+plan";
        QTest::newRow("new tab proposal without a label")
            << "{\"sheetProposalId\":\"s2\",\"type\":\"GOAL_ALERT\",\"kind\":\"new_tab\"}"
            << "/conversation/new?from=spreadsheet&query=Help+me+place+the+sheet.+Show+me+what+you+found+so+I+can+say+what+it+holds."
               "&ref=sheet_proposal%3As2&refLabel=the+sheet";
        QTest::newRow("content proposal with connection comes before pending action")
            << "{\"type\":\"CONTENT_PROPOSAL_READY\",\"connectionId\":\"c1\",\"pendingActionId\":\"p1\"}" << "/settings/accounts/review/c1";
        QTest::newRow("pending action wins over type rules") << "{\"type\":\"INCOMING_DM\",\"pendingActionId\":\"p1\"}" << "/pending-action/p1";
        QTest::newRow("news with content record") << "{\"type\":\"NEWS\",\"contentRecordId\":\"r9\"}" << "/updates/r9";
        QTest::newRow("news without conversation") << "{\"type\":\"NEW_REEL\"}" << "/news-alerts";
        QTest::newRow("news with conversation") << "{\"type\":\"TWEET\",\"conversationId\":\"c7\"}" << "/conversation/c7?from=notifications";
        QTest::newRow("suggestion without conversation") << "{\"type\":\"RESPONSE_SUGGESTION\"}" << "/chat";
        QTest::newRow("onboarding") << "{\"type\":\"onboarding\"}" << "/onboarding";
        QTest::newRow("vendor locations") << "{\"newVendorLocationCount\":0,\"connectionId\":\"c2\"}" << "/vendor-locations/c2";
        QTest::newRow("account export ready") << "{\"type\":\"ACCOUNT\",\"kind\":\"account_export_ready\"}" << "/delete-account";
        QTest::newRow("no type and no conversation gives none") << "{}" << "";
        QTest::newRow("unknown type is an account notice") << "{\"type\":\"SOMETHING\",\"conversationId\":\"c3\"}"
                                                            << "/conversation/c3?from=notifications";
        QTest::newRow("approval with pending ids") << "{\"type\":\"PENDING_APPROVAL\",\"pendingActionIds\":[\"a\"]}" << "/approvals";
        QTest::newRow("pending ids as the text [] count as none") << "{\"type\":\"PENDING_APPROVAL\",\"pendingActionIds\":\"[]\"}" << "";
        QTest::newRow("pending ids as other text count") << "{\"type\":\"MANDATE_HITL_PROMPT\",\"pendingActionIds\":\"a,b\"}" << "/approvals";
        QTest::newRow("special day without conversation") << "{\"type\":\"SPECIAL_DAY\"}" << "/contacts";
        QTest::newRow("broadcast without saga") << "{\"type\":\"BROADCAST_COMPLETION\"}" << "/broadcast/activity";
        QTest::newRow("broadcast saga with conversation")
            << "{\"type\":\"BROADCAST_COMPLETE\",\"sagaId\":\"g1\",\"conversationId\":\"c1\"}" << "/broadcast/saga/g1?conversationId=c1";
        QTest::newRow("engagement with pending and node") << "{\"type\":\"ENGAGEMENT\",\"pendingActionIds\":[1],\"node\":\"n1\"}"
                                                          << "/approvals?node=n1";
        QTest::newRow("engagement comments") << "{\"type\":\"ENGAGEMENT_ALERT\",\"source\":\"comments\"}" << "/notifications/comment";
        QTest::newRow("engagement activity with post")
            << "{\"type\":\"ENGAGEMENT_ALERT\",\"platform\":\"x\",\"platformUserId\":\"42\",\"postId\":7}" << "/your-activity/x/42?post=7";
        QTest::newRow("engagement without anything") << "{\"type\":\"ENGAGEMENT_ALERT\"}" << "/your-activity";
        QTest::newRow("mail message id is encoded") << "{\"type\":\"GMAIL_ALERT\",\"emailMessageId\":\"a/b c\"}" << "/emails/a%2Fb%20c";
        QTest::newRow("other alert ending in _ALERT with pending ids") << "{\"type\":\"STOCK_ALERT\",\"pendingActionIds\":[1]}"
                                                                      << "/approvals";
    }
    void routes()
    {
        QFETCH(QString, payload);
        QFETCH(QString, route);
        const auto got = NotificationService::instance().routeForNotification(notifTestPayload(payload.toUtf8().constData()));
        QCOMPARE(got.value_or(QString()), route);
    }

    void navigation()
    {
        auto& notifications = NotificationService::instance();
        // A tap before the router exists is held and replayed after the frame that sets it.
        notifications.navigateToNotification(notifTestPayload("{\"type\":\"DM\"}"));
        QVERIFY(notifications.hasHeldTap());
        auto router = notifTestRouter();
        notifications.setGlobalRouter(router.get());
        QVERIFY(!notifications.hasHeldTap());
        QCOMPARE(router->location().value(), QStringLiteral("/login"));
        QTRY_COMPARE(router->location().value(), QStringLiteral("/messaging"));
        QCOMPARE(router->pages().size(), std::size_t(1)); // replayed as from outside: replaces

        // From the list: a route is pushed; no route makes the list the current location.
        notifications.navigateToNotification(notifTestPayload("{\"type\":\"PENDING_APPROVAL\",\"pendingActionIds\":[1]}"));
        QCOMPARE(router->location().value(), QStringLiteral("/approvals"));
        QCOMPARE(router->pages().size(), std::size_t(2));
        notifications.navigateToNotification(notifTestPayload("{}"));
        QCOMPARE(router->location().value(), QStringLiteral("/notifications"));
        QCOMPARE(router->pages().size(), std::size_t(1));

        // A comment notice is pushed with the payload, even when it is not from the list.
        notifications.setGlobalRouter(nullptr);
        notifications.navigateToNotification(notifTestPayload("{\"type\":\"ENGAGEMENT_ALERT\",\"source\":\"comments\",\"id\":\"n5\"}"));
        notifications.setGlobalRouter(router.get());
        QTRY_COMPARE(router->location().value(), QStringLiteral("/notifications/comment"));
        QCOMPARE(router->pages().size(), std::size_t(2));
        const NotificationPayload* extra = router->currentState().extraAs<NotificationPayload>();
        QVERIFY(extra);
        QCOMPARE(extra->value(QStringLiteral("id")).toString(), QStringLiteral("n5"));
        // Only lines with the filter's markers reach the file log.
        const QString log = fx_->logText();
        QVERIFY(log.contains(QStringLiteral("[NOTIFICATION] \U0001F9ED Router not set yet \u2014 holding the tap")));
        QVERIFY(log.contains(QStringLiteral("[NOTIFICATION] \U0001F504 Navigating to notifications page...")));
        QVERIFY(!log.contains(QStringLiteral("type=NotificationType.")));
        QVERIFY(!log.contains(QStringLiteral("Navigation handling completed")));
    }

    void markRead()
    {
        auto& notifications = NotificationService::instance();
        QCoro::waitFor(notifications.markNotificationAsRead(QStringLiteral("n1")));
        QVERIFY(fx_->service.requests().isEmpty()); // nobody signed in

        AuthService::instance().setCurrentUser(notifTestUser());
        fx_->service.route("PUT", "/push-notification/:id/read", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param(QStringLiteral("id")) == QLatin1String("bad"))
                reply.sendError(500, QStringLiteral("down"));
            else
                reply.sendData(QJsonObject {{QStringLiteral("read"), true}});
        });
        fx_->service.route("PUT", "/push-notification/read-all", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        QCoro::waitFor(notifications.markNotificationAsRead(QStringLiteral("n/1")));
        QCOMPARE(fx_->service.lastRequest()->rawPath, QByteArray("/push-notification/n%2F1/read"));
        QCOMPARE(fx_->service.lastRequest()->header("authorization"), QByteArray("Bearer tok"));
        QCoro::waitFor(notifications.markAllAsRead({{QStringLiteral("excludeGroups"), QStringLiteral("feeds,alerts")}}));
        QCOMPARE(fx_->service.lastRequest()->queryItem(QStringLiteral("excludeGroups")), QStringLiteral("feeds,alerts"));

        // A server error resolves normally and leaves only the failure line.
        QCoro::waitFor(notifications.markNotificationAsRead(QStringLiteral("bad")));
        const QStringList lines = fx_->logText().split(QLatin1Char('\n')).filter(QStringLiteral("[NOTIFICATION]"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral("[NOTIFICATION] \u274c Mark notification as read failed: bad, Error: HTTP 500")));
    }

    void failedHistory()
    {
        auto& notifications = NotificationService::instance();
        QVERIFY(QCoro::waitFor(notifications.getFailedNotifications()).isEmpty());
        Preferences::instance().setValue(QString::fromLatin1(NotificationService::kFailedNotificationsKey),
                                         QStringList {QStringLiteral("{\"error\":\"e1\"}"), QStringLiteral("{\"error\":\"e2\"}")});
        const auto records = QCoro::waitFor(notifications.getFailedNotifications());
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].value(QStringLiteral("error")).toString(), QStringLiteral("e2"));
        QCoro::waitFor(notifications.clearFailedNotifications());
        QVERIFY(!Preferences::instance().contains(QString::fromLatin1(NotificationService::kFailedNotificationsKey)));
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(NotificationServiceTest)
#include "notification_service_test.moc"
