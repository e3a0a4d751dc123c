#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "review_screens_test_support.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"

#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/toast.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/fake_clock.h"
#include "widgets/home/home_context_bridge.h"

#include <QJsonArray>
#include <QTest>

using namespace review_test;

// The calendar, budget-shift and ad-spend screens inside the detail page, against the stand-in.
class CalendarBudgetScreensTest : public QObject {
    Q_OBJECT

    std::optional<ApiSessionFixture> fx_;
    FakeClock toastClock_;

    static QJsonObject seededRow(const QString& id, const QString& status)
    {
        QJsonObject row = pendingDetailRow(id).value_or(QJsonObject {});
        row.insert("status", status);
        return row;
    }

private slots:
    void initTestCase() { installReviewScreens(); }
    void init()
    {
        fx_.emplace(false);
        detail_testing::signIn(*fx_);
        seedLocalService(fx_->service, LocalHost::General);
        detail_testing::holdToasts(toastClock_);
    }
    void cleanup()
    {
        clearPendingDetailRows();
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void budgetMovesShowTheirChangeInTheirTone()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-budget-cross"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("Budget shift"));
        QVERIFY(shows(page->content(), "Google Ads · Harbour Bistro · Cross-campaign shift"));
        QVERIFY(shows(page->content(), "Pull from · Winter menu"));
        QVERIFY(shows(page->content(), "$40/day → $30/day"));
        QMap<QString, ElegantTone> tones;
        for (ElegantToneChip* chip : page->content()->findChildren<ElegantToneChip*>("shiftChange"))
            tones.insert(chip->label(), chip->tone());
        QCOMPARE(tones.value(QStringLiteral("\u221225%")), ElegantTone::warning);
        QCOMPARE(tones.value(QStringLiteral("+17%")), ElegantTone::success);
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Approve"));
        testing_kit::click(primaryOf(page.get()));
        QTRY_VERIFY(processed(page.get()));
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rv-budget-cross/approve").size(), 1);

        // The zero-budget move of the within-campaign row is worded in its own currency.
        std::unique_ptr<PendingActionDetailPage> within(openPage("rv-budget-within"));
        QVERIFY(within);
        QVERIFY(shows(within->content(), "+€25.00"));
        QVERIFY(shows(within->content(), "Ad set 4583"));
        QVERIFY(shows(within->content(), QStringLiteral("\u221240%")));
    }

    void settledAdSpendShowsOnlyTheProcessedCard()
    {
        addPendingDetailRows({ seededRow("rv-ad-spend", "EXECUTED") });
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-ad-spend"));
        QVERIFY(page);
        QVERIFY(processed(page.get()));
        QVERIFY(!primaryOf(page.get()));
        QStringList tiles;
        for (ElegantStatTile* tile : page->content()->findChildren<ElegantStatTile*>())
            tiles << tile->params().value + " " + tile->params().label;
        QCOMPARE(tiles, (QStringList { "€40/day Today", "€52.50/day Proposed" }));
        QVERIFY(shows(page->content(), "+31%"));
        QVERIFY(shows(page->content(), "Meta Ads · Harbour Bistro · Weekend brunch"));
    }

    void calendarDecisionsBelongToTheLeader()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        HomeContextBridge bridge(owner);
        auto* holder = new QWidget;
        bridge.setChild(holder);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        QVERIFY(testing_kit::showAt(&bridge, QSize(1000, 1100)));
        auto* page = new PendingActionDetailPage("rv-calendar-delete");
        layout->addWidget(page);
        QTRY_VERIFY(!page->isLoading() && page->content());
        QCOMPARE(headerOf(page), QStringLiteral("I drafted a cancellation"));
        QVERIFY(shows(page->content(), "Weekly menu review"));
        QVERIFY(shows(page->content(), "Mon 9:00"));
        QVERIFY(shows(page->content(), "This event hasn't been earning its slot — I drafted a cancellation."));
        QVERIFY(shows(page->content(), "Now"));
        QVERIFY(buttonLabelled<CleanButton>(page->content(), "Skip")->isEnabledButton());
        QVERIFY(buttonLabelled<CleanButton>(page->content(), "Edit on calendar")->isEnabledButton());
        QVERIFY(buttonLabelled<PrimaryButton>(page->content(), "Cancel this event")->isEnabledButton());

        page->setSubmitting(true);
        QVERIFY(!buttonLabelled<PrimaryButton>(page->content(), "Sending...")->isEnabledButton());
        QVERIFY(!buttonLabelled<CleanButton>(page->content(), "Skip")->isEnabledButton());
        QVERIFY(!buttonLabelled<CleanButton>(page->content(), "Edit on calendar")->isEnabledButton());
        page->setSubmitting(false);

        testing_kit::click(buttonLabelled<PrimaryButton>(page->content(), "Cancel this event"));
        QTRY_VERIFY(processed(page));
        QVERIFY(!shows(page->content(), "Draft sent to leader for approval"));
        QCOMPARE(fx_->service.requestsTo("POST", "/pending-actions/rv-calendar-delete/approve").size(), 1);

        // Someone who does not own the workspace, or a page outside any home context, only hears it waits.
        bridge.setData(HomeContextData {});
        auto* member = new PendingActionDetailPage("rv-calendar-create");
        layout->addWidget(member);
        QTRY_VERIFY(!member->isLoading() && member->content());
        QVERIFY(shows(member->content(), "Draft sent to leader for approval"));
        QVERIFY(member->content()->findChildren<PrimaryButton*>().isEmpty());
        std::unique_ptr<PendingActionDetailPage> alone(openPage("rv-calendar-create"));
        QVERIFY(alone);
        QVERIFY(shows(alone->content(), "Draft sent to leader for approval"));
        QVERIFY(shows(alone->content(), "chef@harbour.example, marea@fish.example"));
        QVERIFY(shows(alone->content(), "Hi Marea, Thursday at 15:00 works for us. See you in the back room."));
        QVERIFY(shows(alone->content(), "Your Thursday afternoons are free"));
    }
};

QUENBY_TEST(CalendarBudgetScreensTest)
#include "calendar_budget_screens_test.moc"
