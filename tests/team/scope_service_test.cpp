#include "test_registry.h"

#include "services/http/http_failure.h"
#include "services/scope/scope_service.h"
#include "services/scope/source_places_service.h"
#include "services/service_state_error.h"
#include "team_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// Answers every request on `method` `pattern` with `status` and the raw `body`.
void scopeTestAnswer(StandInService& service, const QByteArray& method, const QString& pattern, int status, const QByteArray& body)
{
    service.route(method, pattern, [status, body](const StandInRequest&, StandInReply& reply) {
        reply.send(status, body, "application/json");
    });
}

} // namespace

class ScopeServiceTest : public QObject {
    Q_OBJECT
private slots:
    void pickOptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("groups");
        QTest::newRow("groups at the top level") << 200
                << QByteArray(R"({"groups": [{"kind": "branch", "items": [{"token": "subject:n", "label": "N"}]}], "untagged": {"count": 1}})")
                << true << 1;
        QTest::newRow("body that is not a map") << 200 << QByteArray(R"([1, 2])") << true << 0;
        QTest::newRow("team refuses access") << 403 << QByteArray(R"({"code": "access_refused", "message": "No"})") << true << 0;
        QTest::newRow("account suspended") << 403 << QByteArray(R"({"code": "account_suspended"})") << true << 0;
        QTest::newRow("other 403") << 403 << QByteArray(R"({"code": "forbidden"})") << false << 0;
        QTest::newRow("server error") << 500 << QByteArray(R"({"code": "access_refused"})") << false << 0;
    }
    void pickOptions()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        QFETCH(int, groups);
        TeamStandIn standIn;
        scopeTestAnswer(standIn.service, "GET", QStringLiteral("/api/dashboard/scopes"), status, body);
        if (!answered)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[ScopeService\\] fetchPickOptions failed: HTTP")));
        ScopeService scopes;
        const std::optional<DashboardPickOptions> options = QCoro::waitFor(scopes.fetchPickOptions());
        QCOMPARE(options.has_value(), answered);
        if (options)
            QCOMPARE(options->groups.size(), groups);
    }

    void writesSendTheirBodies()
    {
        TeamStandIn standIn;
        const QJsonObject subject {{"id", "s1"}, {"name", "North"}};
        standIn.service.routeData("POST", QStringLiteral("/api/user/operates-subjects"), subject);
        standIn.service.routeData("PATCH", QStringLiteral("/api/user/operates-subjects/:id"), subject);
        standIn.service.routeData("DELETE", QStringLiteral("/api/user/operates-subjects/:id"), QJsonValue());
        standIn.service.routeData("PATCH", QStringLiteral("/api/user/operates-subjects/kinds"), QJsonValue());
        ScopeService scopes;
        const auto lastBody = [&standIn] { return standIn.service.lastRequest()->body; };

        QCOMPARE(QCoro::waitFor(scopes.addOperates({.name = QStringLiteral("North")})).name, QStringLiteral("North"));
        QCOMPARE(lastBody(), QByteArray(R"({"name":"North"})"));
        QCoro::waitFor(scopes.addOperates({.canonicalId = QStringLiteral("c"), .name = QStringLiteral("n"),
                                           .category = QStringLiteral("PLACE"), .unitKind = QStringLiteral("branch"),
                                           .startedOn = QStringLiteral("2024-01-01"), .insideId = QStringLiteral("p")}));
        QCOMPARE(lastBody(), QByteArray(R"({"canonicalId":"c","name":"n","category":"PLACE","unitKind":"branch","startedOn":"2024-01-01","insideId":"p"})"));

        QCoro::waitFor(scopes.renameOperates(QStringLiteral("a/b"), QStringLiteral("South")));
        QCOMPARE(lastBody(), QByteArray(R"({"name":"South"})"));
        QCOMPARE(standIn.service.lastRequest()->rawPath, QByteArray("/api/user/operates-subjects/a%2Fb"));
        QCoro::waitFor(scopes.setInside(QStringLiteral("s1"), std::nullopt));
        QCOMPARE(lastBody(), QByteArray(R"({"insideId":null})"));
        QCoro::waitFor(scopes.setInside(QStringLiteral("s1"), QStringLiteral("p")));
        QCOMPARE(lastBody(), QByteArray(R"({"insideId":"p"})"));

        QCoro::waitFor(scopes.setDates(QStringLiteral("s1"), true, std::nullopt));
        QCOMPARE(lastBody(), QByteArray(R"({"completedOn":null})"));
        QCoro::waitFor(scopes.setDates(QStringLiteral("s1"), false, QStringLiteral("2024-05-01")));
        QCOMPARE(lastBody(), QByteArray(R"({"completedOn":"2024-05-01"})"));
        QCoro::waitFor(scopes.setDates(QStringLiteral("s1"), true, QStringLiteral("2024-05-01")));
        QCOMPARE(lastBody(), QByteArray(R"({"completedOn":null})"));
        QCoro::waitFor(scopes.setDates(QStringLiteral("s1"), false, std::nullopt));
        QCOMPARE(lastBody(), QByteArray("{}"));

        QCoro::waitFor(scopes.removeOperates(QStringLiteral("s1")));
        QCOMPARE(standIn.service.lastRequest()->method, QByteArray("DELETE"));
        QVERIFY(lastBody().isEmpty());

        QCoro::waitFor(scopes.renameKind(QStringLiteral("branch"), QStringLiteral("site"), QString()));
        QCOMPARE(lastBody(), QByteArray(R"({"from":"branch","to":"site"})"));
        QCoro::waitFor(scopes.renameKind(QStringLiteral("branch"), QStringLiteral("site"), QStringLiteral("sites")));
        QCOMPARE(lastBody(), QByteArray(R"({"from":"branch","to":"site","plural":"sites"})"));
    }

    void writesThrowTheirFailures()
    {
        TeamStandIn standIn;
        standIn.service.routeData("POST", QStringLiteral("/api/user/operates-subjects"), QJsonArray {});
        scopeTestAnswer(standIn.service, "PATCH", QStringLiteral("/api/user/operates-subjects/:id"), 500, "{}");
        scopeTestAnswer(standIn.service, "DELETE", QStringLiteral("/api/user/operates-subjects/:id"), 404, "{}");
        ScopeService scopes;
        std::exception_ptr keep;
        const ServiceStateError* malformed = teamFailureAs<ServiceStateError>(
                teamFailureOf(scopes.addOperates({.name = QStringLiteral("x")})), &keep);
        QVERIFY(malformed);
        QCOMPARE(QString::fromUtf8(malformed->what()), QStringLiteral("ScopeService.addOperates: malformed response"));
        QCOMPARE(teamFailureAs<HttpFailure>(teamFailureOf(scopes.setDates(QStringLiteral("s"), true, std::nullopt)), &keep)->status(), 500);
        QCOMPARE(teamFailureAs<HttpFailure>(teamFailureOf(scopes.setInside(QStringLiteral("s"), std::nullopt)), &keep)->status(), 500);
        QCOMPARE(teamFailureAs<HttpFailure>(teamFailureOf(scopes.removeOperates(QStringLiteral("s"))), &keep)->status(), 404);
    }

    void readsListsAndAnswersEmptyOnFailure()
    {
        TeamStandIn standIn;
        standIn.service.routeData("GET", QStringLiteral("/api/user/operates-subjects"),
                                  QJsonArray {QJsonObject {{"id", "a"}}, "skip", QJsonObject {{"id", "b"}}});
        standIn.service.routeData("GET", QStringLiteral("/api/user/operates-subjects/kinds"), QJsonObject {{"kinds", QJsonArray {
            QJsonObject {{"kind", "branch"}}, QJsonObject {{"kind", ""}}, QJsonObject {{"kind", 3}}, "site",
            QJsonObject {{"kind", "branch"}}}}});
        standIn.service.routeData("GET", QStringLiteral("/api/catalog/constituencies"), QJsonArray {
            QJsonObject {{"id", 101}, {"name", "North Side"}, {"state", "KA"}, {"level", "assembly"}}, 7});
        ScopeService scopes;

        const QList<Subject> subjects = QCoro::waitFor(scopes.fetchOperatesSubjects());
        QCOMPARE(subjects.size(), 2);
        QCOMPARE(subjects.at(1).id, QStringLiteral("b"));
        QCOMPARE(QCoro::waitFor(scopes.listKinds()), (QStringList {"branch", "branch"}));

        const QList<CanonicalConstituency> found = QCoro::waitFor(
                scopes.searchConstituencies(QStringLiteral("IN"), QStringLiteral("assembly"), QStringLiteral("north side"), QStringLiteral("KA")));
        QCOMPARE(found, (QList<CanonicalConstituency> {{"101", "North Side", "KA", "assembly", std::nullopt}}));
        QCOMPARE(standIn.service.lastRequest()->rawQuery, QByteArray("country=IN&state=KA&level=assembly&q=north+side&limit=50"));
        QCoro::waitFor(scopes.searchConstituencies(QStringLiteral("IN")));
        QCOMPARE(standIn.service.lastRequest()->rawQuery, QByteArray("country=IN&limit=50"));

        for (const char* path : {"/api/user/operates-subjects", "/api/user/operates-subjects/kinds", "/api/catalog/constituencies"})
            scopeTestAnswer(standIn.service, "GET", QLatin1String(path), 502, "{}");
        for (const char* operation : {"fetchOperatesSubjects", "listKinds", "searchConstituencies"})
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("[ScopeService] %1 failed: HTTP 502 on GET %2")
                    .arg(QLatin1String(operation), operation == QByteArray("listKinds") ? "/user/operates-subjects/kinds"
                         : operation == QByteArray("fetchOperatesSubjects") ? "/user/operates-subjects" : "/catalog/constituencies")));
        QVERIFY(QCoro::waitFor(scopes.fetchOperatesSubjects()).isEmpty());
        QVERIFY(QCoro::waitFor(scopes.listKinds()).isEmpty());
        QVERIFY(QCoro::waitFor(scopes.searchConstituencies(QStringLiteral("IN"))).isEmpty());
    }

    void resolveKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");  // empty: nothing resolved
        QTest::addColumn<QString>("plural");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("full answer") << 200
                << QByteArray(R"({"status": "success", "data": {"resolved": {"kind": "site", "plural": "sites", "isNew": true}}})")
                << "site" << "sites" << true;
        QTest::newRow("missing plural uses the kind") << 200
                << QByteArray(R"({"status": "success", "data": {"resolved": {"kind": "branch", "isNew": "true"}}})")
                << "branch" << "branch" << false;
        QTest::newRow("empty kind") << 200 << QByteArray(R"({"status": "success", "data": {"resolved": {"kind": ""}}})") << "" << "" << false;
        QTest::newRow("resolved not a map") << 200 << QByteArray(R"({"status": "success", "data": {"resolved": "site"}})") << "" << "" << false;
        QTest::newRow("server error") << 500 << QByteArray("{}") << "" << "" << false;
    }
    void resolveKind()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, plural);
        QFETCH(bool, isNew);
        TeamStandIn standIn;
        scopeTestAnswer(standIn.service, "GET", QStringLiteral("/api/user/operates-subjects/kinds"), status, body);
        if (status != 200)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[ScopeService\\] resolveKind failed: ")));
        ScopeService scopes;
        const std::optional<KindResolution> resolution = QCoro::waitFor(scopes.resolveKind(QStringLiteral("our shops")));
        QCOMPARE(standIn.service.lastRequest()->rawQuery, QByteArray("phrase=our+shops"));
        QCOMPARE(resolution.has_value(), !kind.isEmpty());
        if (resolution)
            QCOMPARE(*resolution, (KindResolution {isNew, kind, plural}));
    }

    void sourcePlacesReadAndAssign()
    {
        TeamStandIn standIn;
        standIn.service.routeData("GET", QStringLiteral("/api/orlo/source-places/unassigned"), QJsonObject {
            {"total", 9.7},
            {"places", QJsonArray {QJsonObject {{"subjectId", "p1"}, {"name", "North"}, {"hint", "  main  "}},
                                   QJsonObject {{"subjectId", "p2"}}, "x"}},
            {"items", QJsonArray {QJsonObject {{"streamId", "s1"}, {"label", "Inbox"}, {"detail", "   "}},
                                  QJsonObject {{"label", "no stream"}}}},
        });
        standIn.service.routeData("PUT", QStringLiteral("/api/orlo/source-places"), QJsonValue());
        SourcePlacesService places;

        const UnassignedSources open = QCoro::waitFor(places.fetchUnassigned());
        QCOMPARE(standIn.service.lastRequest()->rawQuery, QByteArray("limit=200"));
        QCOMPARE(open.total, 9);
        QCOMPARE(open.places, (QList<OperatorPlace> {{"p1", "North", QStringLiteral("main")}}));
        QCOMPARE(open.items.size(), 1);
        QCOMPARE(open.items.at(0).streamId, QStringLiteral("s1"));
        QCOMPARE(open.items.at(0).label, QStringLiteral("Inbox"));
        QCOMPARE(open.items.at(0).detail, std::nullopt);

        QCoro::waitFor(places.assign({QStringLiteral("s1"), QStringLiteral("s2")}, std::nullopt));
        QCOMPARE(standIn.service.lastRequest()->body, QByteArray(R"({"streamIds":["s1","s2"],"placeId":null})"));
        QCoro::waitFor(places.assign({QStringLiteral("s1")}, QStringLiteral("p1")));
        QCOMPARE(standIn.service.lastRequest()->body, QByteArray(R"({"streamIds":["s1"],"placeId":"p1"})"));
    }

    void sourcePlacesOddAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");  // empty: an empty answer
        QTest::newRow("data is a list") << 200 << QByteArray(R"({"status": "success", "data": []})") << "";
        QTest::newRow("data missing") << 200 << QByteArray(R"({"status": "success"})") << "";
        QTest::newRow("items not a list") << 200 << QByteArray(R"({"status": "success", "data": {"items": {}}})") << "ServiceStateError";
        QTest::newRow("server error") << 503 << QByteArray("{}") << "HttpFailure";
    }
    void sourcePlacesOddAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        TeamStandIn standIn;
        scopeTestAnswer(standIn.service, "GET", QStringLiteral("/api/orlo/source-places/unassigned"), status, body);
        SourcePlacesService places;
        if (failure.isEmpty()) {
            const UnassignedSources open = QCoro::waitFor(places.fetchUnassigned());
            QVERIFY(open.items.isEmpty() && open.places.isEmpty());
            QCOMPARE(open.total, 0);
            return;
        }
        std::exception_ptr keep;
        const std::exception_ptr thrown = teamFailureOf(places.fetchUnassigned());
        QVERIFY(failure == QLatin1String("HttpFailure") ? teamFailureAs<HttpFailure>(thrown, &keep) != nullptr
                                                      : teamFailureAs<ServiceStateError>(thrown, &keep) != nullptr);
    }
};

QUENBY_TEST(ScopeServiceTest)

#include "scope_service_test.moc"
