#include "test_registry.h"

#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "services/team_access_service.h"
#include "team_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject teamAccessTestParse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

HttpFailure teamAccessTestFailure(int status, const QByteArray& body)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.error = status > 0 ? HttpErrorKind::BadResponse : HttpErrorKind::ConnectionError;
    return HttpFailure(response);
}

} // namespace

class TeamAccessServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { TeamAccessService::forgetCatalogs(); }
    void cleanupTestCase() { TeamAccessService::forgetCatalogs(); }

    // Callers share one catalog request; a failed one is forgotten and the next call asks again.
    void catalogIsRequestedOncePerProcess()
    {
        TeamStandIn standIn;
        QVERIFY(standIn.listening());
        int calls = 0;
        standIn.service.route("GET", "/api/teams/access/catalog", [&calls](const StandInRequest&, StandInReply& reply) {
            if (++calls == 1) {
                reply.sendError(500, QStringLiteral("down"));
                return;
            }
            reply.sendData(QJsonObject {{"nodes", QJsonArray {QJsonObject {{"node", "sales"}, {"label", "Sales"}}}},
                                        {"levels", QJsonArray {QJsonObject {{"level", 7}, {"label", "View"}}, "skip"}}});
        });

        auto first = TeamAccessService::accessCatalog();
        auto second = TeamAccessService::accessCatalog();
        const std::exception_ptr firstFailure = teamFailureOf(std::move(first));
        const std::exception_ptr secondFailure = teamFailureOf(std::move(second));
        std::exception_ptr keep;
        QVERIFY(teamFailureAs<HttpFailure>(firstFailure, &keep));
        QCOMPARE(teamFailureAs<HttpFailure>(secondFailure, &keep)->status(), 500);
        QCOMPARE(calls, 1);

        auto third = TeamAccessService::accessCatalog();
        auto fourth = TeamAccessService::accessCatalog();
        const AccessCatalog catalog = QCoro::waitFor(third);
        QCOMPARE(QCoro::waitFor(fourth), catalog);
        QCOMPARE(catalog.nodes, (QList<AccessNode> {{"sales", "Sales"}}));
        QCOMPARE(catalog.level(QStringLiteral("7"))->label, QStringLiteral("View"));
        QCOMPARE(catalog.level(QStringLiteral("edit")), std::nullopt);
        QCoro::waitFor(TeamAccessService::accessCatalog());
        QCOMPARE(calls, 2);
    }

    void grantFailuresBecomeRefusalsOnlyFor4xxWithWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refusal");     // empty: not a refusal
        QTest::addColumn<int>("httpStatus");      // the HttpFailure's status; 0: another error type

        QTest::newRow("403 with padded message") << 403 << QByteArray(R"({"message": " No. "})") << "No." << 0;
        QTest::newRow("409 with message") << 409 << QByteArray(R"({"message": "Already granted"})") << "Already granted" << 0;
        QTest::newRow("403 without message") << 403 << QByteArray(R"({"code": "x"})") << "" << 403;
        QTest::newRow("403 with blank message") << 403 << QByteArray(R"({"message": "   "})") << "" << 403;
        QTest::newRow("403 with a number as message") << 403 << QByteArray(R"({"message": 5})") << "" << 403;
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"message": "No."})") << "" << 500;
        QTest::newRow("grant that is not a map") << 200 << QByteArray(R"({"status": "success", "data": {"grant": "g"}})") << "" << 0;
        QTest::newRow("data that is not a map") << 200 << QByteArray(R"({"status": "success", "data": []})") << "" << 0;
    }
    void grantFailuresBecomeRefusalsOnlyFor4xxWithWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, refusal);
        QFETCH(int, httpStatus);
        TeamStandIn standIn;
        standIn.service.route("PUT", "/api/teams/access/grants", [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        const std::exception_ptr failure = teamFailureOf(TeamAccessService::putGrant(
                QStringLiteral("c1"), GranteeKind::contact, QStringLiteral("view"), QStringLiteral("sales")));
        std::exception_ptr keep;
        if (!refusal.isEmpty()) {
            const AccessRefusal* refused = teamFailureAs<AccessRefusal>(failure, &keep);
            QVERIFY(refused);
            QCOMPARE(refused->message(), refusal);
        } else if (httpStatus > 0) {
            const HttpFailure* http = teamFailureAs<HttpFailure>(failure, &keep);
            QVERIFY(http);
            QCOMPARE(http->status(), httpStatus);
        } else {
            QVERIFY(teamFailureAs<ServiceStateError>(failure, &keep));
        }
    }

    void grantRequestsAndAnswers()
    {
        TeamStandIn standIn;
        standIn.service.routeData("GET", "/api/teams/access/grants", QJsonObject {{"items", QJsonArray {
            "not a grant",
            QJsonObject {{"id", 12}, {"granteeId", "list-1"}, {"node", "sales"}, {"nodeLabel", "Sales"},
                         {"level", "view"}, {"memberUserId", "u1"}, {"granteeName", "Crew"}},
            QJsonObject {{"id", "g2"}},
        }}});
        standIn.service.routeData("PUT", "/api/teams/access/grants", QJsonObject {{"grant", QJsonObject {{"id", "g9"}, {"level", "edit"}}}});
        standIn.service.route("DELETE", "/api/teams/access/grants/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonValue());
        });

        const QList<AccessGrant> grants = QCoro::waitFor(TeamAccessService::grantsFor(QStringLiteral("list-1"), GranteeKind::list));
        QCOMPARE(grants.size(), 2);
        QCOMPARE(grants.at(0), (AccessGrant {"12", "list-1", "sales", "Sales", "view"}));
        QCOMPARE(grants.at(1).id, QStringLiteral("g2"));
        QCOMPARE(standIn.service.lastRequest("GET")->rawQuery, QByteArray("granteeKind=LIST&granteeId=list-1"));

        const AccessGrant stored = QCoro::waitFor(TeamAccessService::putGrant(
                QStringLiteral("c1"), GranteeKind::contact, QStringLiteral("edit"), QStringLiteral("sales")));
        QCOMPARE(stored.id, QStringLiteral("g9"));
        QCOMPARE(standIn.service.lastRequest("PUT")->body,
                 QByteArray(R"({"granteeKind":"CONTACT","granteeId":"c1","node":"sales","level":"edit"})"));

        // An id holding a slash stays one path segment.
        QVERIFY(!teamFailureOf(TeamAccessService::removeGrant(QStringLiteral("a/b"))));
        QCOMPARE(standIn.service.lastRequest("DELETE")->rawPath, QByteArray("/api/teams/access/grants/a%2Fb"));
    }

    void grantMemberUserIdMustBeText()
    {
        TeamStandIn standIn;
        standIn.service.routeData("GET", "/api/teams/access/grants",
                                  QJsonObject {{"items", QJsonArray {QJsonObject {{"id", "g"}, {"memberUserId", 4}}}}});
        std::exception_ptr keep;
        QVERIFY(teamFailureAs<ServiceStateError>(
                teamFailureOf(TeamAccessService::grantsFor(QStringLiteral("c"), GranteeKind::contact)), &keep));
    }

    void mineAnswersNothingOnFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("wholeBusiness");
        QTest::newRow("full access") << 200
                << QByteArray(R"({"status": "success", "data": {"wholeBusiness": true, "chat": true, "ownerName": "Ada"}})")
                << true << true;
        QTest::newRow("text true is not true") << 200
                << QByteArray(R"({"status": "success", "data": {"wholeBusiness": "true"}})") << true << false;
        QTest::newRow("owner name not text") << 200
                << QByteArray(R"({"status": "success", "data": {"ownerName": 3}})") << false << false;
        QTest::newRow("no data object") << 200 << QByteArray(R"({"status": "success"})") << false << false;
        QTest::newRow("refused") << 403 << QByteArray(R"({"code": "access_refused"})") << false << false;
    }
    void mineAnswersNothingOnFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        QFETCH(bool, wholeBusiness);
        TeamStandIn standIn;
        standIn.service.route("GET", "/api/teams/access/mine", [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        if (!read)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[TeamAccessService\\] access/mine failed: ")));
        const std::optional<MyAccess> access = QCoro::waitFor(TeamAccessService::mine());
        QCOMPARE(access.has_value(), read);
        if (access)
            QCOMPARE(access->wholeBusiness, wholeBusiness);
    }

    void teamContextRefusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        QTest::newRow("403 access_refused") << 403 << QByteArray(R"({"code": "access_refused"})") << true;
        QTest::newRow("403 account_suspended") << 403 << QByteArray(R"({"code": "account_suspended"})") << true;
        QTest::newRow("401 access_refused") << 401 << QByteArray(R"({"code": "access_refused"})") << false;
        QTest::newRow("403 another code") << 403 << QByteArray(R"({"code": "forbidden"})") << false;
        QTest::newRow("403 without a body") << 403 << QByteArray() << false;
        QTest::newRow("no answer") << 0 << QByteArray() << false;
    }
    void teamContextRefusal()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QCOMPARE(isTeamAccessRefusal(teamAccessTestFailure(status, body)), refused);
        QCOMPARE(isTeamAccessRefusal(std::make_exception_ptr(teamAccessTestFailure(status, body))), refused);
        QVERIFY(!isTeamAccessRefusal(ServiceStateError(QStringLiteral("access_refused"))));
        QVERIFY(!isTeamAccessRefusal(std::exception_ptr()));
    }

    void permissionCatalogViews()
    {
        const PermissionCatalog catalog = *PermissionCatalog::fromJson(teamAccessTestParse(R"({"sections": [
            {"id": "s1", "label": "Work", "permissions": [
                {"key": "task_view", "label": "See tasks"},
                {"key": "task_management", "label": "Change tasks", "requires": "task_view"},
                {"key": "secret", "hidden": true, "requires": ""},
                {"key": "odd", "hidden": "true"}
            ]},
            {"label": "Hidden only", "permissions": [{"key": "h1", "hidden": true}, {"key": "h2", "hidden": true}]},
            "not a section"
        ]})"));
        QCOMPARE(catalog.sections.size(), 2);
        QCOMPARE(catalog.visibleSections().size(), 1);
        QCOMPARE(catalog.visibleKeys(), (QStringList {"task_view", "task_management", "odd"}));
        QCOMPARE(catalog.allKeys(), (QStringList {"task_view", "task_management", "secret", "odd", "h1", "h2"}));
        QCOMPARE(catalog.requiresMap(), (QHash<QString, QString> {{"task_management", "task_view"}}));

        QCOMPARE(PermissionCatalog::fromJson(teamAccessTestParse(R"({"sections": {}})")), std::nullopt);
        QCOMPARE(PermissionCatalog::fromJson(teamAccessTestParse(
                R"({"sections": [{"permissions": [{"key": "k", "description": 4}]}]})")), std::nullopt);
        QVERIFY(PermissionCatalog::fromJson(teamAccessTestParse(R"({"sections": null})"))->sections.isEmpty());
    }
};

QUENBY_TEST(TeamAccessServiceTest)

#include "team_access_service_test.moc"
