#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "utils/operator_zone.h"
#include "widgets/dashboard/period_report_view.h"

#include <QLabel>
#include <QTest>

namespace {

PeriodActivityReport viewReport(PeriodReportScope scope, std::optional<QString> title = std::nullopt,
                                std::optional<QString> subjectName = std::nullopt)
{
    PeriodActivityReport report;
    report.status = PeriodReportStatus::ready;
    report.scope = scope;
    report.title = std::move(title);
    report.subjectName = std::move(subjectName);
    return report;
}

PeriodReportDay viewDay(const char* iso, const char* headline)
{
    return { QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate), QString::fromLatin1(headline), {} };
}

} // namespace

// The ready report: its wording, which body it shows, and the compiled-at line that waits for the zone.
class PeriodReportViewTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { OperatorZone::instance().reset(); }

    void titlesAndContext_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("reportTitle");
        QTest::addColumn<QString>("reportSubject");
        QTest::addColumn<QString>("viewSubject");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("context");
        QTest::newRow("global keeps its own words") << int(PeriodReportScope::global) << "Weekly" << "" << ""
            << "Your overall activity" << "This is your overall activity, not just Overdue tasks.";
        QTest::newRow("module with a title") << int(PeriodReportScope::module) << "Inbox week" << "" << ""
            << "Inbox week" << "For Overdue tasks";
        QTest::newRow("subject without a title") << int(PeriodReportScope::subject) << "" << "Acme" << "Card subject"
            << "Yesterday report" << "For Acme";
        QTest::newRow("subject named by the card") << int(PeriodReportScope::subject) << "" << "" << "Card subject"
            << "Yesterday report" << "For Card subject";
        QTest::newRow("subject without any name") << int(PeriodReportScope::subject) << "" << "" << ""
            << "Yesterday report" << "-";
    }
    void titlesAndContext()
    {
        QFETCH(int, scope);
        QFETCH(QString, reportTitle);
        QFETCH(QString, reportSubject);
        QFETCH(QString, viewSubject);
        QFETCH(QString, title);
        QFETCH(QString, context);
        const PeriodActivityReport report = viewReport(PeriodReportScope(scope),
                                                       reportTitle.isEmpty() ? std::nullopt : std::optional(reportTitle),
                                                       reportSubject.isEmpty() ? std::nullopt : std::optional(reportSubject));
        QCOMPARE(period_report_text::title(BriefingTimeWindow::yesterday, report), title);
        QCOMPARE(period_report_text::contextLine(report, QStringLiteral("Overdue tasks"), viewSubject)
                     .value_or(QStringLiteral("-")),
                 context);
    }

    void bodies()
    {
        QCOMPARE(period_report_text::dayLabel(QDateTime::fromString(QStringLiteral("2026-03-05T00:00:00Z"), Qt::ISODate)),
                 QStringLiteral("5 Mar"));

        // A module report with several days shows them and not its content.
        PeriodActivityReport days = viewReport(PeriodReportScope::module);
        days.content = QStringLiteral("• Not shown");
        days.days = { viewDay("2026-03-05T00:00:00Z", "Fifth"), viewDay("2026-12-01T00:00:00Z", "First of December") };
        PeriodReportReady withDays(BriefingTimeWindow::lastWeek, days, QStringLiteral("Inbox"), {});
        QCOMPARE(withDays.findChildren<PeriodReportDayEntry*>().size(), 2);
        QCOMPARE(withDays.findChildren<ElegantBulletRow*>().size(), 0);

        // One day: the content instead, as bullets.
        days.days.removeLast();
        PeriodReportReady oneDay(BriefingTimeWindow::lastWeek, days, QStringLiteral("Inbox"), {});
        QCOMPARE(oneDay.findChildren<PeriodReportDayEntry*>().size(), 0);
        QCOMPARE(oneDay.findChildren<ElegantBulletRow*>().size(), 1);

        // Blank lines only: not bulleted, shown as plain text; no content: no body.
        PeriodActivityReport blank = viewReport(PeriodReportScope::subject);
        blank.content = QStringLiteral("  \n ");
        PeriodReportReady plain(BriefingTimeWindow::yesterday, blank, {}, {});
        QVERIFY(plain.findChild<QLabel*>(QStringLiteral("periodReportBody")));
        PeriodReportReady bare(BriefingTimeWindow::yesterday, viewReport(PeriodReportScope::subject), {}, {});
        QVERIFY(!bare.findChild<QLabel*>(QStringLiteral("periodReportBody")));
        QVERIFY(!bare.compiledLine());
    }

    void compiledAtWaitsForTheZone()
    {
        OperatorZone::instance().reset();
        PeriodActivityReport report = viewReport(PeriodReportScope::subject);
        report.generatedAt = QDateTime::fromString(QStringLiteral("2026-03-06T06:30:00Z"), Qt::ISODate);
        PeriodReportReady view(BriefingTimeWindow::yesterday, report, {}, {});
        QVERIFY(testing_kit::showAt(&view, QSize(400, 200)));
        QVERIFY(view.compiledLine());
        QVERIFY(!view.compiledLine()->isVisible()); // takes no space yet
        OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
        QTRY_VERIFY(view.compiledLine()->isVisible());
        QVERIFY(view.compiledLine()->text().startsWith(QStringLiteral("Compiled at ")));
    }
};

QUENBY_TEST(PeriodReportViewTest)
#include "period_report_view_test.moc"
