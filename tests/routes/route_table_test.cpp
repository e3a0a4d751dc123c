#include "config/route_chrome.h"
#include "routes/route_table.h"
#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "state/return_location.h"
#include "pages/common/not_found_page.h"
#include "test_registry.h"
#include "toolkit/app_scope.h"
#include "toolkit/route_matcher.h"
#include "toolkit/router.h"

#include <QtTest>

namespace {

// A headless environment: the sign-in state, the layout and the guards are the test's.
struct RouteTestWorld {
    bool signedIn = false;
    bool completing = false;
    bool expanded = true;
    std::optional<QString> returnLocation;
    QStringList logLines;
    QStringList storedSourceLinks;
    std::function<std::optional<QString>(const QString&)> guard;

    RouteEnvironment env()
    {
        RouteEnvironment e;
        e.isAuthenticated = [this] { return signedIn; };
        e.completingSignIn = [this] { return completing; };
        e.rememberReturnLocation = [this](const QString& location) {
            // Same rule as the real slot, which the sign-in state test covers.
            if (!location.startsWith(QLatin1String("/compact")))
                returnLocation = location;
        };
        e.takeReturnLocation = [this] { return std::exchange(returnLocation, std::nullopt); };
        e.isExpanded = [this] { return expanded; };
        e.homeRoute = [this] { return signedIn ? e_breakpoint() : QStringLiteral("/login"); };
        e.permissionGuard = [this](const QString& key) { return guard ? guard(key) : std::nullopt; };
        e.storePendingSourceOpen = [this](const RouteState& s) { storedSourceLinks.append(s.location); };
        e.log = [this](const QString& line) { logLines.append(line); };
        return e;
    }
    QString e_breakpoint() const { return expanded ? QStringLiteral("/dashboard") : QStringLiteral("/unified-home"); }
};

// "NotFound" for the error page, else the screen the page names, or its object name.
QString routeTestScreenOf(const RouterConfig& config, const RouteResolution& resolution)
{
    std::unique_ptr<QWidget> page(resolution.isError() ? config.errorBuilder(resolution.state)
                                                       : resolution.match.leaf()->builder(resolution.state));
    if (qobject_cast<NotFoundPage*>(page.get()))
        return QStringLiteral("NotFound");
    const QString screen = page->property("screen").toString();
    return screen.isEmpty() ? page->objectName() : screen;
}

} // namespace

class RouteTableTest : public QObject {
    Q_OBJECT
private slots:
    void locationsLeadToTheirScreen_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<QString>("screen");

        const auto row = [](const char* name, const char* location, bool signedIn, bool expanded, const char* landsOn,
                             const char* screen) {
            QTest::newRow(name) << QString::fromUtf8(location) << signedIn << expanded << QString::fromUtf8(landsOn)
                                << QString::fromUtf8(screen);
        };
        // Signed out.
        row("signed out: sign-in page", "/login", false, true, "/login", "LoginScreen");
        row("signed out: task goes to sign-in", "/tasks/42", false, true, "/login", "LoginScreen");
        row("signed out: reset link is public", "/reset-password?email=a%40b.c&token=t", false, true,
            "/reset-password?email=a%40b.c&token=t", "ResetPasswordScreen");
        row("signed out: help with a topic", "/help?topic=money", false, true, "/help?topic=money", "HelpHubPage");
        row("signed out: onboarding walker", "/onboarding/walker", false, true, "/onboarding/walker", "OnboardingWalkerPage");
        row("signed out: welcome moves to persona pick", "/onboarding/welcome", false, true, "/onboarding/persona-pick",
            "OnboardingPersonaPickPage");
        row("signed out: moved help keeps its query", "/profile/help?topic=goalsPlans", false, true,
            "/help?topic=goalsPlans", "HelpHubPage");
        row("signed out: collect email", "/collect-email?state=x", false, true, "/collect-email?state=x", "CollectEmailPage");
        row("signed out: contact", "/contact", false, true, "/contact", "ContactUsPage");
        row("signed out: support entry goes to sign-in", "/support/enter", false, true, "/login", "LoginScreen");
        row("signed out: compact goes to sign-in", "/compact", false, true, "/login", "LoginScreen");
        row("signed out: vendor locations go to sign-in", "/vendor-locations/c1", false, true, "/login", "LoginScreen");
        row("signed out: unknown location goes to sign-in", "/no/such/place", false, true, "/login", "LoginScreen");
        // Signed in.
        row("signed in: sign-in page leads home (wide)", "/login", true, true, "/dashboard", "V2DashboardPage");
        row("signed in: sign-in page leads home (narrow)", "/login", true, false, "/unified-home", "UnifiedHomePage");
        row("signed in: task", "/tasks/42", true, true, "/tasks/42", "TaskDetailPageV2");
        row("signed in: area drill-down", "/insight/area.money?subjectId=s1&title=Cash", true, true, "/insight/area.money?subjectId=s1&title=Cash", "LayoutDetailPage");
        row("signed in: new contact is not a record", "/contacts/new", true, true, "/contacts/new", "NewContactPage");
        row("signed in: new contact list", "/contact-lists/new", true, true, "/contact-lists/new", "NewContactListPage");
        row("signed in: contact record", "/contacts/c7/edit", true, true, "/contacts/c7/edit", "EditContactPage");
        row("signed in: latest digest", "/digest/latest", true, true, "/digest/latest", "DigestDetailPage");
        row("signed in: flow library", "/flows/library", true, true, "/flows/library", "FlowLibraryPage");
        row("signed in: goal library", "/goals/library", true, true, "/goals/library", "GoalLibraryPage");
        row("signed in: goal id goes to goals", "/goals/g1", true, true, "/goals", "GoalsPage");
        row("signed in: team member edit (nested)", "/team/member/u1/edit", true, true, "/team/member/u1/edit",
            "TeamMemberEditPage");
        row("signed in: settings on a wide window", "/settings", true, true, "/settings/accounts", "AccountsConnectionsPage");
        row("signed in: settings on a narrow window", "/settings", true, false, "/settings", "SettingsPage");
        row("signed in: settings child never moved", "/settings/privacy", true, true, "/settings/privacy",
            "PrivacySettingsPage");
        row("signed in: screen awareness moved", "/settings/screen-awareness", true, false, "/settings", "SettingsPage");
        row("signed in: dashboard on a narrow window", "/dashboard", true, false, "/unified-home", "UnifiedHomePage");
        row("signed in: dashboard on a wide window", "/dashboard", true, true, "/dashboard", "V2DashboardPage");
        row("signed in: approval tab", "/notifications?tab=approval", true, true, "/approvals", "ApprovalsPage");
        row("signed in: approval tab, amplify", "/notifications?tab=approval&filter=amplify", true, true,
            "/notifications?view=amplify", "NotificationsPage");
        row("signed in: system view", "/notifications?view=system", true, true, "/notifications?view=system",
            "NotificationsPage");
        row("signed in: pending actions", "/pending-actions", true, true, "/approvals", "ApprovalsPage");
        row("signed in: legacy deal pipeline", "/pipeline?kind=deal&health=stale", true, true, "/deals?health=stale",
            "PipelinePage");
        row("signed in: legacy pipeline row with a space", "/pipeline/a%20b", true, true, "/leads/a%20b",
            "PipelineDetailPage");
        row("signed in: farm shed", "/farm/shed/7", true, true, "/cameras/7", "CameraEnvironmentPage");
        row("signed in: retail zone", "/retail/zone/7", true, true, "/cameras/7", "CameraEnvironmentPage");
        row("signed in: old card address", "/quenby-card", true, true, "/my-orlo-card", "MyOrloCardPage");
        row("signed in: old sequence steps", "/sequences/42/steps", true, true, "/flows", "FlowsPage");
        row("signed in: reports index", "/reports", true, true, "/reports/by-subject", "ReportsPage");
        row("signed in: vendor locations", "/vendor-locations/c1", true, true, "/settings/accounts/locations/c1",
            "VendorLocationReconciliationPage");
        row("signed in: image editor without its image", "/documents/image/f1/editor", true, true,
            "/documents/image/f1/editor", "StudioMissingArtifactPage");
        row("signed in: unknown location", "/no/such?x=1", true, true, "/no/such?x=1", "NotFound");
    }

    void locationsLeadToTheirScreen()
    {
        QFETCH(QString, location);
        QFETCH(bool, signedIn);
        QFETCH(bool, expanded);
        QFETCH(QString, landsOn);
        QFETCH(QString, screen);

        RouteTestWorld world;
        world.signedIn = signedIn;
        world.expanded = expanded;
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        const RouteResolution resolution = resolveLocation(config, location);
        QCOMPARE(resolution.state.location, landsOn);
        QCOMPARE(routeTestScreenOf(config, resolution), screen);
    }

    void everyPageRouteBuildsAPage()
    {
        // A page that is missing or crashes on build would otherwise show up only when someone opens it.
        RouteTestWorld world;
        world.signedIn = true;
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        std::function<void(const std::vector<Route>&)> visit = [&](const std::vector<Route>& routes) {
            for (const Route& route : routes) {
                if (route.builder) {
                    std::unique_ptr<QWidget> page(route.builder(RouteState {}));
                    QVERIFY2(page, qPrintable(route.path));
                }
                visit(route.routes);
            }
        };
        visit(config.routes);
    }

    void signedOutUserReturnsAfterSignIn()
    {
        resetSignInState();
        AppScope scope;
        RouteEnvironment env = RouteEnvironment::standard();
        QStringList lines;
        env.log = [&](const QString& line) { lines.append(line); };
        env.isExpanded = [] { return true; };
        Router router(buildRouteTable(scope, env));
        QCOMPARE(router.location().value(), QStringLiteral("/login"));

        router.go(QStringLiteral("/tasks/42"));
        QCOMPARE(router.location().value(), QStringLiteral("/login"));
        QCOMPARE(lines.value(0), QStringLiteral("[ROUTER] Redirecting to /login: fullPath=/tasks/:id loggedIn=false"));

        // A sign-in page that completes its own navigation keeps "/login" while it works.
        AuthState::instance().setCompletingSignIn(true);
        AuthState::instance().setAuthenticated(true);
        QCOMPARE(router.location().value(), QStringLiteral("/login"));
        AuthState::instance().setAuthenticated(false);

        AuthState::instance().setCompletingSignIn(false);
        AuthState::instance().setAuthenticated(true);
        QCOMPARE(router.location().value(), QStringLiteral("/tasks/42"));
        QVERIFY(!ReturnLocation::peek());

        // Signing out on a private page sends the user back to sign-in and remembers the page.
        AuthState::instance().setAuthenticated(false);
        QCOMPARE(router.location().value(), QStringLiteral("/login"));
        QCOMPARE(ReturnLocation::peek(), std::optional<QString>(QStringLiteral("/tasks/42")));
        resetSignInState();
    }

    void unmatchedLocationLogsAnEmptyFullPath()
    {
        RouteTestWorld world;
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        resolveLocation(config, QStringLiteral("/nowhere"));
        QCOMPARE(world.logLines, QStringList { QStringLiteral("[ROUTER] Redirecting to /login: fullPath= loggedIn=false") });
        QCOMPARE(world.returnLocation, std::optional<QString>(QStringLiteral("/nowhere")));
    }

    void permissionGuardsSendMembersHome()
    {
        RouteTestWorld world;
        world.signedIn = true;
        world.guard = [](const QString& key) -> std::optional<QString> {
            if (key == QLatin1String("/analytics"))
                return QStringLiteral("/unified-home");
            return std::nullopt;
        };
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        QCOMPARE(resolveLocation(config, QStringLiteral("/invoices")).state.location, QStringLiteral("/unified-home"));
        QCOMPARE(resolveLocation(config, QStringLiteral("/ads/meta/c1")).state.location, QStringLiteral("/unified-home"));
        QCOMPARE(resolveLocation(config, QStringLiteral("/tasks")).state.location, QStringLiteral("/tasks"));
    }

    void redirectLoopsEndOnTheNotFoundPage()
    {
        RouteTestWorld world;
        world.signedIn = true;
        // Two guards that send the user to each other's area.
        world.guard = [](const QString& key) -> std::optional<QString> {
            if (key == QLatin1String("/tasks"))
                return QStringLiteral("/calendar");
            if (key == QLatin1String("/calendar"))
                return QStringLiteral("/tasks");
            return std::nullopt;
        };
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        const RouteResolution resolution = resolveLocation(config, QStringLiteral("/tasks"));
        QCOMPARE(resolution.state.error, RouteErrorKind::RedirectLoop);
        QCOMPARE(routeTestScreenOf(config, resolution), QStringLiteral("NotFound"));
    }

    void sourceFileLinkIsKeptForTheDocumentsPage()
    {
        RouteTestWorld world;
        world.signedIn = true;
        AppScope scope;
        const RouterConfig config = buildRouteTable(scope, world.env());
        QCOMPARE(resolveLocation(config, QStringLiteral("/documents?source=drive&open=f1&filter=recent")).state.location,
            QStringLiteral("/documents?filter=recent"));
        QCOMPARE(resolveLocation(config, QStringLiteral("/documents?source=drive&open=f2")).state.location,
            QStringLiteral("/documents"));
        QCOMPARE(resolveLocation(config, QStringLiteral("/documents?source=drive")).state.location,
            QStringLiteral("/documents?source=drive"));
        QCOMPARE(world.storedSourceLinks.size(), 2);
    }

    void helpTopicsTravelByExactName()
    {
        QCOMPARE(fromWire<HelpTopic>(QStringLiteral("goalsPlans")), std::optional<HelpTopic>(HelpTopic::GoalsPlans));
        QCOMPARE(fromWire<HelpTopic>(QStringLiteral("GoalsPlans")), std::nullopt);
        QCOMPARE(allHelpTopics().size(), 17);
        for (HelpTopic topic : allHelpTopics())
            QCOMPARE(fromWire<HelpTopic>(toWire(topic)), std::optional<HelpTopic>(topic));
        QCOMPARE(label(ShellMode::CommandCenter), QStringLiteral("ShellMode.commandCenter"));
        QCOMPARE(label(FloatingComposerPolicy::InheritFromArea), QStringLiteral("FloatingComposerPolicy.inheritFromArea"));
    }
};

QUENBY_TEST(RouteTableTest)

#include "route_table_test.moc"
