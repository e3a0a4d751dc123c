#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/home_v2/period_report_card.h"

#include <QTest>

namespace {

QStringList labelTexts(const QWidget* root)
{
    QStringList out;
    for (const ThemedLabel* label : root->findChildren<ThemedLabel*>())
        out.append(label->text());
    return out;
}

ReportLoad loaded(PeriodReportScope scope, PeriodReportStatus status = PeriodReportStatus::empty)
{
    PeriodActivityReport report;
    report.scope = scope;
    report.status = status;
    report.content = QStringLiteral("• Two replies sent\n• One review answered");
    return { ReportLoadStatus::loaded, report };
}

} // namespace

class PeriodReportCardTest : public QObject {
    Q_OBJECT
private slots:
    void statesAndRetry()
    {
        int retries = 0;
        PeriodReportCard card({ .window = BriefingTimeWindow::lastWeek, .accent = QColor("#2E9E5B"),
                                .retry = [&retries] { ++retries; }, .cardTitle = QStringLiteral("Cash") });
        QVERIFY(testing_kit::showAt(&card, QSize(420, 200)));

        // Not asked yet: the skeleton; a tap does nothing.
        QVERIFY(card.findChild<PeriodReportSkeleton*>());
        card.click();
        QCOMPARE(retries, 0);

        // Failed: the retry line, and the whole card retries (by pointer and by key).
        card.setLoad(ReportLoad { ReportLoadStatus::error, std::nullopt });
        QVERIFY(card.findChild<PeriodReportError*>());
        QVERIFY(labelTexts(&card).contains(QStringLiteral("Couldn't load this report. Tap to retry.")));
        card.click();
        QCOMPARE(retries, 1);
        card.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&card, Qt::Key_Return);
        QCOMPARE(retries, 2);

        // A module report with nothing in it names the card; a subject report says the window's words.
        card.setLoad(loaded(PeriodReportScope::module));
        QVERIFY(labelTexts(&card).contains(QStringLiteral("Nothing recorded for Cash in this window.")));
        QVERIFY(labelTexts(&card).contains(QStringLiteral("Last week report")));
        card.click();
        QCOMPARE(retries, 2);
        card.setLoad(loaded(PeriodReportScope::subject));
        QVERIFY(labelTexts(&card).contains(QStringLiteral(
            "No report for last week yet. I put these together once the week wraps up, so check back after it closes out.")));

        // Ready: the bulleted content as bullet lines.
        card.setLoad(loaded(PeriodReportScope::global, PeriodReportStatus::ready));
        QVERIFY(card.findChild<PeriodReportReady*>());
        QVERIFY(labelTexts(&card).contains(QStringLiteral("One review answered")));
        QCOMPARE(card.findChildren<PeriodReportEmpty*>().size(), 0);
    }

    void emptyWords_data()
    {
        QTest::addColumn<BriefingTimeWindow>("window");
        QTest::addColumn<QString>("words");
        QTest::newRow("today") << BriefingTimeWindow::today << QString();
        QTest::newRow("yesterday") << BriefingTimeWindow::yesterday
                                   << "No report for yesterday yet. I compile these overnight, so tomorrow morning will have one.";
        QTest::newRow("last month") << BriefingTimeWindow::lastMonth
                                    << "Your first monthly report lands after the month closes.";
    }
    void emptyWords()
    {
        QFETCH(BriefingTimeWindow, window);
        QFETCH(QString, words);
        QCOMPARE(PeriodReportEmpty::message(window, {}), words);
    }
};

QUENBY_TEST(PeriodReportCardTest)
#include "period_report_card_test.moc"
