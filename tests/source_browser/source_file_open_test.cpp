// Opening a drive file against the stand-in: in the panel when the server serves a shown format, else the
// drive's page in the browser; two opens in a row; a failure inside the panel; a view gone by the answer;
// and the router keeping a drive-file link for the documents page.
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "routes/route_environment.h"
#include "routes/route_redirects.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "state/pending_source_file_open.h"
#include "theme/toast.h"
#include "toolkit/route.h"
#include "widgets/documents/source_file_open.h"

#include <QTest>

namespace {

// GET /sources/gd1/items/<item>/open answers `answers[item]` (after `delays[item]` ms), or 500 when unknown.
void openTestServe(StandInService& service, QHash<QString, QJsonObject> answers, QHash<QString, int> delays = {})
{
    service.route("GET", "/sources/:id/items/:item/open", [answers, delays](const StandInRequest& request, StandInReply& reply) {
        const QString item = request.param("item");
        if (!answers.contains(item)) {
            reply.sendError(500, QStringLiteral("The drive did not answer"));
            return;
        }
        const QJsonObject body { { "status", "success" }, { "data", answers.value(item) } };
        if (delays.value(item) > 0)
            reply.sendLater(delays.value(item), [body](StandInReply& later) { later.sendJson(body); });
        else
            reply.sendJson(body);
    });
}

QCoro::Task<> openTestInViewer(QWidget* context, QString item, QString name, std::optional<QString> pageLink = std::nullopt)
{
    co_await openSourceFileInViewer(context, item, name, QStringLiteral("gd1"), pageLink);
}

} // namespace

class SourceFileOpenTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        launched_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            launched_.append(url.toString());
            return true;
        });
        ToastQueue::instance().reset();
    }
    void cleanup() { UrlLauncher::setHandler({}); }

    void aShownFormatOpensInThePanel()
    {
        ApiSessionFixture fx;
        openTestServe(fx.service, { { "i1", QJsonObject { { "url", fx.service.url("/content/plan.docx").toString() }, { "format", "docx" },
                                                          { "name", "Plan.docx" } } } });
        ArtifactPanelController controller;
        QWidget view;
        auto opening = openTestInViewer(&view, "i1", QString());
        QCOMPARE(controller.loadingLabel(), std::optional<QString>("File"));
        fx.run(std::move(opening));
        QVERIFY(controller.current());
        QCOMPARE(controller.current()->title, QStringLiteral("Plan.docx"));
        QVERIFY(launched_.isEmpty());
    }

    void anotherFormatOpensTheDrivesPage()
    {
        ApiSessionFixture fx;
        openTestServe(fx.service, { { "z1", QJsonObject { { "url", fx.service.url("/content/a.zip").toString() }, { "format", "zip" }, { "name", "a.zip" },
                                                          { "reason", "Archives open in the drive." },
                                                          { "webViewLink", "https://drive.example/file/z1" } } },
                                    { "z2", QJsonObject { { "format", "pdf" }, { "name", "b.pdf" }, { "webViewLink", "javascript:alert(1)" } } } });
        ArtifactPanelController controller;
        QWidget view;
        testing_kit::showAt(&view, QSize(300, 200));
        fx.run(openTestInViewer(&view, "z1", "a.zip"));
        QCOMPARE(launched_, QStringList { "https://drive.example/file/z1" });
        QVERIFY(!controller.isShown());
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items()[0]->title, QStringLiteral("Archives open in the drive."));
        // The page link given by the caller wins over the answer's.
        fx.run(openTestInViewer(&view, "z1", "a.zip", QStringLiteral("https://drive.example/row/z1")));
        QCOMPARE(launched_.last(), QStringLiteral("https://drive.example/row/z1"));
        // No content address and a page that is no web address: nothing leaves, "I couldn't open this file".
        ToastQueue::instance().reset();
        fx.run(openTestInViewer(&view, "z2", "b.pdf"));
        QCOMPARE(launched_.size(), 2);
        QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("I couldn't open this file"));
    }

    void onlyTheLaterOfTwoOpensChangesThePanel()
    {
        ApiSessionFixture fx;
        openTestServe(fx.service, { { "a", QJsonObject { { "url", fx.service.url("/content/a.pdf").toString() }, { "format", "pdf" }, { "name", "A.pdf" } } },
                                    { "b", QJsonObject { { "url", fx.service.url("/content/b.pdf").toString() }, { "format", "pdf" }, { "name", "B.pdf" } } } },
                      { { "a", 150 } });
        ArtifactPanelController controller;
        QWidget view;
        auto first = openTestInViewer(&view, "a", "A");
        fx.run(openTestInViewer(&view, "b", "B"));
        fx.run(std::move(first));
        QCOMPARE(controller.current()->title, QStringLiteral("B.pdf"));
    }

    void failuresAndAViewThatWentAway()
    {
        ApiSessionFixture fx;
        openTestServe(fx.service, { { "slow", QJsonObject { { "format", "zip" }, { "name", "s" } } } }, { { "slow", 100 } });
        ArtifactPanelController controller;
        auto view = std::make_unique<QWidget>();
        // The request fails while the view is shown: the panel shows the failure.
        fx.run(openTestInViewer(view.get(), "missing", "Gone"));
        QVERIFY(controller.error());
        QVERIFY(controller.isShown());
        QVERIFY(!controller.isLoading());
        // The view goes before the answer, with nothing open before: the panel closes.
        auto late = openTestInViewer(view.get(), "slow", "Slow");
        QVERIFY(controller.isLoading());
        view.reset();
        fx.run(std::move(late));
        QVERIFY(!controller.isShown());
        QVERIFY(launched_.isEmpty());
    }

    void theRouterKeepsTheLinkForTheDocumentsPage()
    {
        pendingSourceFileOpen().setValue(std::nullopt);
        RouteEnvironment env = RouteEnvironment::standard();
        env.permissionGuard = {};
        RouteState state;
        state.location = QStringLiteral("/documents?source=S1&open=I1&name=Plan&filter=recent");
        state.fullPath = QStringLiteral("/documents");
        state.queryItems = { { "source", "S1" }, { "open", "I1" }, { "name", "Plan" }, { "filter", "recent" } };
        QCOMPARE(RouteRedirects::documents(env, state), std::optional<QString>("/documents?filter=recent"));
        QCOMPARE(pendingSourceFileOpen().value(), std::optional<SourceFileLink>(SourceFileLink { "I1", "Plan", "S1" }));
        state.location = QStringLiteral("/documents?source=S1");
        state.queryItems = { { "source", "S1" } };
        QVERIFY(!RouteRedirects::documents(env, state));
        pendingSourceFileOpen().setValue(std::nullopt);
    }

private:
    QStringList launched_;
};

QUENBY_TEST(SourceFileOpenTest)
#include "source_file_open_test.moc"
