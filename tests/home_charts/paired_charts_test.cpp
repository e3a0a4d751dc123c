#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "toolkit/fake_clock.h"
#include "widgets/home_v2/paired_bars_chart.h"
#include "widgets/home_v2/paired_rows_chart.h"

#include <QEnterEvent>
#include <QTest>

class PairedChartsTest : public QObject {
    Q_OBJECT
private slots:
    void barHeights_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("height");
        QTest::newRow("the largest value fills the area") << std::optional<double>(200) << 200.0 << 128.4;
        QTest::newRow("half draws at half") << std::optional<double>(100) << 200.0 << 64.2;
        QTest::newRow("absent is a stub") << std::optional<double>() << 200.0 << 2.0;
        QTest::newRow("a tiny value keeps 2") << std::optional<double>(0.1) << 200.0 << 2.0;
        QTest::newRow("no maximum divides nothing") << std::optional<double>(0) << 0.0 << 2.0;
    }

    void barHeights()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(double, maximum);
        QFETCH(double, height);
        QVERIFY(qFuzzyCompare(PairedBars::barArea(150), 128.4));
        QVERIFY(qFuzzyCompare(PairedBars::heightOf(value, maximum, PairedBars::barArea(150)), height));
    }

    // One month with only money out: its in bar is a stub; a month with neither fades its label.
    void barsColumns()
    {
        const QList<PairedBar> bars { { "Jan", 100, 200, "Out $100", "In $200" }, { "Feb", 50, std::nullopt, "Out $50", std::nullopt },
            { "Mar", std::nullopt, std::nullopt, std::nullopt, std::nullopt } };
        QCOMPARE(PairedBars::maximumOf(bars), 200.0);
        const PairedBars::Column jan = PairedBars::columnAt(bars, 0, 300, 150);
        QVERIFY(qFuzzyCompare(jan.second.height(), 128.4));
        QVERIFY(qFuzzyCompare(jan.first.height(), 64.2));
        QCOMPARE(jan.first.bottom(), jan.second.bottom());
        QCOMPARE(jan.first.width(), 14.0);
        QCOMPARE(jan.second.left() - jan.first.right(), 3.0);
        QCOMPARE(jan.first.left() + 31.0 / 2, 50.0); // the pair centred in its 100-wide column
        QVERIFY(!jan.faded);
        const PairedBars::Column feb = PairedBars::columnAt(bars, 1, 300, 150);
        QCOMPARE(feb.second.height(), 2.0);
        QVERIFY(!feb.faded);
        QVERIFY(PairedBars::columnAt(bars, 2, 300, 150).faded);
        QCOMPARE(PairedBars::maximumOf({}), 0.0);

        PairedBarsChart chart(bars, "Out", "In");
        QVERIFY(testing_kit::showAt(&chart, QSize(300, chart.heightForWidth(300))));
        QVERIFY(chart.tooltipZone(0, false));
        QVERIFY(!chart.tooltipZone(1, true));
        QCOMPARE(chart.tooltipZone(0, true)->geometry(), jan.second.toAlignedRect());
        QCOMPARE(chart.legendEntries()[1].label, QStringLiteral("In"));
        QCOMPARE(chart.legendEntries()[1].color, AppTheme::txtTertiary(&chart));

        PairedBarsChart empty({}, "Out", "In");
        QVERIFY(testing_kit::showAt(&empty, QSize(300, 200)));
    }

    // A bar's tooltip shows after the pointer rests 500 ms.
    void barTooltip()
    {
        FakeClock clock;
        FigureTooltip::setClock(&clock);
        PairedBarsChart chart({ { "Jan", 100, 200, "Out $100", "In $200" } }, "Out", "In");
        QVERIFY(testing_kit::showAt(&chart, QSize(300, chart.heightForWidth(300))));
        QWidget* zone = chart.tooltipZone(0, true);
        const QPoint at(2, 2);
        QEnterEvent enter(at, zone->mapTo(zone->window(), at), zone->mapToGlobal(at));
        QCoreApplication::sendEvent(zone, &enter);
        auto* tooltip = zone->findChild<FigureTooltip*>();
        clock.advance(499);
        QVERIFY(!tooltip->isShown());
        clock.advance(1);
        QTRY_VERIFY(tooltip->isShown());
        QCOMPARE(tooltip->text(), QStringLiteral("In $200"));
        FigureTooltip::setClock(nullptr);
    }

    void rows()
    {
        QCOMPARE(PairedRows::fractionOf(50, 100), 0.5);
        QCOMPARE(PairedRows::fractionOf(150, 100), 1.0);
        QCOMPARE(PairedRows::fractionOf(-5, 100), 0.0);
        QCOMPARE(PairedRows::fractionOf(5, 0), 0.0);

        // The usual amount may set the scale; half of it draws at half the width.
        const QList<PairedRow> rows { { "Rent", 100, 200, "$100", false }, { "Software subscriptions and other recurring tools", 200, std::nullopt, "$200", true } };
        QCOMPARE(PairedRows::maximumOf(rows), 200.0);
        QVERIFY(PairedRows::showsLegend(rows));
        PairedRowsChart chart(rows, "This month", "Usual");
        QVERIFY(testing_kit::showAt(&chart, QSize(400, chart.heightForWidth(400))));
        const PairedRowsChart::RowGeometry rent = chart.rowGeometry(0);
        QVERIFY(rent.usual);
        QCOMPARE(rent.main.left(), 124.0);
        QVERIFY(qAbs(rent.main.width() * 2 - rent.usual->width()) < 0.01);
        QCOMPARE(rent.main.height(), 9.0);
        QCOMPARE(rent.usual->height(), 5.0);
        QCOMPARE(rent.usual->top() - rent.main.bottom(), 3.0);
        QCOMPARE(rent.value.right(), 400.0);
        const PairedRowsChart::RowGeometry tools = chart.rowGeometry(1);
        QVERIFY(!tools.usual);
        // The long label takes two lines, the second cut; the tooltip zone holds the whole label.
        const QStringList lines = chart.labelLines(1);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        QCOMPARE(chart.labelZone(1)->findChild<FigureTooltip*>()->text(), rows[1].label);

        // No usual amounts: no reference bars, no legend; all zero: zero-length bars.
        const QList<PairedRow> zero { { "A", 0, std::nullopt, "$0", false }, { "B", 0, std::nullopt, "$0", false } };
        QVERIFY(!PairedRows::showsLegend(zero));
        PairedRowsChart flat(zero, "This month", "Usual");
        QVERIFY(testing_kit::showAt(&flat, QSize(400, flat.heightForWidth(400))));
        QCOMPARE(flat.rowGeometry(0).main.width(), 0.0);
        QVERIFY(flat.heightForWidth(400) < chart.heightForWidth(400));
        PairedRowsChart none({}, "This month", "Usual");
        QCOMPARE(none.heightForWidth(400), 0);
    }
};

QUENBY_TEST(PairedChartsTest)
#include "paired_charts_test.moc"
