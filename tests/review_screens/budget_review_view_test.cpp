#include "test_registry.h"

#include "view_models/pending_action/budget_review_view.h"
#include "view_models/pending_action/calendar_review_view.h"

#include <QJsonDocument>
#include <QTest>

using namespace budget_review;

namespace {

QJsonObject budgetRow(const char* payload, const char* type = "BUDGET_SHIFT")
{
    const QJsonObject body = QJsonDocument::fromJson(QByteArray(payload).replace('\'', '"')).object();
    return { { "id", "rv-1" }, { "status", "PENDING" }, { "actionType", type }, { "payload", body } };
}

const QString kMinus = QStringLiteral("\u2212");

} // namespace

Q_DECLARE_METATYPE(ReviewTone)

class BudgetReviewViewTest : public QObject {
    Q_OBJECT

private slots:
    void shiftChangeWording_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("proposed");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReviewTone>("tone");
        QTest::newRow("cut a quarter") << 40.0 << 30.0 << "USD" << kMinus + "25%" << ReviewTone::warning;
        QTest::newRow("raise rounds up") << 60.0 << 70.0 << "USD" << "+17%" << ReviewTone::success;
        QTest::newRow("half rounds up") << 40.0 << 40.2 << "USD" << "+1%" << ReviewTone::success;
        QTest::newRow("unchanged") << 50.0 << 50.0 << "USD" << "+0%" << ReviewTone::neutral;
        QTest::newRow("from zero in euros") << 0.0 << 25.0 << "EUR" << "+€25.00" << ReviewTone::success;
        QTest::newRow("from zero in pounds") << 0.0 << 1234.5 << "gbp" << "+£1,234.50" << ReviewTone::success;
        QTest::newRow("below zero down") << -5.0 << -10.0 << "CHF" << kMinus + "CHF 5.00" << ReviewTone::warning;
        QTest::newRow("no currency") << 0.0 << 25.0 << "" << "+25.00" << ReviewTone::success;
    }
    void shiftChangeWording()
    {
        QFETCH(double, current);
        QFETCH(double, proposed);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QFETCH(ReviewTone, tone);
        QCOMPARE(shiftChange(current, proposed, currency), (ReviewChange { text, tone }));
    }

    void adSpendChip_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("proposed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReviewTone>("tone");
        QTest::newRow("first budget") << 0.0 << 20.0 << "New" << ReviewTone::success;
        QTest::newRow("nothing either side") << 0.0 << 0.0 << "No change" << ReviewTone::neutral;
        QTest::newRow("quarter up") << 50.0 << 62.4 << "+25%" << ReviewTone::success;
        QTest::newRow("rounds to nothing") << 50.0 << 49.8 << "No change" << ReviewTone::neutral;
        QTest::newRow("down") << 40.0 << 30.0 << kMinus + "25%" << ReviewTone::warning;
        QTest::newRow("half away from zero") << 200.0 << 199.0 << kMinus + "1%" << ReviewTone::warning;
    }
    void adSpendChip()
    {
        QFETCH(double, current);
        QFETCH(double, proposed);
        QFETCH(QString, text);
        QFETCH(ReviewTone, tone);
        QCOMPARE(adSpendChange(current, proposed), (ReviewChange { text, tone }));
    }

    void amountsAndLabels()
    {
        QCOMPARE(dailyBudget("USD", 40), QStringLiteral("$40/day"));
        QCOMPARE(dailyBudget("USD", 55.5), QStringLiteral("$55.50/day"));
        QCOMPARE(dailyBudget("USD", 40.0004), QStringLiteral("$40/day"));
        QCOMPARE(dailyBudget("EUR", 1200), QStringLiteral("€1,200/day"));
        QCOMPARE(dailyBudget("", 7), QStringLiteral("7/day"));

        QCOMPARE(amountOf(QJsonValue(12.5)), 12.5);
        QCOMPARE(amountOf(QJsonValue("30")), 30.0);
        QCOMPARE(amountOf(QJsonValue("thirty")), 0.0);
        QCOMPARE(amountOf(QJsonValue(true)), 0.0);

        QCOMPARE(platformLabel("META"), QStringLiteral("Meta Ads"));
        QCOMPARE(platformLabel("tiktok"), QStringLiteral("TikTok Ads"));
        QCOMPARE(platformLabel("PINTEREST"), QStringLiteral("PINTEREST"));
        QCOMPARE(platformLabel(""), QString());

        QCOMPARE(adSetLabel("", "123456789"), QStringLiteral("Ad set 6789"));
        QCOMPARE(adSetLabel("", "12"), QStringLiteral("Ad set"));
        QCOMPARE(adSetLabel("Spring", "123456789"), QStringLiteral("Spring"));

        const QString hundred = QString(75, 'a') + QStringLiteral("     ") + QString(20, 'b');
        QCOMPARE(decisionChip(hundred), QStringLiteral("From decision: ") + QString(75, 'a') + QStringLiteral("…"));
        QCOMPARE(decisionChip(QString(80, 'c')), QStringLiteral("From decision: ") + QString(80, 'c'));
        QVERIFY(!decisionChip(QString()));
    }

    void crossCampaignMovesReadBothSides()
    {
        const BudgetShiftView view = BudgetShiftView::fromRow(budgetRow(
            "{'kind': 'cross-campaign', 'platform': 'meta', 'adAccountName': 'Main', 'currency': 'USD', "
            "'crossCampaign': {'from': {'currentDailyBudget': 40, 'proposedDailyBudget': '30'}, "
            "'to': {'campaignName': null, 'campaignId': 'c-9', 'currentDailyBudget': 60, 'proposedDailyBudget': 70}}}"));
        QCOMPARE(view.contextLine, QStringLiteral("Meta Ads · Main · Cross-campaign shift"));
        QCOMPARE(view.rows.size(), 2);
        QCOMPARE(view.rows[0].label, QStringLiteral("Pull from · a campaign"));
        QCOMPARE(view.rows[0].amounts, QStringLiteral("$40/day → $30/day"));
        QCOMPARE(view.rows[0].change, (ReviewChange { kMinus + "25%", ReviewTone::warning }));
        QCOMPARE(view.rows[1].label, QStringLiteral("Send to · c-9"));
        QCOMPARE(view.rows[1].change, (ReviewChange { "+17%", ReviewTone::success }));
        QCOMPARE(view.reason, QStringLiteral("Approve the proposed budget reallocation."));
        QVERIFY(!view.decisionChip);
    }

    void withinCampaignMovesAndOtherKinds()
    {
        const BudgetShiftView within = BudgetShiftView::fromRow(budgetRow(
            "{'kind': 'within-campaign', 'currency': 'EUR', 'reason': 'Shift to winners', 'mandateDescription': 'Keep CPA low', "
            "'withinCampaign': {'shifts': [{'adSetId': '123456789', 'currentDailyBudget': 0, 'proposedDailyBudget': 25}, 7]}}"));
        QCOMPARE(within.contextLine, QStringLiteral("Within-campaign reallocation"));
        QVERIFY(!within.noShiftsNotice);
        QCOMPARE(within.rows.size(), 2);
        QCOMPARE(within.rows[0].label, QStringLiteral("Ad set 6789"));
        QCOMPARE(within.rows[0].amounts, QStringLiteral("€0/day → €25/day"));
        QCOMPARE(within.rows[0].change.text, QStringLiteral("+€25.00"));
        QCOMPARE(within.rows[1].label, QStringLiteral("Ad set"));
        QCOMPARE(within.rows[1].change, (ReviewChange { "+€0.00", ReviewTone::neutral }));
        QCOMPARE(within.reason, QStringLiteral("Shift to winners"));
        QCOMPARE(within.decisionChip, QStringLiteral("From decision: Keep CPA low"));

        for (const char* payload : { "{'kind': 'within-campaign'}", "{'kind': 'within-campaign', 'withinCampaign': {'shifts': []}}",
                 "{'kind': 'within-campaign', 'withinCampaign': {'shifts': 'none'}}" }) {
            const BudgetShiftView empty = BudgetShiftView::fromRow(budgetRow(payload));
            QVERIFY2(empty.noShiftsNotice && empty.rows.isEmpty(), payload);
        }
        const BudgetShiftView odd = BudgetShiftView::fromRow(budgetRow("{'kind': 'sideways', 'reason': 'Because'}"));
        QCOMPARE(odd.kindLabel, QStringLiteral("Budget shift"));
        QVERIFY(odd.rows.isEmpty() && !odd.noShiftsNotice);
        QCOMPARE(odd.reason, QStringLiteral("Because"));
        QVERIFY(BudgetShiftView::fromRow(QJsonObject { { "payload", "broken" } }).rows.isEmpty());
    }

    void adSpendReadsTilesAndContext()
    {
        const AdSpendView view = AdSpendView::fromRow(budgetRow(
            "{'platform': 'google', 'adAccountName': 'Shop', 'adSetId': '99887766', 'currency': 'GBP', "
            "'currentDailyBudget': '50', 'proposedDailyBudget': 62.4}", "AD_SPEND_CHANGE"));
        QCOMPARE(view.contextLine, QStringLiteral("Google Ads · Shop · Ad set 7766"));
        QCOMPARE(view.today, QStringLiteral("£50/day"));
        QCOMPARE(view.proposed, QStringLiteral("£62.40/day"));
        QCOMPARE(view.change, (ReviewChange { "+25%", ReviewTone::success }));
        QCOMPARE(view.reason, QStringLiteral("Adjust the daily budget on this ad set."));
    }

    void calendarWordingByType()
    {
        const CalendarReviewView cancel = CalendarReviewView::fromRow(budgetRow("{}", "CALENDAR_DELETE"), "calendar_delete");
        QCOMPARE(cancel.headerTitle, QStringLiteral("I drafted a cancellation"));
        QCOMPARE(cancel.actionLabel, QStringLiteral("Cancel this event"));
        QCOMPARE(cancel.eventTitle, QStringLiteral("Cancel event"));
        QCOMPARE(cancel.nextNote, QStringLiteral("Now"));
        QCOMPARE(cancel.nextTone, ReviewTone::warning);
        QVERIFY(!cancel.hasReading());
        QCOMPARE(cancel.fallbackReading, QStringLiteral("This event hasn't been earning its slot — I drafted a cancellation."));
        QVERIFY(cancel.eventLines.isEmpty());

        const CalendarReviewView create = CalendarReviewView::fromRow(
            budgetRow("{'title': 'Team sync', 'proposedTime': 'Tue 10:00', 'durationLabel': '30 min', 'reasoningBullets': ['', 'Busy week', 3], "
                      "'eventData': {'attendees': ['ana@x.io', '', 'bo@x.io'], 'location': null}}", "CALENDAR_CREATE"),
            "CALENDAR_CREATE");
        QCOMPARE(create.headerTitle, QStringLiteral("I drafted a new event"));
        QCOMPARE(create.eventTitle, QStringLiteral("Team sync"));
        QCOMPARE(create.nextNote, QStringLiteral("Today"));
        QCOMPARE(create.nextTone, ReviewTone::neutral);
        QCOMPARE(create.bullets, (QStringList { "Busy week", "3" }));
        QVERIFY(create.hasReading());
        const QList<QPair<QString, QString>> lines { { "When", "Tue 10:00" }, { "Duration", "30 min" }, { "Attendees", "ana@x.io, bo@x.io" } };
        QCOMPARE(create.eventLines, lines);

        const CalendarReviewView update = CalendarReviewView::fromRow(
            budgetRow("{'title': 'Outer', 'proposedTime': 'later', 'eventData': {'summary': 'Inner', 'startTime': 'Mon 9:00', 'attendees': 'ana'}}",
                "CALENDAR_UPDATE"),
            "CALENDAR_UPDATE");
        QCOMPARE(update.eventTitle, QStringLiteral("Inner"));
        QCOMPARE(update.eventLines, (QList<QPair<QString, QString>> { { "When", "Mon 9:00" } }));
        QCOMPARE(update.actionLabel, QStringLiteral("Update this event"));

        const CalendarReviewView other = CalendarReviewView::fromRow(budgetRow("{}"), "CALENDAR_MOVE");
        QCOMPARE(other.headerTitle, QStringLiteral("Calendar action"));
        QCOMPARE(other.actionLabel, QStringLiteral("Approve"));
    }
};

QUENBY_TEST(BudgetReviewViewTest)
#include "budget_review_view_test.moc"
