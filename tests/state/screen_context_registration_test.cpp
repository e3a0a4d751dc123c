#include "test_registry.h"

#include "screen_registration_fixture.h"
#include "shell/page_route.h"
#include "toolkit/widgets/route_page.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QTest>

namespace {

// Decorates every page with a registrar whose snapshot's source is the page's location.
void registrationDecorate(ScreenRegistrationWorld& world, QHash<QString, QPointer<ScreenContextRegistrar>>* registrars)
{
    world.decorate = [registrars](QWidget* page, const RouteState& state) {
        const QString source = state.location;
        auto* registrar = new ScreenContextRegistrar(page, [source](std::optional<ScreenIntent>, std::optional<QString>) {
            return std::optional<ScreenSnapshot>(ScreenSnapshot { source, "t", {}, {}, {}, {} });
        });
        registrars->insert(state.location, registrar);
    };
}

} // namespace

class ScreenContextRegistrarTest : public QObject {
    Q_OBJECT
private slots:
    void theNewestPageOwnsTheBuilderUnderItsMatchedLocation()
    {
        ScreenRegistrationWorld world;
        QHash<QString, QPointer<ScreenContextRegistrar>> registrars;
        registrationDecorate(world, &registrars);
        world.start();
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/a"));

        world.push("/b/7?tab=open");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/7")); // no query
        QCOMPARE(world.context->snapshotForRoute("/b/7")->source, QStringLiteral("/b/7?tab=open"));
        QVERIFY(!world.context->snapshotForRoute("/a"));

        // A goes away: B's builder stays.
        delete registrars.value("/a").data();
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/b/7"));
    }

    void aPoppedPageClearsTheBuilderAndTheCoveredPageDoesNotTakeItBack()
    {
        ScreenRegistrationWorld world;
        QHash<QString, QPointer<ScreenContextRegistrar>> registrars;
        registrationDecorate(world, &registrars);
        world.start();
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/a"));
        world.push("/b/1");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/1"));

        QVERIFY(world.router->pop());
        QTRY_VERIFY(!registrars.value("/b/1"));
        QVERIFY(!world.context->hasBuilder());
        QCoreApplication::processEvents();
        QVERIFY(!world.context->hasBuilder()); // A is on top again, but its route did not change
    }

    void aConfigurationChangeRegistersAgainOnlyWhileOnTop()
    {
        ScreenRegistrationWorld world;
        QHash<QString, QPointer<ScreenContextRegistrar>> registrars;
        registrationDecorate(world, &registrars);
        world.start();
        world.push("/b/2");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/2"));

        // The router page of A now stands for another location (its configuration changed) while it is
        // covered: nothing happens.
        RouterPage movedA = world.router->pages().front();
        movedA.location = QStringLiteral("/a?moved=1");
        RoutePage::mark(world.pages.value("/a"), movedA);
        registrars.value("/a")->configurationChanged();
        QCoreApplication::processEvents();
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/b/2"));

        // The top page changes its location: it registers again under the new one.
        RouterPage movedB = world.router->pages().back();
        movedB.location = QStringLiteral("/b/3");
        RoutePage::mark(world.pages.value("/b/2"), movedB);
        registrars.value("/b/2")->configurationChanged();
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/3"));
    }

    void aPageOutsideTheRouterRegistersForEveryRoute()
    {
        ScreenRegistrationWorld world;
        world.start();
        auto* dialog = new QWidget(&world.window);
        auto* registrar = new ScreenContextRegistrar(dialog, [](std::optional<ScreenIntent>, std::optional<QString>) {
            return std::optional<ScreenSnapshot>(ScreenSnapshot { "dialog", "t", {}, {}, {}, {} });
        });
        dialog->show();
        QTRY_VERIFY(world.context->hasBuilder());
        QCOMPARE(registrar->registeredRoute(), std::nullopt);
        QCOMPARE(world.context->snapshotForRoute("/anything")->source, QStringLiteral("dialog"));
        delete dialog;
        QVERIFY(!world.context->hasBuilder());
    }
};

class PageRouteTest : public QObject {
    Q_OBJECT
private slots:
    void routesOfPagesAndOfTheTop()
    {
        ScreenRegistrationWorld world;
        world.start(QStringLiteral("/settings/accounts?tab=2"));
        QCOMPARE(topPageRoute(*world.router), QStringLiteral("/settings/accounts"));
        QWidget* parentPage = nullptr;
        for (QWidget* page : std::as_const(world.built)) {
            if (page && RoutePage::of(page)->matchedLocation == u"/settings")
                parentPage = page;
        }
        QVERIFY(parentPage);
        auto* inParent = new QWidget(parentPage);
        // The parent page of a nested route matched its own part; its state's address is the child's.
        QCOMPARE(ownPageRoute(inParent, *world.router), QStringLiteral("/settings"));
        QCOMPARE(currentRoutePath(inParent), QStringLiteral("/settings/accounts"));

        // Outside every router page: the top page's route, the router's current path.
        auto* overlay = new QWidget(&world.window);
        QCOMPARE(ownPageRoute(overlay, *world.router), QStringLiteral("/settings/accounts"));
        QCOMPARE(currentRoutePath(overlay), QStringLiteral("/settings/accounts"));

        world.router->go("/nowhere?x=1");
        QCOMPARE(topPageRoute(*world.router), QStringLiteral("/nowhere"));

        QWidget loose;
        QCOMPARE(currentRoutePath(&loose), QString());
    }
};

QUENBY_TEST(ScreenContextRegistrarTest)
QUENBY_TEST(PageRouteTest)

#include "screen_context_registration_test.moc"
