#include "test_registry.h"
#include "widget_helpers.h"

#include "../shared_utils/device_tz.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "toolkit/fake_clock.h"
#include "widgets/home_v2/cloud_kind.h"
#include "widgets/home_v2/status_strip_chart.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QTest>

namespace {

HomeWidgetStatusStripRow stripRow(QString id, QString kind, QString state, QStringList days = {},
    std::optional<QString> project = std::nullopt, std::optional<QString> projectLabel = std::nullopt)
{
    HomeWidgetStatusStripRow row;
    row.id = id;
    row.label = id;
    row.kind = std::move(kind);
    row.state = std::move(state);
    row.stateLabel = row.state;
    row.projectId = std::move(project);
    row.projectLabel = std::move(projectLabel);
    for (const QString& s : days) {
        HomeWidgetStatusDay day;
        day.s = s;
        row.days.append(day);
    }
    return row;
}

QStringList stripStates(const QList<HomeWidgetStatusDay>& days)
{
    QStringList out;
    for (const HomeWidgetStatusDay& day : days)
        out.append(day.s);
    return out;
}

StatusStrip::Group stripGroup(int rows, const QString& state = QStringLiteral("up"))
{
    StatusStrip::Group group { QStringLiteral("server"), {} };
    for (int i = 0; i < rows; ++i)
        group.rows.append(stripRow(QStringLiteral("s%1").arg(i), QStringLiteral("server"), state, { "up", "up" }));
    return group;
}

int stripShownRows(QWidget* view)
{
    return int(view->findChildren<QWidget*>(QStringLiteral("statusStripRow")).size());
}

} // namespace

class StatusStripChartTest : public QObject {
    Q_OBJECT
private slots:
    void cloudKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("plural");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<int>("rank");
        QTest::newRow("blanks and upper case read as the key") << " DATABASE " << "Databases" << 0xE0AD << 2;
        QTest::newRow("app") << "app" << "Apps" << 0xE426 << 0;
        QTest::newRow("load balancer") << "Load Balancer" << "Load balancers" << 0xE125 << 4;
        QTest::newRow("public ip address") << "public ip address" << "Public IP addresses" << 0xE0E8 << 8;
        QTest::newRow("the resource bucket ranks after the table") << "resource" << "Other" << 0xE061 << 9;
        QTest::newRow("a kind outside the table") << "bucket" << "Other" << 0xE061 << 10;
    }

    void cloudKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, plural);
        QFETCH(int, glyph);
        QFETCH(int, rank);
        QCOMPARE(CloudKind::plural(kind), plural);
        QCOMPARE(int(CloudKind::icon(kind).unicode()), glyph);
        QCOMPARE(CloudKind::rank(kind), rank);
    }

    void combinedDays_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("combined");
        QTest::newRow("down beats up, slow beats slow") << QList<QStringList> { { "down", "up" }, { "slow", "slow" } }
                                                        << QStringList { "down", "slow" };
        QTest::newRow("a shorter row counts none on missing days")
            << QList<QStringList> { { "none", "up", "up" }, { "up" } } << QStringList { "up", "up", "up" };
        QTest::newRow("missing days lose to a real state but not to none")
            << QList<QStringList> { { "none", "none" }, { "up" } } << QStringList { "up", "none" };
        QTest::newRow("a longer row adds nothing beyond the first")
            << QList<QStringList> { { "up" }, { "up", "down" } } << QStringList { "up" };
        QTest::newRow("no rows") << QList<QStringList> {} << QStringList {};
    }

    void combinedDays()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, combined);
        StatusStrip::Group group;
        for (const QStringList& days : rows)
            group.rows.append(stripRow("r", "app", "up", days));
        QCOMPARE(stripStates(group.combinedDays()), combined);
    }

    // Kind groups sort by their worst row, then by the kind list; kinds outside it share "resource".
    void kindGroupsAndProjects()
    {
        const QList<HomeWidgetStatusStripRow> rows { stripRow("a", "bucket", "up"), stripRow("b", " Server ", "up"),
            stripRow("c", "app", "up"), stripRow("d", "queue", "down"), stripRow("e", "SERVER", "up") };
        const QList<StatusStrip::Group> groups = StatusStrip::kindGroups(rows);
        QStringList kinds;
        for (const StatusStrip::Group& g : groups)
            kinds.append(g.kind + QLatin1Char(':') + QString::number(g.rows.size()));
        QCOMPARE(kinds, (QStringList { "resource:2", "app:1", "server:2" }));
        QCOMPARE(groups.first().title(), QStringLiteral("Other"));
        QCOMPARE(StatusStrip::anyProject(rows), false);

        // Down and slow report "1 down" and sort before a group whose worst is slow, whatever the kinds.
        const QList<StatusStrip::Group> bySeverity = StatusStrip::kindGroups({ stripRow("x", "app", "slow"),
            stripRow("y", "disk", "slow"), stripRow("z", "disk", "down"), stripRow("w", "server", "paused") });
        QCOMPARE(bySeverity[0].kind, QStringLiteral("disk"));
        QCOMPARE(StatusStrip::groupStatus(bySeverity[0]).text, QStringLiteral("1 down"));
        QCOMPARE(bySeverity[1].kind, QStringLiteral("app"));
        QCOMPARE(bySeverity[2].kind, QStringLiteral("server"));

        // The bucket takes the last row's label; the rows without a project sort after a project of
        // the same worst state.
        const QList<StatusStrip::Project> renamed = StatusStrip::projects({ stripRow("1", "app", "up", {}, "p", "Old"),
            stripRow("2", "app", "up", {}, std::nullopt), stripRow("3", "app", "up", {}, "p", "New") });
        QCOMPARE(renamed[0].name, QStringLiteral("New"));
        QCOMPARE(renamed[1].name, QStringLiteral("Not in a project"));
        QVERIFY(renamed[1].unassigned);

        // Worst state now first (down, slow, unknown, up), named before the bucket, then by name.
        const QList<HomeWidgetStatusStripRow> projectRows { stripRow("1", "app", "up", {}, "p1", "Zeta"),
            stripRow("2", "app", "up", {}, std::nullopt), stripRow("3", "app", "up", {}, "p2", "Alpha"),
            stripRow("4", "server", "slow", {}, "p3", std::nullopt), stripRow("5", "app", "unknown", {}, "p4", "Mid"),
            stripRow("6", "disk", "up", {}, "p1", "Zeta") };
        QStringList names;
        for (const StatusStrip::Project& p : StatusStrip::projects(projectRows))
            names.append(p.name + QLatin1Char(':') + QString::number(p.all.rows.size()));
        QCOMPARE(names, (QStringList { "A project:1", "Mid:1", "Alpha:1", "Zeta:2", "Not in a project:1" }));
        QCOMPARE(StatusStrip::projects(projectRows)[3].groups.size(), 2);
        QCOMPARE(StatusStrip::projects(projectRows)[3].all.kind, QString());
    }

    void groupStatus_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        using R = StatusStrip::StatusRole;
        QTest::newRow("down first") << QStringList { "up", "down", "slow", "down" } << "2 down" << int(R::down);
        QTest::newRow("then slow") << QStringList { "up", "slow" } << "1 slow" << int(R::slow);
        QTest::newRow("no row reports") << QStringList { "unknown", "unknown" } << "No recent reading" << int(R::quiet);
        QTest::newRow("some not reporting") << QStringList { "up", "unknown" } << "1 not reporting" << int(R::quiet);
        QTest::newRow("all running") << QStringList { "up", "up" } << "All running" << int(R::healthy);
        QTest::newRow("one up among others runs") << QStringList { "paused", "up" } << "All running" << int(R::healthy);
        QTest::newRow("anything else was stopped") << QStringList { "paused", "paused" } << "Stopped by you" << int(R::stopped);
    }

    void groupStatus()
    {
        QFETCH(QStringList, states);
        QFETCH(QString, text);
        QFETCH(int, role);
        StatusStrip::Group group;
        for (const QString& state : states)
            group.rows.append(stripRow("r", "app", state));
        const StatusStrip::GroupStatus status = StatusStrip::groupStatus(group);
        QCOMPARE(status.text, text);
        QCOMPARE(int(status.role), role);
    }

    // History-weighted uptime over the rows that know it and have history.
    void uptime()
    {
        HomeWidgetStatusStripRow a = stripRow("a", "app", "up", { "up", "up", "up" });
        a.uptimePct = 99;
        a.historyDays = 10;
        HomeWidgetStatusStripRow b = stripRow("b", "app", "up", { "up", "up", "up" });
        b.uptimePct = 100;
        b.historyDays = 30;
        HomeWidgetStatusStripRow noHistory = stripRow("c", "app", "down");
        noHistory.uptimePct = 0;
        const HomeWidgetStatusStripRow noUptime = stripRow("d", "app", "up");
        StatusStrip::Group group { QStringLiteral("app"), { a, b, noHistory, noUptime } };
        QCOMPARE(StatusStrip::groupUptime(group), std::optional<double>(99.75));
        QCOMPARE(StatusStrip::pct(*StatusStrip::groupUptime(group)), QStringLiteral("99.75%"));
        QCOMPARE(StatusStrip::groupUptime(StatusStrip::Group { QString(), { noHistory, noUptime } }), std::nullopt);

        QCOMPARE(StatusStrip::historyText(a), QString());
        a.historyDays = 2;
        QCOMPARE(StatusStrip::historyText(a), QStringLiteral("2 days of history"));
        QCOMPARE(StatusStrip::uptimeSuffix(a), QStringLiteral("   99%"));
        QCOMPARE(StatusStrip::uptimeSuffix(noUptime), QStringLiteral("   No data yet"));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pct half") << StatusStrip::pct(99.5) << "99.5%";
        QTest::newRow("pct whole") << StatusStrip::pct(98) << "98%";
        QTest::newRow("pct rounded") << StatusStrip::pct(99.987) << "99.99%";
        QTest::newRow("pct tiny") << StatusStrip::pct(0.004) << "0%";
        QTest::newRow("pct at or above 100") << StatusStrip::pct(100.2) << "100%";
        QTest::newRow("one minute") << StatusStrip::minutesText(1) << "1 minute";
        QTest::newRow("no minutes") << StatusStrip::minutesText(0) << "0 minutes";
        QTest::newRow("45 minutes") << StatusStrip::minutesText(45) << "45 minutes";
        QTest::newRow("an hour") << StatusStrip::minutesText(60) << "1 hour";
        QTest::newRow("an hour and a minute") << StatusStrip::minutesText(61) << "1 hour 1 min";
        QTest::newRow("hours and minutes") << StatusStrip::minutesText(150) << "2 hours 30 min";
        HomeWidgetStatusDay down;
        down.s = QStringLiteral("down");
        down.downMinutes = 0;
        QTest::newRow("down for 0 minutes") << StatusStrip::dayMessage(down, std::nullopt) << "Down for 0 minutes";
        HomeWidgetStatusDay slow;
        slow.s = QStringLiteral("slow");
        slow.downMinutes = 125;
        slow.note = QStringLiteral("Deploy");
        QTest::newRow("slow with a date and a note")
            << StatusStrip::dayMessage(slow, QDate(2026, 6, 3)) << "3 Jun \u00b7 Slow for 2 hours 5 min\nDeploy";
        HomeWidgetStatusDay bare;
        bare.s = QStringLiteral("down");
        QTest::newRow("down without minutes") << StatusStrip::dayMessage(bare, std::nullopt) << "Down";
        QTest::newRow("up") << StatusStrip::dayMessage(HomeWidgetStatusDay { QStringLiteral("up") }, std::nullopt) << "Running all day";
        QTest::newRow("none") << StatusStrip::dayMessage(HomeWidgetStatusDay {}, std::nullopt) << "No data";
        const QDate today(2026, 3, 14);
        QTest::newRow("today") << StatusStrip::endLabel("2026-03-14", today) << "Today";
        QTest::newRow("yesterday") << StatusStrip::endLabel("2026-03-13T00:00:00", today) << "Yesterday";
        QTest::newRow("earlier") << StatusStrip::endLabel("2026-03-02", today) << "2 Mar";
        QTest::newRow("future") << StatusStrip::endLabel("2026-03-15", today) << "15 Mar";
        QTest::newRow("unparsable") << StatusStrip::endLabel("not a date", today) << "";
        QTest::newRow("absent") << StatusStrip::endLabel(QString(), today) << "";
    }

    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
        QCOMPARE(StatusStrip::dayFill(QStringLiteral("none")), StatusStrip::DayFill::none);
    }

    // Days are calendar days: a strip across a clock change names "Yesterday" and each cell's day right,
    // in a zone west of UTC with summer time (the change there was 8 Mar 2026) and one east of it.
    void calendarDaysAcrossAClockChange()
    {
        for (const QByteArray zone : { QByteArray("America/New_York"), QByteArray("Europe/London"), QByteArray("Pacific/Auckland") }) {
            DeviceTzScope tz(zone);
            // Just past local midnight on the day after the change.
            const QDateTime now(QDate(2026, 3, 9), QTime(0, 30), Qt::LocalTime);
            const QDate today = StatusStrip::localDay(now.toUTC());
            QCOMPARE(today, QDate(2026, 3, 9));
            QCOMPARE(StatusStrip::endLabel("2026-03-08", today), QStringLiteral("Yesterday"));
            QCOMPARE(StatusStrip::endLabel("2026-03-09", today), QStringLiteral("Today"));
            const std::optional<QDate> start = StatusStrip::parseDate("2026-03-06");
            QCOMPARE(StatusStrip::cellDate(start, 2), std::optional<QDate>(QDate(2026, 3, 8)));
            QCOMPARE(StatusStrip::cellDate(start, 3), std::optional<QDate>(QDate(2026, 3, 9)));
            QCOMPARE(StatusStrip::cellDate(std::nullopt, 3), std::nullopt);
            // Late at night on the day of the change itself.
            QCOMPARE(StatusStrip::endLabel("2026-03-07", StatusStrip::localDay(QDateTime(QDate(2026, 3, 8), QTime(23, 30), Qt::LocalTime).toUTC())),
                QStringLiteral("Yesterday"));
        }
        // A stamp with an offset names its UTC day.
        QCOMPARE(StatusStrip::parseDate("2026-03-08T23:00:00-05:00"), std::optional<QDate>(QDate(2026, 3, 9)));
    }

    // Resting on a cell shows its day and state after 300 ms.
    void cellTooltip()
    {
        FakeClock clock;
        FigureTooltip::setClock(&clock);
        HomeWidgetStatusStrip strip;
        strip.startDate = QStringLiteral("2026-03-07");
        HomeWidgetStatusStripRow row = stripRow("api", "server", "down", { "up", "up", "down" });
        row.days[2].downMinutes = 61;
        strip.rows = { row };
        StatusStripChart chart(strip);
        QVERIFY(testing_kit::showAt(&chart, QSize(420, 400)));
        QList<QWidget*> cells = chart.findChildren<QWidget*>(QStringLiteral("statusStripCells"));
        QVERIFY(!cells.isEmpty());
        QWidget* combined = cells.first();
        const QPoint last(combined->width() - 2, combined->height() / 2);
        QEnterEvent enter(last, combined->mapTo(combined->window(), last), combined->mapToGlobal(last));
        QCoreApplication::sendEvent(combined, &enter);
        auto* tooltip = combined->findChild<FigureTooltip*>();
        QVERIFY(tooltip);
        QCOMPARE(tooltip->text(), QStringLiteral("9 Mar \u00b7 Down for 1 hour 1 min"));
        clock.advance(299);
        QVERIFY(!tooltip->isShown());
        clock.advance(1);
        QTRY_VERIFY(tooltip->isShown());
        FigureTooltip::setClock(nullptr);
    }

    void paging_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("pager");
        QTest::newRow("6 rows: all, no pager") << 6 << 6 << QString();
        QTest::newRow("7 rows: 5 and Show all 7") << 7 << 5 << "Show all 7";
    }

    void paging()
    {
        QFETCH(int, rows);
        QFETCH(int, shown);
        QFETCH(QString, pager);
        StatusStripGroupView view(stripGroup(rows, "slow"), QDate(2026, 3, 1));
        QVERIFY(view.isOpen());
        QCOMPARE(view.shownRowCount(), shown);
        QCOMPARE(stripShownRows(&view), shown);
        QCOMPARE(view.pagerText(), pager);
        if (pager.isEmpty()) {
            QVERIFY(!view.findChild<QWidget*>(QStringLiteral("statusStripPager")));
            return;
        }
        QWidget* button = view.findChild<QWidget*>(QStringLiteral("statusStripPager"));
        QVERIFY(testing_kit::showAt(&view, QSize(420, 600)));
        testing_kit::click(button);
        QCOMPARE(view.showAll(), true);
        QCOMPARE(stripShownRows(&view), rows);
        QCOMPARE(view.pagerText(), QStringLiteral("Show fewer"));
        view.flipShowAll();
        QCOMPARE(stripShownRows(&view), 5);
    }

    // Open once from the data it was built with; later only the header changes it.
    void openFollowsTroubleOnceThenTheUser()
    {
        StatusStripGroupView calm(stripGroup(3, "up"), std::nullopt);
        QCOMPARE(calm.isOpen(), false);
        StatusStrip::Group troubled = stripGroup(3, "up");
        troubled.rows[1].state = QStringLiteral("slow");
        StatusStripGroupView open(troubled, std::nullopt);
        QCOMPARE(open.isOpen(), true);

        calm.setGroup(troubled);
        QCOMPARE(calm.isOpen(), false);
        QVERIFY(testing_kit::showAt(&calm, QSize(420, 400)));
        auto* header = calm.findChild<QAbstractButton*>(QStringLiteral("statusStripHeader"));
        QVERIFY(header);
        testing_kit::click(header);
        QCOMPARE(calm.isOpen(), true);
        auto* collapse = calm.findChild<StatusStripCollapse*>();
        QVERIFY(collapse->isOpen());
        QTRY_VERIFY(collapse->height() > 0);
        testing_kit::pressKey(header, Qt::Key_Space);
        QCOMPARE(calm.isOpen(), false);
        QTRY_COMPARE(collapse->height(), 0);
    }

    // Projects when any row names one; an all-fine project shows only its header and combined strip.
    void chartPicksProjectsOrKinds()
    {
        HomeWidgetStatusStrip strip;
        strip.startDate = QStringLiteral("2026-03-01");
        strip.endDate = QStringLiteral("2026-03-14");
        strip.rows = { stripRow("a", "app", "up", { "up", "up" }, "p1", "Shop"), stripRow("b", "database", "up", { "up", "up" }, "p1", "Shop") };
        strip.moreCount = 4;
        StatusStripChart chart(strip);
        chart.setToday(QDate(2026, 3, 15));
        QCOMPARE(chart.projectViews().size(), 1);
        QCOMPARE(chart.projectViews().first()->isOpen(), false);
        QCOMPARE(chart.daysAgoText(), QStringLiteral("2 days ago"));
        QCOMPARE(chart.endText(), QStringLiteral("Yesterday"));
        QCOMPARE(chart.moreText(), QStringLiteral("and 4 more"));
        QVERIFY(testing_kit::showAt(&chart, QSize(480, 500)));
        auto* collapse = chart.projectViews().first()->findChild<StatusStripCollapse*>();
        QCOMPARE(collapse->height(), 0);

        strip.rows = { stripRow("a", "app", "up", { "up" }), stripRow("b", "database", "down", { "down" }) };
        strip.moreCount = 0;
        StatusStripChart kinds(strip);
        QCOMPARE(kinds.projectViews().size(), 0);
        QCOMPARE(kinds.groupViews().size(), 2);
        QCOMPARE(kinds.groupViews()[0]->group().kind, QStringLiteral("database"));
        QCOMPARE(kinds.groupViews()[0]->isOpen(), true);
        QCOMPARE(kinds.groupViews()[1]->isOpen(), false);
        // One day only: no footer line, and each row draws a one-cell strip.
        QCOMPARE(kinds.daysAgoText(), QString());
        QCOMPARE(kinds.moreText(), QString());
        QVERIFY(kinds.findChildren<QWidget*>(QStringLiteral("statusStripFooter")).isEmpty());

        // 14 days: the footer reads "14 days ago"; no rows at all draw nothing and fail nothing.
        strip.rows = { stripRow("a", "app", "up", QStringList(14, "up")) };
        QCOMPARE(StatusStripChart(strip).daysAgoText(), QStringLiteral("14 days ago"));
        StatusStripChart empty(HomeWidgetStatusStrip {});
        QVERIFY(testing_kit::showAt(&empty, QSize(300, 100)));
        QCOMPARE(empty.groupViews().size(), 0);
        QCOMPARE(empty.endText(), QString());
    }
};

QUENBY_TEST(StatusStripChartTest)
#include "status_strip_chart_test.moc"
