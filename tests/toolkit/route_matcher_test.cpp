#include "test_registry.h"

#include "toolkit/route_matcher.h"

#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace {

QWidget* matcherTestPage(const RouteState&) { return new QWidget; }

// A table shaped like the application's: literals before parameters, nested children, a shell.
std::vector<Route> matcherTestRoutes()
{
    return {
        Route::page("/", matcherTestPage),
        Route::page("/contacts/new", matcherTestPage),
        Route::page("/contacts/:id", matcherTestPage, PageTransition::PlatformAware,
            { Route::page("edit", matcherTestPage) }),
        Route::page("/settings", matcherTestPage, PageTransition::Fade,
            { Route::page("accounts", matcherTestPage, PageTransition::PlatformAware,
                  { Route::page("locations/:id", matcherTestPage) }),
                Route::page("privacy", matcherTestPage) }),
        Route::page("/files/:name", matcherTestPage),
        Route::page("/reviews/:provider/:reviewId", matcherTestPage),
        Route::shell([](const RouteState&, QWidget* navigator) { return navigator; },
            { Route::page("/tasks", matcherTestPage), Route::page("/tasks/:id", matcherTestPage) }),
    };
}

QString matcherParams(const QHash<QString, QString>& params)
{
    QStringList parts;
    for (auto it = params.begin(); it != params.end(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

} // namespace

Q_DECLARE_METATYPE(RouteErrorKind)

class RouteMatcherTest : public QObject {
    Q_OBJECT
private slots:
    void matchesFirstRouteInOrder_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("fullPath"); // empty: no match
        QTest::addColumn<QString>("params");

        QTest::newRow("literal listed before a parameter route wins") << "/contacts/new" << "/contacts/new" << "";
        QTest::newRow("parameter route takes any other id") << "/contacts/42" << "/contacts/:id" << "id=42";
        QTest::newRow("child path is joined to the parent's") << "/contacts/42/edit" << "/contacts/:id/edit" << "id=42";
        QTest::newRow("grandchild with its own parameter")
            << "/settings/accounts/locations/7" << "/settings/accounts/locations/:id" << "id=7";
        QTest::newRow("two parameters") << "/reviews/web/r%3D1" << "/reviews/:provider/:reviewId"
                                        << "provider=web;reviewId=r=1";
        QTest::newRow("parameter is percent-decoded, an encoded slash stays in it")
            << "/files/a%20b%2Fc" << "/files/:name" << "name=a b/c";
        QTest::newRow("UTF-8 in a parameter") << "/files/caf%C3%A9" << "/files/:name" << QString::fromUtf8("name=café");
        QTest::newRow("a plus in the path stays a plus") << "/files/a+b" << "/files/:name" << "name=a+b";
        QTest::newRow("children of a shell match with absolute paths") << "/tasks/9" << "/tasks/:id" << "id=9";
        QTest::newRow("trailing slash is ignored") << "/settings/" << "/settings" << "";
        QTest::newRow("query does not take part") << "/contacts/42?tab=notes" << "/contacts/:id" << "id=42";
        QTest::newRow("empty location is the root") << "" << "/" << "";
        QTest::newRow("unknown path") << "/nowhere" << "" << "";
        QTest::newRow("extra segment after a leaf") << "/contacts/42/edit/more" << "" << "";
        QTest::newRow("literal segments are case-sensitive") << "/Settings" << "" << "";
        QTest::newRow("empty parameter segment") << "/reviews//5" << "" << "";
    }
    void matchesFirstRouteInOrder()
    {
        QFETCH(QString, location);
        QFETCH(QString, fullPath);
        QFETCH(QString, params);
        const auto routes = matcherTestRoutes();
        const auto match = matchRoutes(routes, ParsedLocation::parse(location).segments);
        QCOMPARE(match ? match->fullPath : QString(), fullPath);
        if (match)
            QCOMPARE(matcherParams(match->pathParameters), params);
    }

    void parsesQueryParameters()
    {
        const auto parsed = ParsedLocation::parse("/help?topic=money+talk&x=%26%3D&flag&topic=second#frag");
        QCOMPARE(parsed.path, QStringLiteral("/help"));
        QCOMPARE(parsed.queryString, QStringLiteral("topic=money+talk&x=%26%3D&flag&topic=second"));
        RouteState state = makeRouteState(parsed, std::nullopt, {});
        QCOMPARE(state.query("topic"), std::optional<QString>(QStringLiteral("money talk")));
        QCOMPARE(state.query("x"), std::optional<QString>(QStringLiteral("&=")));
        QCOMPARE(state.query("flag"), std::optional<QString>(QString()));
        QCOMPARE(state.query("absent"), std::nullopt);
        QCOMPARE(state.location, QStringLiteral("/help?topic=money+talk&x=%26%3D&flag&topic=second"));
    }
};

class RouteRedirectTest : public QObject {
    Q_OBJECT
private slots:
    void resolvesRedirects_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<QString>("fullPath");
        QTest::addColumn<RouteErrorKind>("error");

        const auto none = RouteErrorKind::None;
        QTest::newRow("no redirect") << true << "/home" << "/home" << "/home" << none;
        QTest::newRow("redirect-only route") << true << "/old-home" << "/home" << "/home" << none;
        QTest::newRow("chain of exactly five hops is fine") << true << "/hop/5" << "/home" << "/home" << none;
        QTest::newRow("chain of six hops is an error")
            << true << "/hop/6" << "/hop/6" << "" << RouteErrorKind::TooManyRedirects;
        QTest::newRow("loop is an error") << true << "/loop/a" << "/loop/a" << "" << RouteErrorKind::RedirectLoop;
        QTest::newRow("redirect to the location itself counts as none") << true << "/self" << "/self" << "/self" << none;
        QTest::newRow("global redirect runs first and wins") << false << "/old-home" << "/login" << "/login" << none;
        QTest::newRow("global redirect also sees unmatched locations") << false << "/nowhere" << "/login" << "/login" << none;
        QTest::newRow("signed-in user is moved off the sign-in page") << true << "/login" << "/home" << "/home" << none;
        QTest::newRow("parent redirect runs for its own path")
            << true << "/settings" << "/settings/accounts" << "/settings/accounts" << none;
        QTest::newRow("parent redirect leaves its children alone")
            << true << "/settings/privacy" << "/settings/privacy" << "/settings/privacy" << none;
        QTest::newRow("redirect keeps the query") << false << "/moved-help?topic=money" << "/help?topic=money" << "/help" << none;
        QTest::newRow("redirect to an unknown location is not found")
            << true << "/broken" << "/gone" << "" << RouteErrorKind::NotFound;
        QTest::newRow("redirect-only route that answers nothing is not found")
            << true << "/maybe" << "/maybe" << "" << RouteErrorKind::NotFound;
        QTest::newRow("a throwing redirect is an error, not a crash")
            << true << "/throws" << "/throws" << "" << RouteErrorKind::RedirectFailed;
    }
    void resolvesRedirects()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        QFETCH(QString, fullPath);
        QFETCH(RouteErrorKind, error);

        RouterConfig config;
        config.routes = {
            Route::page("/login", matcherTestPage),
            Route::page("/home", matcherTestPage),
            Route::page("/help", matcherTestPage),
            Route::redirectOnly("/old-home", [](const RouteState&) { return QStringLiteral("/home"); }),
            Route::redirectOnly("/hop/:n",
                [](const RouteState& state) {
                    const int n = state.param("n").toInt();
                    return n > 1 ? QStringLiteral("/hop/%1").arg(n - 1) : QStringLiteral("/home");
                }),
            Route::redirectOnly("/loop/a", [](const RouteState&) { return QStringLiteral("/loop/b"); }),
            Route::redirectOnly("/loop/b", [](const RouteState&) { return QStringLiteral("/loop/a"); }),
            Route::page("/self", matcherTestPage).withRedirect([](const RouteState&) { return QStringLiteral("/self"); }),
            Route::page("/settings", matcherTestPage, PageTransition::Fade,
                { Route::page("accounts", matcherTestPage), Route::page("privacy", matcherTestPage) })
                .withRedirect([](const RouteState& state) -> std::optional<QString> {
                    if (state.fullPath == QLatin1String("/settings"))
                        return QStringLiteral("/settings/accounts");
                    return std::nullopt;
                }),
            Route::redirectOnly("/moved-help", [](const RouteState& state) {
                return QStringLiteral("/help") + (state.queryString.isEmpty() ? QString() : "?" + state.queryString);
            }),
            Route::redirectOnly("/broken", [](const RouteState&) { return QStringLiteral("/gone"); }),
            Route::redirectOnly("/maybe", [](const RouteState&) { return std::optional<QString>(); }),
            Route::redirectOnly("/throws", [](const RouteState&) -> std::optional<QString> {
                throw std::runtime_error("boom");
            }),
        };
        config.redirect = [signedIn](const RouteState& state) -> std::optional<QString> {
            const bool open = state.fullPath == QLatin1String("/login") || state.fullPath.startsWith(QLatin1String("/help"))
                || state.path == QLatin1String("/moved-help");
            if (!signedIn && !open)
                return QStringLiteral("/login");
            if (signedIn && state.fullPath == QLatin1String("/login"))
                return QStringLiteral("/home");
            return std::nullopt;
        };

        const RouteResolution resolution = resolveLocation(config, location);
        QCOMPARE(resolution.state.error, error);
        QCOMPARE(resolution.state.location, landsOn);
        QCOMPARE(resolution.state.fullPath, fullPath);
        if (error != RouteErrorKind::None)
            QVERIFY(resolution.match.chain.empty());
        else
            QVERIFY(resolution.match.leaf() && resolution.match.leaf()->builder);
    }
};

QUENBY_TEST(RouteMatcherTest)
QUENBY_TEST(RouteRedirectTest)

#include "route_matcher_test.moc"
