#include "test_registry.h"

#include "services/data_cache.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "services/team_service.h"
#include "team_test_support.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject teamServiceTestMember(const QString& userId, const QString& name)
{
    return QJsonObject {{"id", "m-" + userId}, {"userId", userId}, {"name", name}, {"email", userId + "@example.com"}};
}

QStringList teamServiceTestIds(const QByteArray& body)
{
    QStringList ids;
    for (const QJsonValue& id : QJsonDocument::fromJson(body).object().value(QStringLiteral("ids")).toArray())
        ids.append(id.toString());
    return ids;
}

QStringList teamServiceTestUserIds(const std::optional<QList<User>>& users)
{
    QStringList ids;
    for (const User& user : users.value_or(QList<User>()))
        ids.append(user.id);
    return ids;
}

bool teamServiceTestRefreshFailed = false;
QtMessageHandler teamServiceTestPreviousHandler = nullptr;

// Notes the data cache's line for a failed background refresh and keeps it out of the test log.
void teamServiceTestWatchLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("[DataCache] Background fetch failed: unexpected response")) {
        teamServiceTestRefreshFailed = true;
        return;
    }
    if (teamServiceTestPreviousHandler)
        teamServiceTestPreviousHandler(type, context, message);
}

PaginationMeta teamServiceTestPaging(int page, int limit, int total, int totalPages, bool hasNext, bool hasPrevious)
{
    PaginationMeta meta;
    meta.page = page;
    meta.limit = limit;
    meta.total = total;
    meta.totalPages = totalPages;
    meta.hasNext = hasNext;
    meta.hasPrevious = hasPrevious;
    return meta;
}

} // namespace

class TeamServiceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(preferencesDir_.isValid());
        Preferences::instance().useFile(preferencesDir_.filePath(QStringLiteral("prefs.ini")));
        DataCache::setClock(&clock_);
    }
    void init() { DataCache::clearAll(); }
    void cleanupTestCase() { DataCache::setClock(nullptr); }

    void batchGoesOutInSlicesOfFifty_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("slices");
        QTest::newRow("120 ids") << 120 << QList<int> {50, 50, 20};
        QTest::newRow("50 ids") << 50 << QList<int> {50};
        QTest::newRow("51 ids") << 51 << QList<int> {50, 1};
        QTest::newRow("no ids") << 0 << QList<int> {};
    }
    void batchGoesOutInSlicesOfFifty()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, slices);
        TeamStandIn standIn;
        standIn.service.route("POST", QStringLiteral("/api/teams/members/batch"), [](const StandInRequest& request, StandInReply& reply) {
            QJsonArray members {"not a member"};
            for (const QString& id : teamServiceTestIds(request.body))
                members.append(QJsonObject {{"userId", id}});
            reply.sendData(members);
        });
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids.append(QStringLiteral("u%1").arg(i));

        const QList<TeamMemberAccess> found = QCoro::waitFor(TeamService::getTeamMemberDetailsBatch(ids));
        QStringList sent;
        QList<int> sizes;
        for (const StandInRequest& request : standIn.service.requests()) {
            sent += teamServiceTestIds(request.body);
            sizes.append(static_cast<int>(teamServiceTestIds(request.body).size()));
        }
        QCOMPARE(sizes, slices);
        QCOMPARE(sent, ids);
        QStringList foundIds;
        for (const TeamMemberAccess& access : found)
            foundIds.append(access.userId);
        QCOMPARE(foundIds, ids);
    }

    void batchFailsWhenAnySliceFails()
    {
        TeamStandIn standIn;
        int calls = 0;
        standIn.service.route("POST", QStringLiteral("/api/teams/members/batch"), [&calls](const StandInRequest&, StandInReply& reply) {
            if (++calls == 2)
                reply.sendJson(QJsonObject {{"status", "error"}, {"data", QJsonArray {}}});
            else
                reply.sendData(QJsonArray {QJsonObject {{"userId", "x"}}});
        });
        QStringList ids;
        for (int i = 0; i < 120; ++i)
            ids.append(QString::number(i));
        std::exception_ptr keep;
        const ServiceStateError* error = teamFailureAs<ServiceStateError>(teamFailureOf(TeamService::getTeamMemberDetailsBatch(ids)), &keep);
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("Failed to fetch team member details"));
        QCOMPARE(calls, 2);
    }

    void memberListShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<PaginationMeta>("paging");
        QTest::newRow("bare list") << QByteArray(R"({"status": "success", "data": [{"name": "A"}, {"name": "B"}]})")
                << QStringList {"A", "B"} << teamServiceTestPaging(3, 10, 2, 1, false, false);
        QTest::newRow("map without items") << QByteArray(R"({"status": "success", "data": {"members": [{"name": "A"}]}})")
                << QStringList {} << teamServiceTestPaging(3, 10, 0, 1, false, false);
        QTest::newRow("page with pagination") << QByteArray(
                R"({"status": "success", "data": {"items": [{"name": "A"}], "pagination": {"page": 3, "limit": 10, "total": 21, "totalPages": 3, "hasMore": false, "hasPrevious": true}}})")
                << QStringList {"A"} << teamServiceTestPaging(3, 10, 21, 3, false, true);
        QTest::newRow("items without pagination") << QByteArray(R"({"status": "success", "data": {"items": [{"name": "A"}]}})")
                << QStringList {"A"} << teamServiceTestPaging(1, 20, 1, 1, false, false);
    }
    void memberListShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(PaginationMeta, paging);
        TeamStandIn standIn;
        standIn.service.route("GET", QStringLiteral("/api/teams/members"), [&body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "application/json");
        });
        const PaginatedResponse<TeamMember> page = QCoro::waitFor(TeamService::getTeamMembers({.page = 3, .limit = 10}));
        QCOMPARE(standIn.service.lastRequest()->rawQuery, QByteArray("page=3&limit=10"));
        QStringList got;
        for (const TeamMember& member : page.items)
            got.append(member.name);
        QCOMPARE(got, names);
        QCOMPARE(page.pagination, paging);
    }

    void memberListFailuresAreThrown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("status not success") << 200 << QByteArray(R"({"status": "error", "data": []})")
                << "Failed to fetch team members: unexpected response";
        QTest::newRow("member with a number id") << 200 << QByteArray(R"({"status": "success", "data": [{"id": 4}]})")
                << "items[0] could not be read";
        QTest::newRow("server error") << 500 << QByteArray("{}") << "HTTP 500 on GET /teams/members";
    }
    void memberListFailuresAreThrown()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TeamStandIn standIn;
        standIn.service.route("GET", QStringLiteral("/api/teams/members"), [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("[TeamService] Failed to fetch team members: ") + error));
        const std::exception_ptr failure = teamFailureOf(TeamService::getTeamMembers({}));
        std::exception_ptr keep;
        const std::exception* thrown = teamFailureAs<std::exception>(failure, &keep);
        QVERIFY(thrown);
        QCOMPARE(QString::fromUtf8(thrown->what()), error);
    }

    // Served from the cache for 300 s while a background read refreshes it; a team switch (clearAll)
    // makes the next call wait for a fresh read.
    void membersAsUsersAreCached()
    {
        TeamStandIn standIn;
        QJsonArray members {teamServiceTestMember("u1", "Ada"), QJsonObject {{"name", "No user id"}}, "skip"};
        standIn.service.route("GET", QStringLiteral("/api/teams/members"), [&members](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{"items", members}});
        });

        const std::optional<QList<User>> first = QCoro::waitFor(TeamService::getTeamMembersAsUsers());
        QCOMPARE(teamServiceTestUserIds(first), (QStringList {"u1", ""}));
        QCOMPARE(first->at(0).name, std::optional<QString>(QStringLiteral("Ada")));
        QCOMPARE(first->at(0).email, QStringLiteral("u1@example.com"));
        QVERIFY(standIn.service.lastRequest()->rawQuery.isEmpty());

        members = QJsonArray {teamServiceTestMember("u2", "Bea")};
        clock_.advance(299 * 1000);
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), (QStringList {"u1", ""}));
        QVERIFY(standIn.service.waitForRequestCount(2));
        QTRY_COMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u2"});

        members = QJsonArray {teamServiceTestMember("u3", "Cy")};
        DataCache::clearAll();
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u3"});

        members = QJsonArray {teamServiceTestMember("u4", "Di")};
        clock_.advance(301 * 1000);
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u4"});
    }

    // A failed read answers nothing and is not stored, so the next call asks again.
    void failedMemberReadIsNotCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"status": "error"})");
        QTest::newRow("status not success") << 200 << QByteArray(R"({"status": "error", "data": []})");
        QTest::newRow("items not a list") << 200 << QByteArray(R"({"status": "success", "data": {"items": {}}})");
    }
    void failedMemberReadIsNotCached()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TeamStandIn standIn;
        bool failing = true;
        standIn.service.route("GET", QStringLiteral("/api/teams/members"), [&](const StandInRequest&, StandInReply& reply) {
            if (failing)
                reply.send(status, body, "application/json");
            else
                reply.sendData(QJsonArray {teamServiceTestMember("u1", "Ada")});
        });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[TeamService\\] Failed to fetch team members as users: ")));
        QCOMPARE(QCoro::waitFor(TeamService::getTeamMembersAsUsers()), std::nullopt);
        QVERIFY(!Preferences::instance().keys().contains(QStringLiteral("team_members_raw_data")));

        failing = false;
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u1"});
        QCOMPARE(standIn.service.requests().size(), 2);
    }

    // A failed background refresh keeps the stored list.
    void failedRefreshKeepsTheStoredList()
    {
        TeamStandIn standIn;
        bool failing = false;
        standIn.service.route("GET", QStringLiteral("/api/teams/members"), [&failing](const StandInRequest&, StandInReply& reply) {
            if (failing)
                reply.sendJson(QJsonObject {{"status", "error"}});
            else
                reply.sendData(QJsonArray {teamServiceTestMember("u1", "Ada")});
        });
        QCoro::waitFor(TeamService::getTeamMembersAsUsers());
        failing = true;
        teamServiceTestRefreshFailed = false;
        const QtMessageHandler previous = qInstallMessageHandler(teamServiceTestWatchLog);
        teamServiceTestPreviousHandler = previous;
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u1"});
        QTRY_VERIFY(teamServiceTestRefreshFailed);
        qInstallMessageHandler(previous);
        QVERIFY(Preferences::instance().string(QStringLiteral("team_members_raw_data")).value_or(QString()).contains(QStringLiteral("u1")));
        QCOMPARE(teamServiceTestUserIds(QCoro::waitFor(TeamService::getTeamMembersAsUsers())), QStringList {"u1"});
    }

    void memberDetails()
    {
        TeamStandIn standIn;
        standIn.service.routeData("GET", QStringLiteral("/api/teams/members/:id"), teamServiceTestMember("u/1", "Ada"));
        const std::optional<QJsonObject> details = QCoro::waitFor(TeamService::getTeamMemberDetails(QStringLiteral("u/1")));
        QCOMPARE(details->value(QStringLiteral("name")).toString(), QStringLiteral("Ada"));
        QCOMPARE(standIn.service.lastRequest()->rawPath, QByteArray("/api/teams/members/u%2F1"));

        standIn.service.routeData("GET", QStringLiteral("/api/teams/members/:id"), QJsonArray {});
        QTest::ignoreMessage(QtDebugMsg, "[TeamService] Failed to fetch team member details: unexpected response");
        QCOMPARE(QCoro::waitFor(TeamService::getTeamMemberDetails(QStringLiteral("u1"))), std::nullopt);
    }

    void writesAnswerWhetherTheyWereSaved()
    {
        TeamStandIn standIn;
        QByteArray answer = R"({"status": "success"})";
        int status = 200;
        standIn.service.route("PATCH", QStringLiteral("/api/teams/members/:id"), [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, answer, "application/json");
        });
        standIn.service.route("PATCH", QStringLiteral("/api/teams/members/:id/permissions"), [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, answer, "application/json");
        });
        standIn.service.route("DELETE", QStringLiteral("/api/teams/members/:id"), [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, answer, "application/json");
        });
        const auto last = [&standIn] { return *standIn.service.lastRequest(); };

        QVERIFY(QCoro::waitFor(TeamService::updateMemberProfile(QStringLiteral("u/1"), QStringLiteral("ADMIN"))));
        QCOMPARE(last().body, QByteArray(R"({"role":"ADMIN"})"));
        QCOMPARE(last().rawPath, QByteArray("/api/teams/members/u%2F1"));
        QVERIFY(QCoro::waitFor(TeamService::updateMemberProfile(QStringLiteral("u1"), QStringLiteral("VIEWER"), QString(), QStringLiteral("Books"))));
        QCOMPARE(last().body, QByteArray(R"({"role":"VIEWER","introduction":"","responsibilities":"Books"})"));

        QVERIFY(QCoro::waitFor(TeamService::updateMemberPermissions(
                QStringLiteral("u1"), {{QStringLiteral("task_view"), true}, {QStringLiteral("ai_chat"), false}})));
        QCOMPARE(last().rawPath, QByteArray("/api/teams/members/u1/permissions"));
        QCOMPARE(last().body, QByteArray(R"({"permissions":{"task_view":true,"ai_chat":false}})"));

        QVERIFY(QCoro::waitFor(TeamService::removeTeamMember(QStringLiteral("u1"))));
        QCOMPARE(last().method, QByteArray("DELETE"));

        answer = R"({"status": "error"})";
        QVERIFY(!QCoro::waitFor(TeamService::removeTeamMember(QStringLiteral("u1"))));
        answer = "";
        QVERIFY(!QCoro::waitFor(TeamService::updateMemberProfile(QStringLiteral("u1"), QStringLiteral("ADMIN"))));
        status = 500;
        QTest::ignoreMessage(QtDebugMsg, "[TeamService] Failed to update member permissions: HTTP 500 on PATCH /teams/members/u1/permissions");
        QVERIFY(!QCoro::waitFor(TeamService::updateMemberPermissions(QStringLiteral("u1"), {})));
    }

private:
    QTemporaryDir preferencesDir_;
    FakeClock clock_;
};

QUENBY_TEST(TeamServiceTest)

#include "team_service_test.moc"
