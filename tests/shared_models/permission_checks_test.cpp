#include "test_registry.h"

#include "utils/permission_utils.h"
#include "widgets/home/home_context_bridge.h"

#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

class FakePermissionFlags : public PermissionFlagSet {
public:
    explicit FakePermissionFlags(QStringList granted)
        : granted_(std::move(granted))
    {
    }
    bool hasPermission(const QString& key) const override { return granted_.contains(key); }
    QStringList grantedKeys() const override { return granted_; }

private:
    QStringList granted_;
};

CurrentTeam permissionTeam(const QStringList& granted)
{
    return TeamMembershipView { QStringLiteral("leader-1"), QStringLiteral("Lee"),
                                std::make_shared<FakePermissionFlags>(granted) };
}

} // namespace

class PermissionChecksTest : public QObject {
    Q_OBJECT
private slots:
    void requiredPermissionByWholeSegments_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("permission"); // empty: none
        QTest::newRow("query ignored") << QStringLiteral("/tasks?x=1") << QStringLiteral("task_view");
        QTest::newRow("fragment ignored") << QStringLiteral("/tasks#top") << QStringLiteral("task_view");
        QTest::newRow("/digests") << QStringLiteral("/digests") << QStringLiteral("content_management");
        QTest::newRow("/digest") << QStringLiteral("/digest") << QStringLiteral("content_management");
        QTest::newRow("below the brand kit") << QStringLiteral("/profile/brand-kit/logos/2") << QStringLiteral("brand_kit_view");
        QTest::newRow("settings need nothing") << QStringLiteral("/settings") << QString();
        QTest::newRow("team selector is not the team page") << QStringLiteral("/team-selector") << QString();
        QTest::newRow("below the team page") << QStringLiteral("/team/members") << QStringLiteral("team_view");
        QTest::newRow("conversation page") << QStringLiteral("/conversation/abc") << QStringLiteral("ai_chat");
        QTest::newRow("a longer word is another route") << QStringLiteral("/tasksboard") << QString();
        QTest::newRow("trailing slash") << QStringLiteral("/calendar/") << QStringLiteral("calendar_view");
        QTest::newRow("sms templates") << QStringLiteral("/configurations/sms-templates?id=3") << QStringLiteral("messaging_view");
        QTest::newRow("other configurations need nothing") << QStringLiteral("/configurations") << QString();
        QTest::newRow("root") << QStringLiteral("/") << QString();
    }
    void requiredPermissionByWholeSegments()
    {
        QFETCH(QString, route);
        QFETCH(QString, permission);
        QCOMPARE(PermissionUtils::getRequiredPermission(route).value_or(QString()), permission);
    }

    void routeDecisions_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("redirect"); // empty: go on
        QTest::newRow("member without task_view is sent home")
            << true << QStringList { QStringLiteral("calendar_view") } << QStringLiteral("/tasks?x=1") << QStringLiteral("/dashboard");
        QTest::newRow("member with task_view goes on") << true << QStringList { QStringLiteral("task_view") } << QStringLiteral("/tasks?x=1") << QString();
        QTest::newRow("owner goes on whatever the flags") << false << QStringList() << QStringLiteral("/tasks?x=1") << QString();
        QTest::newRow("member on a free route goes on") << true << QStringList() << QStringLiteral("/settings") << QString();
        QTest::newRow("member on the team selector goes on") << true << QStringList() << QStringLiteral("/team-selector") << QString();
    }
    void routeDecisions()
    {
        QFETCH(bool, member);
        QFETCH(QStringList, granted);
        QFETCH(QString, route);
        QFETCH(QString, redirect);
        const CurrentTeam team = member ? permissionTeam(granted) : std::nullopt;
        const RoutePermissionDecision decision = PermissionUtils::decideRoute(team, route, QStringLiteral("/dashboard"));
        QCOMPARE(decision.redirectTo.value_or(QString()), redirect);
        QCOMPARE(decision.showRefusedToast, !redirect.isEmpty());
        QCOMPARE(PermissionUtils::canAccessRoute(team, route), redirect.isEmpty());
    }

    void routeGuardRedirectsAndToastsOnceAfterTheFrame()
    {
        QObject page;
        CurrentTeam team = permissionTeam({ QStringLiteral("calendar_view") });
        int toasts = 0;
        const RoutePermissionGuard guard = PermissionUtils::routeGuard(
            &page, [&team] { return team; }, [] { return QStringLiteral("/dashboard"); }, [&toasts] { ++toasts; });

        QCOMPARE(guard(QStringLiteral("/tasks")), QStringLiteral("/dashboard"));
        QCOMPARE(toasts, 0); // not before the redirect frame
        QTRY_COMPARE(toasts, 1);
        QCOMPARE(guard(QStringLiteral("/calendar")), std::nullopt);

        team = std::nullopt; // the owner is never redirected
        QCOMPARE(guard(QStringLiteral("/tasks")), std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(toasts, 1);
    }

    void membershipWithoutFlagsHoldsNothing()
    {
        const CurrentTeam bare = TeamMembershipView { QStringLiteral("l"), QStringLiteral("L"), nullptr };
        QVERIFY(PermissionUtils::isTeamMember(bare));
        QVERIFY(!PermissionUtils::hasPermission(bare, QStringLiteral("task_view")));
        QVERIFY(PermissionUtils::hasPermission(std::nullopt, QStringLiteral("anything")));
    }

    void displayHelpers()
    {
        QCOMPARE(PermissionUtils::getRoleDisplayName(QStringLiteral("admin")), QStringLiteral("Administrator"));
        QCOMPARE(PermissionUtils::getRoleDisplayName(QStringLiteral("Viewer")), QStringLiteral("Viewer"));
        QCOMPARE(PermissionUtils::getRoleDisplayName(QStringLiteral("Supporter")), QStringLiteral("Supporter"));

        // All flags granted, including ones that are not shown on team cards.
        class AllFlags : public PermissionFlagSet {
        public:
            bool hasPermission(const QString&) const override { return true; }
            QStringList grantedKeys() const override { return {}; }
        };
        QCOMPARE(PermissionUtils::countEnabledPermissions(AllFlags()), 16);
        QCOMPARE(PermissionUtils::countEnabledPermissions(
                     FakePermissionFlags({ QStringLiteral("ai_chat"), QStringLiteral("task_view"), QStringLiteral("goals_view") })),
                 2);
    }

    void bridgeUsesTheCurrentTeamsFlags()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        QVERIFY(owner.hasPermission(QStringLiteral("task_view")));

        // An owner working inside a leader's team is held to that team's flags.
        HomeContextData delegated = owner;
        delegated.currentTeam = permissionTeam({ QStringLiteral("calendar_view") });
        delegated.permissions = delegated.currentTeam->permissions;
        QVERIFY(!delegated.hasPermission(QStringLiteral("task_view")));
        QVERIFY(delegated.hasPermission(QStringLiteral("calendar_view")));

        HomeContextData memberOnly;
        QVERIFY(!memberOnly.hasPermission(QStringLiteral("task_view")));
    }

    void bridgeNotifiesDependentsOnlyOnRealChanges()
    {
        HomeContextData base;
        base.hasTeamMemberships = true;
        base.currentTeam = permissionTeam({});
        base.permissions = base.currentTeam->permissions;
        base.teamMemberships = QList<TeamMembershipView> { *base.currentTeam };
        Subject subject;
        subject.id = QStringLiteral("s1");
        base.currentSubject = subject;

        auto* bridge = new HomeContextBridge(base);
        auto* label = new QLabel(QStringLiteral("child"));
        bridge->setChild(label);
        QSignalSpy spy(bridge, &HomeContextBridge::dependentsChanged);

        HomeContextData sameButNewList = base;
        sameButNewList.teamMemberships = QList<TeamMembershipView> { *base.currentTeam, *base.currentTeam };
        bridge->setData(sameButNewList);
        QCOMPARE(spy.count(), 0);

        HomeContextData otherSubject = sameButNewList;
        otherSubject.currentSubject->id = QStringLiteral("s2");
        bridge->setData(otherSubject);
        QCOMPARE(spy.count(), 1);

        HomeContextData equalFlagsNewObject = otherSubject;
        equalFlagsNewObject.permissions = std::make_shared<FakePermissionFlags>(QStringList());
        bridge->setData(equalFlagsNewObject);
        QCOMPARE(spy.count(), 2);

        QCOMPARE(&HomeContextBridge::of(label), bridge);
        QLabel orphan;
        QCOMPARE(HomeContextBridge::maybeOf(&orphan), nullptr);
        try {
            HomeContextBridge::of(&orphan);
            QFAIL("of() without a bridge must throw");
        } catch (const std::logic_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("HomeContextBridge.of() called with a context that does not contain a HomeContextBridge.\n")));
        }
        delete bridge;
    }
};

QUENBY_TEST(PermissionChecksTest)
#include "permission_checks_test.moc"
