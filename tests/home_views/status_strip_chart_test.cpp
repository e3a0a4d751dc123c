#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/home_v2/cloud_kind.h"
#include "widgets/home_v2/status_strip_chart.h"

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

    // Kind groups follow the table's order; unknown kinds share the "resource" bucket at the end.
    void kindGroupsAndProjects()
    {
        const QList<HomeWidgetStatusStripRow> rows { stripRow("a", "bucket", "up"), stripRow("b", "Database", "up"),
            stripRow("c", "app", "up"), stripRow("d", "queue", "down"), stripRow("e", "database ", "up") };
        const QList<StatusStrip::Group> groups = StatusStrip::kindGroups(rows);
        QStringList kinds;
        for (const StatusStrip::Group& g : groups)
            kinds.append(g.kind + QLatin1Char(':') + QString::number(g.rows.size()));
        QCOMPARE(kinds, (QStringList { "app:1", "database:2", "resource:2" }));
        QCOMPARE(groups.last().title(), QStringLiteral("Other"));
        QCOMPARE(StatusStrip::anyProject(rows), false);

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
        QTest::newRow("anything else was stopped") << QStringList { "up", "paused" } << "Stopped by you" << int(R::stopped);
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

    void texts()
    {
        StatusStrip::Group group;
        HomeWidgetStatusStripRow a = stripRow("a", "app", "up", { "up", "up", "up" });
        a.uptimePct = 100;
        a.historyDays = 3;
        HomeWidgetStatusStripRow b = stripRow("b", "app", "up", { "up", "up", "up" });
        b.uptimePct = 90;
        b.historyDays = 1;
        group.rows = { a, b, stripRow("c", "app", "up") };
        QCOMPARE(StatusStrip::groupUptime(group), std::optional<double>(97.5));
        QCOMPARE(StatusStrip::groupUptime(StatusStrip::Group {}), std::nullopt);
        QCOMPARE(StatusStrip::uptimeText(97.5), QStringLiteral("97.5%"));
        QCOMPARE(StatusStrip::uptimeText(100), QStringLiteral("100%"));
        QCOMPARE(StatusStrip::rowLabel(a), QStringLiteral("a"));
        QCOMPARE(StatusStrip::rowLabel(b), QStringLiteral("b \u00b7 1 days of history"));

        const QDate today(2026, 3, 14);
        QCOMPARE(StatusStrip::endLabel("2026-03-14", today), QStringLiteral("Today"));
        QCOMPARE(StatusStrip::endLabel("2026-03-13", today), QStringLiteral("Yesterday"));
        QCOMPARE(StatusStrip::endLabel("2026-03-02", today), QStringLiteral("2 Mar"));
        QCOMPARE(StatusStrip::parseDate("not a date"), std::nullopt);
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
        QCOMPARE(kinds.groupViews()[1]->isOpen(), true);
        // One day only: no footer line.
        QCOMPARE(kinds.daysAgoText(), QString());
        QCOMPARE(kinds.moreText(), QString());
    }
};

QUENBY_TEST(StatusStripChartTest)
#include "status_strip_chart_test.moc"
