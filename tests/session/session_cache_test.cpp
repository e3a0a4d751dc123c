#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/auth/auth_service.h"
#include "state/return_location.h"
#include "state/session_context_cache.h"
#include "toolkit/widgets/context_utils.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

class SessionCacheTest : public QObject {
    Q_OBJECT
private slots:
    void cachesTheSessionForFiveMinutes()
    {
        ApiSessionFixture fx;
        fx.service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        fx.storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);

        QVERIFY(fx.run(SessionContextCache::getSessionContext(AuthService::instance())));
        QCOMPARE(SessionContextCache::getCached()->userId, QStringLiteral("u1"));
        fx.clock.advance(299 * 1000);
        QVERIFY(fx.run(SessionContextCache::getSessionContext(AuthService::instance())));
        QCOMPARE(fx.service.requestsTo("GET", QStringLiteral("/auth/me")).size(), 1);
        fx.clock.advance(1000);
        QVERIFY(!SessionContextCache::getCached());

        // A failed read keeps the expired entry stored but never answers it.
        fx.service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("boom"));
        });
        QVERIFY(!fx.run(SessionContextCache::getSessionContext(AuthService::instance())));
        QCOMPARE(fx.service.requestsTo("GET", QStringLiteral("/auth/me")).size(), 2);
        QVERIFY(!SessionContextCache::getCached());
    }

    void remembersOnlyInAppLocations_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a task page with a query") << "/tasks/7?tab=notes" << "/tasks/7?tab=notes";
        QTest::newRow("the root") << "/" << "/previous";
        QTest::newRow("the compact window") << "/compact" << "/previous";
        QTest::newRow("the compact window with a query") << "/compact?x=1" << "/previous";
        QTest::newRow("two leading slashes") << "//evil.example/x" << "/previous";
        QTest::newRow("no leading slash") << "tasks" << "/previous";
        QTest::newRow("a page that starts like the compact window") << "/compactor" << "/compactor";
    }
    void remembersOnlyInAppLocations()
    {
        QFETCH(QString, location);
        QFETCH(QString, kept);
        ReturnLocation::remember(QStringLiteral("/previous"));
        ReturnLocation::remember(location);
        QCOMPARE(ReturnLocation::take(), kept);
        QCOMPARE(ReturnLocation::take(), std::nullopt);
    }

    void actsOnlyForWidgetsThatStillExist()
    {
        QStringList moves;
        ContextUtils::setNavigator([&moves](QWidget*, const QString& location) { moves.append(location); });
        auto widget = std::make_unique<QWidget>();
        QPointer<QWidget> context(widget.get());
        QCoro::waitFor(ContextUtils::safeNavigate(context, QStringLiteral("/a")));
        widget.reset();
        QCoro::waitFor(ContextUtils::safeNavigate(context, QStringLiteral("/b")));
        QCOMPARE(moves, QStringList {QStringLiteral("/a")});

        QString reported;
        auto failing = []() -> QCoro::Task<int> {
            throw std::runtime_error("gone");
            co_return 1;
        };
        auto kept = std::make_unique<QWidget>();
        const auto result = QCoro::waitFor(ContextUtils::safeAsyncOperation<int>(
            QPointer<QWidget>(kept.get()), failing, [&reported](const QString& error) { reported = error; }));
        QVERIFY(!result);
        QCOMPARE(reported, QStringLiteral("gone"));
        ContextUtils::setNavigator({});
    }
};

QUENBY_TEST(SessionCacheTest)

#include "session_cache_test.moc"
