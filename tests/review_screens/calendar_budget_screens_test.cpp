#include "test_registry.h"

#include "api_session_fixture.h"
#include "review_screens_test_support.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"
#include "local_service_seeds.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "widgets/home/home_context_bridge.h"

#include <QJsonArray>
#include <QTest>

using namespace review_test;

namespace {

QJsonObject calendarSeedRow(const QString& id)
{
    return pendingDetailRow(id).value_or(QJsonObject {});
}

} // namespace

class CalendarBudgetScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installReviewScreens(); }
    void init()
    {
        fx_.emplace();
        fx_->storeTokens("a", "r", 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        fx_.reset();
        clearPendingDetailRows();
    }

    void budgetMovesShowTheirChangeInTheirTone()
    {
        ReviewTestHost host("rv-budget-cross");
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(testing_kit::showAt(&host, QSize(900, 800)));
        QVERIFY(shows(host.screen, "Budget shift [PENDING]"));
        QVERIFY(shows(host.screen, "Google Ads · Harbour Bistro · Cross-campaign shift"));
        QVERIFY(shows(host.screen, "Pull from · Winter menu"));
        QVERIFY(shows(host.screen, "$40/day → $30/day"));
        QMap<QString, ElegantTone> tones;
        for (ElegantToneChip* chip : host.screen->findChildren<ElegantToneChip*>())
            tones.insert(chip->label(), chip->tone());
        QCOMPARE(tones.value(QStringLiteral("\u221225%")), ElegantTone::warning);
        QCOMPARE(tones.value(QStringLiteral("+17%")), ElegantTone::success);
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Approve"));
        QTest::mouseClick(hostButton(host.screen, "approve"), Qt::LeftButton);
        QCOMPARE(host.approvals, 1);

        // The zero-budget move of the within-campaign row is worded in its own currency.
        ReviewTestHost within("rv-budget-within");
        QVERIFY(QCoro::waitFor(within.loadPendingAction(false)));
        QVERIFY(shows(within.screen, "+€25.00"));
        QVERIFY(shows(within.screen, "Ad set 4583"));
        QVERIFY(shows(within.screen, QStringLiteral("\u221240%")));
    }

    void settledBudgetRowsShowOnlyTheProcessedCard()
    {
        QJsonObject row = calendarSeedRow("rv-ad-spend");
        row.insert("status", "EXECUTED");
        addPendingDetailRows({ row });
        ReviewTestHost host("rv-ad-spend");
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(shows(host.screen, "Processed EXECUTED"));
        QVERIFY(!host.screen->findChild<QWidget*>("approveRejectRow"));
        QStringList tiles;
        for (ElegantStatTile* tile : host.screen->findChildren<ElegantStatTile*>())
            tiles << tile->params().value + " " + tile->params().label;
        QCOMPARE(tiles, (QStringList { "€40/day Today", "€52.50/day Proposed" }));
        QVERIFY(shows(host.screen, "+31%"));
        QVERIFY(shows(host.screen, "Meta Ads · Harbour Bistro · Weekend brunch"));
    }

    void calendarDecisionsBelongToTheLeader()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        HomeContextBridge bridge(owner);
        auto* host = new ReviewTestHost("rv-calendar-delete");
        bridge.setChild(host);
        QVERIFY(testing_kit::showAt(&bridge, QSize(900, 900)));
        QVERIFY(QCoro::waitFor(host->loadPendingAction(false)));
        QVERIFY(shows(host->screen, "I drafted a cancellation [PENDING]"));
        QVERIFY(shows(host->screen, "Weekly menu review"));
        QVERIFY(shows(host->screen, "Mon 9:00"));
        QVERIFY(shows(host->screen, "This event hasn't been earning its slot — I drafted a cancellation."));
        QVERIFY(shows(host->screen, "Now"));
        QVERIFY(buttonLabelled<CleanButton>(host->screen, "Skip"));
        QVERIFY(buttonLabelled<CleanButton>(host->screen, "Edit on calendar"));
        PrimaryButton* approve = buttonLabelled<PrimaryButton>(host->screen, "Cancel this event");
        QVERIFY(approve && approve->isEnabledButton());
        testing_kit::click(approve);
        QCOMPARE(host->approvals, 1);
        testing_kit::click(buttonLabelled<CleanButton>(host->screen, "Skip"));
        QCOMPARE(host->declines, 1);

        host->setSubmitting(true);
        QVERIFY(!buttonLabelled<PrimaryButton>(host->screen, "Sending...")->isEnabledButton());
        QVERIFY(!buttonLabelled<CleanButton>(host->screen, "Skip")->isEnabledButton());
        QVERIFY(!buttonLabelled<CleanButton>(host->screen, "Edit on calendar")->isEnabledButton());

        // Someone who does not own the workspace, or a page outside any home context, only hears it waits.
        HomeContextData member;
        bridge.setData(member);
        host->setSubmitting(false);
        QVERIFY(shows(host->screen, "Draft sent to leader for approval"));
        QVERIFY(host->screen->findChildren<CleanButton*>().isEmpty());
        ReviewTestHost alone("rv-calendar-create");
        QVERIFY(QCoro::waitFor(alone.loadPendingAction(false)));
        QVERIFY(shows(alone.screen, "Draft sent to leader for approval"));
        QVERIFY(shows(alone.screen, "chef@harbour.example, marea@fish.example"));
        QVERIFY(shows(alone.screen, "Hi Marea, Thursday at 15:00 works for us. See you in the back room."));
        QVERIFY(shows(alone.screen, "Your Thursday afternoons are free"));

        QJsonObject settled = calendarSeedRow("rv-calendar-delete");
        settled.insert("status", "APPROVED");
        host->setPendingAction(settled);
        host->rebuild();
        QVERIFY(shows(host->screen, "Processed APPROVED"));
        QVERIFY(!shows(host->screen, "Draft sent to leader for approval"));
    }

private:
    std::optional<ApiSessionFixture> fx_;
};

QUENBY_TEST(CalendarBudgetScreensTest)
#include "calendar_budget_screens_test.moc"
