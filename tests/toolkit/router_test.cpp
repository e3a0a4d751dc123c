#include "test_registry.h"

#include "toolkit/widgets/navigator_view.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "toolkit/toolkit_style.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// A signed-in flag that notifies, standing in for the authentication state.
class RouterTestSignIn : public ChangeNotifier {
public:
    bool signedIn = true;
    void set(bool value)
    {
        signedIn = value;
        notifyListeners();
    }
};

struct RouterTestPayload {
    QString title;
    int count = 0;
};

// Every page is a label with its location and, when it was given a RouterTestPayload, its title.
QWidget* routerTestPage(const RouteState& state)
{
    QString text = state.location;
    if (const auto* payload = state.extraAs<RouterTestPayload>())
        text += QStringLiteral(" extra=%1/%2").arg(payload->title).arg(payload->count);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("page"));
    return label;
}

QWidget* routerTestShell(const RouteState&, QWidget* navigator)
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("shellFrame"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("side bar"), frame));
    layout->addWidget(navigator, 1);
    return frame;
}

RouterConfig routerTestConfig(RouterTestSignIn* signIn)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/login");
    config.refreshListenable = signIn;
    config.routes = {
        Route::page("/login", routerTestPage),
        Route::page("/settings", routerTestPage, PageTransition::Fade,
            { Route::page("accounts", routerTestPage), Route::page("privacy", routerTestPage) }),
        Route::shell(routerTestShell,
            { Route::page("/tasks", routerTestPage), Route::page("/tasks/:id", routerTestPage),
                Route::page("/team", routerTestPage) }),
    };
    config.redirect = [signIn](const RouteState& state) -> std::optional<QString> {
        if (!signIn->signedIn && state.fullPath != QLatin1String("/login"))
            return QStringLiteral("/login");
        if (signIn->signedIn && state.fullPath == QLatin1String("/login"))
            return QStringLiteral("/tasks");
        return std::nullopt;
    };
    config.errorBuilder = [](const RouteState& state) {
        auto* label = new QLabel(QStringLiteral("error %1 %2").arg(toWire(state.error), state.location));
        label->setObjectName(QStringLiteral("page"));
        return label;
    };
    return config;
}

QStringList routerTestLocations(const Router& router)
{
    QStringList locations;
    for (const RouterPage& page : router.pages())
        locations << page.location;
    return locations;
}

QString routerTestText(QWidget* page)
{
    auto* label = qobject_cast<QLabel*>(page);
    return label ? label->text() : QString();
}

void routerTestFlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds the running transition of `navigator` at `fraction` of its duration; returns its duration.
int routerTestSeek(NavigatorView* navigator, qreal fraction)
{
    auto* animation = navigator->findChild<QVariantAnimation*>(QStringLiteral("pageTransition"));
    if (!animation)
        return -1;
    animation->pause();
    animation->setCurrentTime(qRound(animation->duration() * fraction));
    return animation->duration();
}

qreal routerTestOpacity(const QWidget* page)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(page->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace

class RouterNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void startsAtInitialLocationThroughRedirects()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        QCOMPARE(router.location().value(), QStringLiteral("/tasks"));
        QVERIFY(!router.canPop());
    }

    void goReplacesStackAndShowsNestedPages()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        QSignalSpy locationSpy(&router.location(), &ChangeNotifier::changed);
        router.go("/settings/accounts?tab=2");
        QCOMPARE(routerTestLocations(router), QStringList({ "/settings", "/settings/accounts?tab=2" }));
        QCOMPARE(router.currentState().query("tab"), std::optional<QString>("2"));
        QCOMPARE(locationSpy.count(), 1);
        QVERIFY(router.canPop());
        // Popping a nested page goes to the parent's location.
        QVERIFY(router.pop());
        QCOMPARE(routerTestLocations(router), QStringList({ "/settings" }));
        QVERIFY(!router.pop());
    }

    void pushWithExtraAndPopWithResult()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        bool finished = false;
        const std::any extra = RouterTestPayload { "draft", 3 };
        auto pusher = [&]() -> QCoro::Task<QString> {
            const QVariant result = co_await router.push("/tasks/7", extra);
            finished = true;
            co_return result.toString();
        };
        auto task = pusher();
        QCOMPARE(routerTestLocations(router), QStringList({ "/tasks", "/tasks/7" }));
        const RouterTestPayload* payload = router.currentState().extraAs<RouterTestPayload>();
        QVERIFY(payload);
        QCOMPARE(payload->title, QStringLiteral("draft"));
        QCOMPARE(router.currentState().param("id"), QStringLiteral("7"));
        QCOMPARE(router.location().value(), QStringLiteral("/tasks/7"));

        QCoreApplication::processEvents();
        QVERIFY(!finished);
        QVERIFY(router.pop(QStringLiteral("saved")));
        QCOMPARE(QCoro::waitFor(task), QStringLiteral("saved"));
        QCOMPARE(router.location().value(), QStringLiteral("/tasks"));
    }

    void pushedPagesLeavingOtherwiseCompleteWithNull_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("go replaces the stack") << "go";
        QTest::newRow("refresh redirects away") << "refresh";
        QTest::newRow("router is deleted") << "delete";
    }
    void pushedPagesLeavingOtherwiseCompleteWithNull()
    {
        QFETCH(QString, how);
        RouterTestSignIn signIn;
        auto router = std::make_unique<Router>(routerTestConfig(&signIn));
        auto first = router->push("/team");
        auto second = router->push("/tasks/1");
        if (how == "go")
            router->go("/settings");
        else if (how == "refresh")
            signIn.set(false);
        else
            router.reset();
        const QVariant one = QCoro::waitFor(first);
        const QVariant two = QCoro::waitFor(second);
        QVERIFY(!one.isValid());
        QVERIFY(!two.isValid());
    }

    void refreshListenableRerunsRedirect()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        router.go("/team");
        QSignalSpy pagesSpy(&router, &Router::pagesChanged);
        signIn.set(false);
        QCOMPARE(router.location().value(), QStringLiteral("/login"));
        signIn.set(true);
        QCOMPARE(router.location().value(), QStringLiteral("/tasks"));
        QCOMPARE(pagesSpy.count(), 2);
        // A notification that changes nothing leaves the stack alone.
        signIn.set(true);
        QCOMPARE(pagesSpy.count(), 2);
    }

    void errorsLandOnErrorPage()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        router.go("/nowhere?x=1");
        QCOMPARE(router.currentState().error, RouteErrorKind::NotFound);
        QCOMPARE(router.location().value(), QStringLiteral("/nowhere?x=1"));
        QCOMPARE(router.pages().back().route, nullptr);
    }
};

class RouterViewTest : public QObject {
    Q_OBJECT
private slots:
    void shellStaysMountedWhileItsPagesChange()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        RouterView view(&router);
        view.setTransitionDuration(0);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QPointer<QWidget> frame = view.findChild<QWidget*>("shellFrame");
        QVERIFY(frame);
        QCOMPARE(routerTestText(view.currentPage()), QStringLiteral("/tasks"));
        QVERIFY(frame->isAncestorOf(view.currentPage()));

        router.go("/team");
        routerTestFlushDeletes();
        QVERIFY(frame);
        QCOMPARE(routerTestText(view.currentPage()), QStringLiteral("/team"));
        QVERIFY(frame->isAncestorOf(view.currentPage()));

        // A location outside the shell replaces the whole content.
        router.go("/settings/privacy");
        routerTestFlushDeletes();
        QVERIFY(!frame);
        QCOMPARE(routerTestText(view.currentPage()), QStringLiteral("/settings/privacy"));
    }

    void popBringsBackTheSamePageAndDeletesThePoppedOne()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        RouterView view(&router);
        view.setTransitionDuration(0);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QPointer<QWidget> below = view.currentPage();
        auto task = router.push("/tasks/5", RouterTestPayload { "x", 1 });
        QPointer<QWidget> pushed = view.currentPage();
        QCOMPARE(routerTestText(pushed), QStringLiteral("/tasks/5 extra=x/1"));
        QVERIFY(below && below->isHidden());
        router.pop(42);
        routerTestFlushDeletes();
        QVERIFY(!pushed);
        QCOMPARE(view.currentPage(), below.data());
        QVERIFY(below->isVisible());
        QCOMPARE(QCoro::waitFor(task).toInt(), 42);
    }

    // The neutral motion slides the new page in over the one below; a pop slides it back out.
    void slideMovesTheTopPageOverTheOneBelow()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        router.go("/settings");
        RouterView view(&router);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QPointer<QWidget> settings = view.currentPage();

        NavigatorView* navigator = view.rootNavigator();
        QSignalSpy finished(navigator, &NavigatorView::transitionFinished);
        auto task = router.push("/settings/privacy");
        QWidget* privacy = view.currentPage();
        QVERIFY(navigator->isTransitioning());
        QCOMPARE(routerTestSeek(navigator, 0.5), ToolkitStyle::neutralMotion(PageTransition::PlatformAware).forwardMs);
        QVERIFY(privacy->x() > 0 && privacy->x() < 400); // entering from the right
        QCOMPARE(settings->geometry(), navigator->rect());
        QVERIFY(settings->isVisible());
        navigator->finishTransition();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(privacy->geometry(), navigator->rect());
        QVERIFY(settings->isHidden());

        // Popping plays the leaving page's slide backwards, over the page it uncovers.
        router.pop();
        QVERIFY(navigator->isTransitioning());
        routerTestSeek(navigator, 0.25);
        const int early = privacy->x();
        routerTestSeek(navigator, 0.75);
        QVERIFY(privacy->x() > early && early > 0);
        QCOMPARE(settings->geometry(), navigator->rect());
        QVERIFY(settings->isVisible());
        QVERIFY(privacy->isVisible());
        navigator->finishTransition();
        QCOMPARE(view.currentPage(), settings.data());
        QVERIFY(settings->isVisible());
    }

    // Durations and looks come from the installed motion: forward and reverse apart, a fade shows both
    // pages at its midpoint, an explicit duration overrides and zero swaps at once.
    void transitionsFollowTheInstalledMotion()
    {
        ToolkitStyle::setPageMotion([](PageTransition kind) {
            PageMotionCurves curves = ToolkitStyle::neutralMotion(kind);
            if (kind == PageTransition::Fade) {
                curves.forwardMs = 100;
                curves.reverseMs = 400;
                curves.opacityAt = [](qreal t) { return t; };
            }
            return curves;
        });
        struct Restore {
            ~Restore() { ToolkitStyle::reset(); }
        } restore;

        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        RouterView view(&router);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        NavigatorView* navigator = view.rootNavigator();
        navigator->finishTransition();
        QPointer<QWidget> tasks = navigator->currentPage(); // the shell frame around "/tasks"

        auto task = router.push("/settings");
        QWidget* settings = view.currentPage();
        QCOMPARE(routerTestSeek(navigator, 0.5), 100);
        QVERIFY(tasks->isVisible() && settings->isVisible());
        QCOMPARE(settings->geometry(), navigator->rect());
        QCOMPARE(routerTestOpacity(settings), 0.5);
        QCOMPARE(tasks->geometry(), navigator->rect());
        QCOMPARE(routerTestOpacity(tasks), 1.0);
        routerTestSeek(navigator, 0.8);
        QCOMPARE(routerTestOpacity(settings), 0.8);
        navigator->finishTransition();
        QVERIFY(!settings->graphicsEffect());

        router.pop();
        QCOMPARE(routerTestSeek(navigator, 0.25), 400);
        QCOMPARE(routerTestOpacity(settings), 0.75);
        QVERIFY(tasks->isVisible());
        navigator->finishTransition();

        view.setTransitionDuration(1000);
        auto again = router.push("/settings");
        QCOMPARE(routerTestSeek(navigator, 0.5), 1000);
        navigator->finishTransition();
        router.pop();

        view.setTransitionDuration(0);
        auto instant = router.push("/settings");
        QVERIFY(!navigator->isTransitioning());
        QVERIFY(view.currentPage()->isVisible());
        QVERIFY(!view.currentPage()->graphicsEffect());
    }

    void errorPageShowsLocation()
    {
        RouterTestSignIn signIn;
        Router router(routerTestConfig(&signIn));
        RouterView view(&router);
        view.setTransitionDuration(0);
        router.go("/missing/page");
        QCOMPARE(routerTestText(view.currentPage()), QStringLiteral("error notFound /missing/page"));
        QCOMPARE(Router::of(view.currentPage()), &router);
    }
};

QUENBY_TEST(RouterNavigationTest)
QUENBY_TEST(RouterViewTest)

#include "router_test.moc"
