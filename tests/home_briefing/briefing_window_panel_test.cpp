#include "api_session_fixture.h"
#include "briefing_cards.h"
#include "local_service_seeds.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/dashboard/activity_report_api.h"
#include "widgets/dashboard/briefing_window_panel.h"
#include "widgets/home_v2/period_report_card.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QCoro::Task<std::optional<ApiResult<PeriodActivityReport>>> panelFetchHeld(HomeWidget card, BriefingTimeWindow window)
{
    co_return co_await fetchModuleActivityReport(std::move(card), window);
}

} // namespace

// The window panel against the stand-in: one fetch per window, retries after failures, tabs that keep
// their own loads, and nothing asked for today.
class BriefingWindowPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    int tiles_ = 0;

    std::unique_ptr<BriefingWindowPanel> panel(const HomeWidget& card)
    {
        auto made = std::make_unique<BriefingWindowPanel>(card, [this](const HomeWidget& c) {
            ++tiles_;
            return new QLabel(QStringLiteral("Tile of ") + c.id);
        });
        if (!testing_kit::showAt(made.get(), QSize(640, 480)))
            qFatal("panel never shown");
        return made;
    }
    int reportRequests() const
    {
        return int(fx_->service.requestsTo("GET", QStringLiteral("/memory/activity-report")).size());
    }
    // Answers the report requests only after `delayMs`, so that a test can act while they run.
    void answerLater(int delayMs, int status = 200)
    {
        fx_->service.route("GET", "/memory/activity-report", [delayMs, status](const StandInRequest& request,
                                                                                StandInReply& reply) {
            const QString window = request.queryItem(QStringLiteral("window"));
            reply.sendLater(delayMs, [window, status](StandInReply& later) {
                if (status != 200)
                    return later.sendError(status, QStringLiteral("failed"));
                later.sendData(QJsonObject { { "window", window }, { "status", "ready" }, { "scope", "module" },
                                             { "content", "• Done " + window } });
            });
        });
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeReports(fx_->service, LocalHost::General);
        tiles_ = 0;
    }
    void cleanup() { fx_.reset(); }

    void todayShowsTheTileAndAsksNothing()
    {
        auto p = panel(briefingCard({ .id = "tasks", .title = "My tasks" }));
        QCOMPARE(p->active(), BriefingTimeWindow::today);
        QVERIFY(p->tile());
        QVERIFY(!p->reportCard());
        p->chips().at(0)->click();
        QCOMPARE(tiles_, 1);
        QCOMPARE(reportRequests(), 0);
        QCOMPARE(p->chips().size(), 4);
        QCOMPARE(p->chips().at(2)->label(), QStringLiteral("Last week"));

        // A past window shows the report card, titled by the module ("tasks": "Overdue tasks").
        p->chips().at(1)->click();
        QVERIFY(!p->tile());
        QCOMPARE(p->reportCard()->params().cardTitle, QStringLiteral("Overdue tasks"));
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::loaded);
        QVERIFY(p->reportCard()->findChild<PeriodReportReady*>());
    }

    void oneRequestPerWindowWhileItRuns()
    {
        answerLater(150);
        auto p = panel(briefingCard({ .id = "inbox", .title = "Inbox" }));
        p->chips().at(1)->click();
        p->chips().at(1)->click();
        QCOMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::loading);
        // Last week while it loads, then last month, then back: last week shows its own fetch's state.
        p->chips().at(2)->click();
        p->chips().at(3)->click();
        p->chips().at(2)->click();
        QCOMPARE(p->active(), BriefingTimeWindow::lastWeek);
        QCOMPARE(p->reportCard()->params().window, BriefingTimeWindow::lastWeek);
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::lastWeek)->status, ReportLoadStatus::loaded);
        QVERIFY(p->reportCard()->findChild<PeriodReportReady*>());
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::loaded);
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::lastMonth)->status, ReportLoadStatus::loaded);
        QCOMPARE(reportRequests(), 3);
        // Loaded windows are never asked again.
        p->chips().at(1)->click();
        QCOMPARE(reportRequests(), 3);
    }

    void failedWindowsAreAskedAgain()
    {
        auto p = panel(briefingCard({ .id = "x", .title = "Broken", .extra = { { "module", "broken_module" } } }));
        p->chips().at(1)->click();
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::error);
        QVERIFY(p->reportCard()->findChild<PeriodReportError*>());
        QCOMPARE(reportRequests(), 1);
        // Choosing the tab again retries; so does a tap on the error line.
        p->chips().at(1)->click();
        QTRY_COMPARE(reportRequests(), 2);
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::error);
        p->reportCard()->click();
        QCOMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::loading);
        QTRY_COMPARE(reportRequests(), 3);
        QTRY_COMPARE(p->loadOf(BriefingTimeWindow::yesterday)->status, ReportLoadStatus::error);
    }

    void answersAfterThePanelWentChangeNothing()
    {
        auto p = panel(briefingCard({ .id = "inbox", .title = "Inbox" }));
        p->chips().at(3)->click();
        p.reset();
        QTRY_COMPARE(reportRequests(), 1);
        // A later request's answer comes after the first one's, which found no panel to change.
        const std::optional<ApiResult<PeriodActivityReport>> later
            = fx_->run(panelFetchHeld(briefingCard({ .id = "inbox" }), BriefingTimeWindow::lastMonth));
        QVERIFY(later && later->ok());
    }
};

QUENBY_TEST(BriefingWindowPanelTest)
#include "briefing_window_panel_test.moc"
