#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "utils/pending_action_status.h"
#include "widgets/pending_action/outcome_navigation.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class OutcomeNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { UrlLauncher::setHandler({}); }

    void routesStackAndAddressesOpenInTheBrowser()
    {
        QWidget window;
        auto label = [](const RouteState& s) -> QWidget* { return new QLabel(s.location); };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/approvals");
        config.routes = { Route::page(QStringLiteral("/approvals"), label), Route::page(QStringLiteral("/conversation/:id"), label),
            Route::page(QStringLiteral("/tasks/:id"), label) };
        auto* router = new Router(std::move(config), &window);
        auto* view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(view);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        QWidget* context = view;

        QList<QUrl> opened;
        UrlLauncher::setHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        openOutcomeTarget(context, OutcomeOpenTarget { QStringLiteral("Open the post"), std::nullopt, QStringLiteral("https://p.test/1") });
        openOutcomeTarget(context, OutcomeOpenTarget { QStringLiteral("Open the post"), std::nullopt, QStringLiteral("https://bad host/") });
        QCOMPARE(opened, (QList<QUrl> { QUrl(QStringLiteral("https://p.test/1")) }));

        openOutcomeTarget(context, OutcomeOpenTarget { QStringLiteral("Open the task"), QStringLiteral("/tasks/t1"), QStringLiteral("https://x.test") });
        QTRY_COMPARE(router->location().value(), QStringLiteral("/tasks/t1"));
        QCOMPARE(opened.size(), 1); // the route wins

        const QJsonValue reply = QJsonDocument::fromJson(R"({"outcome":{"result":"working","open":{"kind":"conversation","id":"c7"}}})").object();
        QVERIFY(!openWorkingConversation(context, reply, QStringLiteral("c7")));
        QVERIFY(openWorkingConversation(context, reply, std::nullopt));
        QTRY_COMPARE(router->location().value(), QStringLiteral("/conversation/c7"));
    }
};

QUENBY_TEST(OutcomeNavigationTest)

#include "outcome_navigation_test.moc"
