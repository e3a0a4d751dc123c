#include "api_session_fixture.h"
#include "briefing_cards.h"
#include "local_service_seeds.h"
#include "task_outcome.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/home_v2/period_report_card.h"
#include "widgets/home_v2/widget_digest_sheet.h"

#include <QTest>

#include <memory>

namespace {

WidgetDigestSheetBody* digestBody(QWidget* window)
{
    QWidget* stage = OverlayHost::of(window)->topContent();
    return stage ? stage->findChild<WidgetDigestSheetBody*>() : nullptr;
}

QString digestTitle(QWidget* window)
{
    QWidget* stage = OverlayHost::of(window)->topContent();
    auto* frame = stage ? stage->findChild<ElegantSheetFrame*>() : nullptr;
    return frame ? frame->params().title : QString();
}

} // namespace

// The digest sheet against the stand-in: its title, its states, retries and closing while it loads.
class WidgetDigestSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeReports(fx_->service, LocalHost::General);
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 760)));
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    void loadsTheWindowsReport()
    {
        const HomeWidget card = briefingCard({ .id = "inbox", .title = "Inbox", .extra = { { "module", "inbox_queue" } } });
        auto done = startVoidTaskOutcome(showWidgetDigestSheet(QColor("#2E9E5B"), window_.get(), card,
                                                               BriefingTimeWindow::lastWeek));
        QTRY_VERIFY(digestBody(window_.get()));
        QCOMPARE(digestTitle(window_.get()), QStringLiteral("Last week"));
        WidgetDigestSheetBody* body = digestBody(window_.get());
        QCOMPARE(body->load().status, ReportLoadStatus::loading);
        QTRY_COMPARE(body->load().status, ReportLoadStatus::loaded);
        QVERIFY(body->card()->findChild<PeriodReportReady*>());
        QCOMPARE(body->card()->params().cardTitle, QStringLiteral("Inbox"));
        QVERIFY(dismissElegantSheet(body));
        QTRY_VERIFY(done->done);
    }

    void todayFailsAtOnceAndRetriesShowTheSkeleton()
    {
        const HomeWidget card = briefingCard({ .id = "inbox", .title = "Inbox", .extra = { { "module", "inbox_queue" } } });
        auto done = startVoidTaskOutcome(showWidgetDigestSheet(QColor("#2E9E5B"), window_.get(), card,
                                                               BriefingTimeWindow::today));
        QTRY_VERIFY(digestBody(window_.get()));
        QCOMPARE(digestTitle(window_.get()), QStringLiteral("Today"));
        WidgetDigestSheetBody* body = digestBody(window_.get());
        QCOMPARE(body->load().status, ReportLoadStatus::error);
        QVERIFY(body->card()->findChild<PeriodReportError*>());
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/memory/activity-report")).size(), 0);
        dismissElegantSheet(body);
        QTRY_VERIFY(done->done);

        // A failed past window: a tap loads again, with the skeleton meanwhile.
        const HomeWidget broken = briefingCard({ .id = "x", .title = "Broken", .extra = { { "module", "broken_module" } } });
        auto again = startVoidTaskOutcome(showWidgetDigestSheet(QColor("#2E9E5B"), window_.get(), broken,
                                                                BriefingTimeWindow::yesterday));
        QTRY_VERIFY(digestBody(window_.get()));
        body = digestBody(window_.get());
        QTRY_COMPARE(body->load().status, ReportLoadStatus::error);
        body->card()->click();
        QCOMPARE(body->load().status, ReportLoadStatus::loading);
        QVERIFY(body->card()->findChild<PeriodReportSkeleton*>());
        QTRY_COMPARE(body->load().status, ReportLoadStatus::error);
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/memory/activity-report")).size(), 2);
        dismissElegantSheet(body);
        QTRY_VERIFY(again->done);
    }

    void closingWhileLoadingDropsTheAnswer()
    {
        const HomeWidget card = briefingCard({ .id = "inbox", .title = "Inbox", .extra = { { "module", "inbox_queue" } } });
        auto done = startVoidTaskOutcome(showWidgetDigestSheet(QColor("#2E9E5B"), window_.get(), card,
                                                               BriefingTimeWindow::yesterday));
        QTRY_VERIFY(digestBody(window_.get()));
        QPointer<WidgetDigestSheetBody> body = digestBody(window_.get());
        dismissElegantSheet(body);
        QTRY_VERIFY(done->done);
        QTRY_VERIFY(!body);
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/memory/activity-report")).size(), 1);
    }
};

QUENBY_TEST(WidgetDigestSheetTest)
#include "widget_digest_sheet_test.moc"
