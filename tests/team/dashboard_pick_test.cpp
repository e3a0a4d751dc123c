#include "test_registry.h"

#include "models/dashboard_pick.h"
#include "services/scope/page_pick.h"
#include "config/service_locator.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject dashboardPickTestParse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

std::optional<QString> dashboardPickTestText(const QVariant& value)
{
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

class DashboardPickTestOrchestrator : public WidgetOrchestratorPort {
public:
    std::optional<QString> token;
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override {}
    int providerCount() const override { return 0; }
    std::optional<QString> currentScopeToken() const override { return token; }
};

} // namespace

class DashboardPickTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ServiceLocator::instance().setWidgetOrchestrator(nullptr); }

    void subjectIdOf_data()
    {
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("subject token") << QVariant("subject:s-42") << QVariant("s-42");
        QTest::newRow("id holding a colon") << QVariant("subject:a:b") << QVariant("a:b");
        QTest::newRow("prefix alone") << QVariant("subject:") << QVariant();
        QTest::newRow("group token") << QVariant("group:branches") << QVariant();
        QTest::newRow("bare id") << QVariant("s-42") << QVariant();
        QTest::newRow("no token") << QVariant() << QVariant();
    }
    void subjectIdOf()
    {
        QFETCH(QVariant, token);
        QFETCH(QVariant, expected);
        QCOMPARE(DashboardPick::subjectIdOf(dashboardPickTestText(token)), dashboardPickTestText(expected));
    }

    void upgradeLegacy_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("nothing stored") << QVariant() << QVariant();
        QTest::newRow("empty text") << QVariant("") << QVariant();
        QTest::newRow("bare id") << QVariant("s-42") << QVariant("subject:s-42");
        QTest::newRow("subject token unchanged") << QVariant("subject:s-42") << QVariant("subject:s-42");
        QTest::newRow("group token unchanged") << QVariant("kind:branch") << QVariant("kind:branch");
        QTest::newRow("any text with a colon unchanged") << QVariant("a:") << QVariant("a:");
    }
    void upgradeLegacy()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        QCOMPARE(DashboardPick::upgradeLegacy(dashboardPickTestText(stored)), dashboardPickTestText(expected));
    }

    void readsOptionsWithParentLabels()
    {
        const DashboardPickOptions options = DashboardPickOptions::fromJson(dashboardPickTestParse(R"({
            "groups": [
                {"kind": "branch", "label": "Branches", "unitKind": "branch", "items": [
                    {"token": "subject:north", "label": "North"},
                    {"token": "subject:north-a", "label": "North A", "insideId": "north", "hint": "2 desks"},
                    {"token": "subject:lost", "label": "Lost", "insideId": "gone"},
                    {"label": "no token"},
                    "not a pick"
                ]},
                {"kind": "empty", "label": "Only tokenless", "items": [{"label": "x"}, {"token": ""}]},
                {"kind": "none", "label": "No items"},
                {"kind": 7, "label": "Numbers", "items": [{"token": 12, "label": "Twelve", "insideId": "north"},
                                                          {"token": "subject:north", "label": "North, renamed"}]},
                "not a group"
            ],
            "untagged": {"count": 3.0}
        })"));
        QCOMPARE(options.groups.size(), 2);
        const DashboardPickGroup& branches = options.groups.at(0);
        QCOMPARE(branches.unitKind, std::optional<QString>(QStringLiteral("branch")));
        QCOMPARE(branches.items.size(), 3);
        QCOMPARE(branches.items.at(0).kind, QStringLiteral("branch"));
        QCOMPARE(branches.items.at(0).insideLabel, std::nullopt);
        // The later pick with the same token wins the label.
        QCOMPARE(branches.items.at(1).insideLabel, std::optional<QString>(QStringLiteral("North, renamed")));
        QCOMPARE(branches.items.at(1).hint, std::optional<QString>(QStringLiteral("2 desks")));
        QCOMPARE(branches.items.at(2).insideId, std::optional<QString>(QStringLiteral("gone")));
        QCOMPARE(branches.items.at(2).insideLabel, std::nullopt);

        const DashboardPickGroup& numbers = options.groups.at(1);
        QCOMPARE(numbers.kind, QStringLiteral("7"));
        QCOMPARE(numbers.items.at(0).token, QStringLiteral("12"));
        QCOMPARE(numbers.items.at(0).kind, QStringLiteral("7"));
        QCOMPARE(options.untaggedCount, 3);
    }

    void untaggedCount_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << QByteArray("{}") << 0;
        QTest::newRow("not a map") << QByteArray(R"({"untagged": 4})") << 0;
        QTest::newRow("count as text") << QByteArray(R"({"untagged": {"count": "4"}})") << 0;
        QTest::newRow("fraction truncated") << QByteArray(R"({"untagged": {"count": 4.9}})") << 4;
        QTest::newRow("groups not a list") << QByteArray(R"({"groups": {"kind": "x"}, "untagged": {"count": 2}})") << 2;
    }
    void untaggedCount()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const DashboardPickOptions options = DashboardPickOptions::fromJson(dashboardPickTestParse(json));
        QCOMPARE(options.untaggedCount, expected);
        QVERIFY(options.groups.isEmpty());
    }

    void pickAnswerOf_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PickAnswer>("expected");
        QTest::newRow("narrowed") << QByteArray(R"({"narrowing": {"state": "narrowed"}})") << PickAnswer::narrowed;
        QTest::newRow("whole business") << QByteArray(R"({"narrowing": {"state": "whole_business"}})") << PickAnswer::wholeBusiness;
        QTest::newRow("other state") << QByteArray(R"({"narrowing": {"state": "partial"}})") << PickAnswer::none;
        QTest::newRow("no state") << QByteArray(R"({"narrowing": {}})") << PickAnswer::none;
        QTest::newRow("narrowing as bare text") << QByteArray(R"({"narrowing": "narrowed"})") << PickAnswer::none;
        QTest::newRow("no narrowing") << QByteArray(R"({"items": []})") << PickAnswer::none;
    }
    void pickAnswerOf()
    {
        QFETCH(QByteArray, json);
        QFETCH(PickAnswer, expected);
        QCOMPARE(::pickAnswerOf(dashboardPickTestParse(json)), expected);
    }

    void currentPickFollowsTheRegisteredOrchestrator()
    {
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        QCOMPARE(currentPickToken(), std::nullopt);
        QVERIFY(currentPickQuery().isEmpty());

        DashboardPickTestOrchestrator orchestrator;
        ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
        QVERIFY(currentPickQuery().isEmpty());  // whole business
        orchestrator.token = QStringLiteral("subject:north");
        QCOMPARE(currentPickQuery(), (QueryItems {{QStringLiteral("scope"), QStringLiteral("subject:north")}}));
        orchestrator.token = QStringLiteral("kind:branch");
        QCOMPARE(currentPickToken(), std::optional<QString>(QStringLiteral("kind:branch")));
    }
};

QUENBY_TEST(DashboardPickTest)

#include "dashboard_pick_test.moc"
