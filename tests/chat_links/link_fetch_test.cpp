#include "api_session_fixture.h"
#include "log_capture.h"
#include "test_registry.h"

#include "widgets/chat/link_cards.h"

#include <QJsonArray>
#include <QTest>

namespace {

struct LinkFetchOutcome {
    std::optional<EntityLinkDisplay> display;
    bool threw = false;
};

// Runs the fetch to its end; a failure is recorded instead of escaping (waitFor would hang on it).
QCoro::Task<LinkFetchOutcome> linkFetchCaught(LinkKind kind, QString id, QString text)
{
    LinkFetchOutcome outcome;
    try {
        outcome.display = co_await fetchEntityLinkDisplay(kind, id, text);
    } catch (...) {
        outcome.threw = true;
    }
    co_return outcome;
}

} // namespace

class LinkFetchTest : public QObject {
    Q_OBJECT
private slots:
    void fetchesEachKind()
    {
        ApiSessionFixture fx;
        fx.storeTokens("access", "refresh", 3600 * 1000);
        const int year = QDate::currentDate().year();
        fx.service.routeData("GET", "/tasks/t1", QJsonObject { { "title", "Call the bank" }, { "status", "IN_PROGRESS" },
                                                                { "dueDate", QStringLiteral("%1-07-01T10:00:00Z").arg(year) } });
        fx.service.routeData("GET", "/goals/g1", QJsonObject { { "name", "Grow" }, { "status", "achieved" } });
        fx.service.routeData("GET", "/decisions/d1", QJsonObject { { "description", "" }, { "status", "PAUSED" }, { "triggerCount", 2 } });
        fx.service.routeData("GET", "/notes/n1", QJsonObject { { "title", "" }, { "content", "\nFirst line\n" },
                                                                { "tags", QJsonArray { "playbook:open" } } });
        fx.service.route("GET", "/reports/r1", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "id", "r1" }, { "title", "" }, { "anchorSubjectName", "Acme" }, { "period", "weekly" } });
        });
        fx.service.routeData("GET", "/contacts/c1", QJsonObject { { "name", "Ann" }, { "organization", "Acme" }, { "title", "CEO" } });
        fx.service.routeData("GET", "/teams/members/m1", QJsonObject { { "firstName", "Bo" }, { "email", "bo@x.test" } });

        auto fetch = [&](LinkKind kind, const QString& id, const QString& text = QStringLiteral("link")) {
            return fx.run(linkFetchCaught(kind, id, text));
        };
        QCOMPARE(fetch(LinkKind::task, "t1").display, (std::optional<EntityLinkDisplay> { { "Call the bank", "Working on it - due 1 Jul" } }));
        QCOMPARE(fetch(LinkKind::goal, "g1").display, (std::optional<EntityLinkDisplay> { { "Grow", "Achieved" } }));
        QCOMPARE(fetch(LinkKind::decision, "d1", "Refunds").display, (std::optional<EntityLinkDisplay> { { "Refunds", "Paused - triggered 2 times" } }));
        QCOMPARE(fetch(LinkKind::note, "n1").display, (std::optional<EntityLinkDisplay> { { "Playbook", "Playbook · First line" } }));
        QCOMPARE(fetch(LinkKind::report, "r1").display, (std::optional<EntityLinkDisplay> { { "Acme", "Acme - Weekly" } }));
        QCOMPARE(fetch(LinkKind::contact, "c1").display, (std::optional<EntityLinkDisplay> { { "Ann", "CEO at Acme" } }));
        QCOMPARE(fetch(LinkKind::teamMember, "m1").display, (std::optional<EntityLinkDisplay> { { "Bo", "bo@x.test" } }));
        QVERIFY(!fetch(LinkKind::subject, "s1").display);
    }

    void failures()
    {
        ApiSessionFixture fx;
        fx.storeTokens("access", "refresh", 3600 * 1000);
        fx.service.route("GET", "/tasks/gone", [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, QStringLiteral("missing")); });
        fx.service.route("GET", "/decisions/d2", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "error" }, { "data", QJsonObject { { "description", "x" } } } });
        });
        fx.service.route("GET", "/reports/odd", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject { { "items", 1 } }); });
        fx.service.route("GET", "/contacts/c2", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });

        LogCapture log(QStringLiteral("quenby.chat"));
        // Services that swallow their failures give nothing; reports and contacts pass theirs on.
        const LinkFetchOutcome task = fx.run(linkFetchCaught(LinkKind::task, "gone", "x"));
        QVERIFY(!task.display && !task.threw);
        const LinkFetchOutcome decision = fx.run(linkFetchCaught(LinkKind::decision, "d2", "x"));
        QVERIFY(!decision.display && !decision.threw);
        QVERIFY(fx.run(linkFetchCaught(LinkKind::report, "odd", "x")).threw);
        QVERIFY(fx.run(linkFetchCaught(LinkKind::contact, "c2", "x")).threw);
        QVERIFY(fx.run(linkFetchCaught(LinkKind::contact, "  ", "x")).threw);

        // Each failure is logged once, as a warning of the service that read the record.
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 4);
        QVERIFY2(warnings[0].startsWith(QStringLiteral("[LinkPreviewService] task(gone) failed: ")), qPrintable(warnings[0]));
        QCOMPARE(warnings[1], QStringLiteral("[LinkPreviewService] report(odd) failed: Unexpected /reports/:id response shape"));
        QVERIFY2(warnings[2].startsWith(QStringLiteral("[LinkPreviewService] contact(c2) failed: ")), qPrintable(warnings[2]));
        QCOMPARE(warnings[3], QStringLiteral("[LinkPreviewService] contact(  ) failed: Contact ID cannot be empty"));
        QCOMPARE(log.messages().size(), 4);
    }
};

QUENBY_TEST(LinkFetchTest)
#include "link_fetch_test.moc"
