#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/chart_palette.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/mini_chart.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

ChartInk chartTestInk()
{
    return [](const QWidget* context) { return AppTheme::txtSecondary(context); };
}

BarBreakdownChartParams chartTestSeries(QStringList categories, QList<BarChartSeries> series)
{
    BarBreakdownChartParams params;
    params.categories = std::move(categories);
    params.series = std::move(series);
    params.color = chartTestInk();
    return params;
}

} // namespace

class ChartFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void miniChartRange_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::newRow("no values leave an empty box") << QList<double> {} << false << 0.0 << 0.0;
        QTest::newRow("one value leaves an empty box") << QList<double> { 4 } << false << 0.0 << 0.0;
        QTest::newRow("two zeros span -1..1") << QList<double> { 0, 0 } << true << -1.0 << 1.0;
        QTest::newRow("10 20 30 widen by a tenth of the spread") << QList<double> { 10, 20, 30 } << true << 8.0 << 32.0;
        QTest::newRow("negatives only") << QList<double> { -5, -1 } << true << -5.4 << -0.6;
        QTest::newRow("flat 100 widens by 5 %") << QList<double> { 100, 100 } << true << 95.0 << 105.0;
        QTest::newRow("flat 3 widens by 1") << QList<double> { 3, 3, 3 } << true << 2.0 << 4.0;
        QTest::newRow("flat -3 widens by 1") << QList<double> { -3, -3 } << true << -4.0 << -2.0;
    }

    void miniChartRange()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, drawn);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        const std::optional<MiniChartRange> range = MiniChart::rangeOf(values);
        QCOMPARE(range.has_value(), drawn);
        if (!range)
            return;
        QCOMPARE(range->minX, 0.0);
        QCOMPARE(range->maxX, double(values.size() - 1));
        QVERIFY(std::abs(range->minY - minY) < 1e-9);
        QVERIFY(std::abs(range->maxY - maxY) < 1e-9);
    }

    // A flat zero line runs through the middle; the smoothed curve never leaves the box of its points.
    void miniChartLineStaysBetweenItsPoints()
    {
        const QRectF box(0, 0, 100, 50);
        const QList<double> flat { 0, 0 };
        const QPointF mid = MiniChart::pointAt(1, 0, *MiniChart::rangeOf(flat), box);
        QCOMPARE(mid.y(), 25.0);

        const QList<double> jagged { 0, 10, 0, 10, 9, 10, 0 };
        const MiniChartRange range = *MiniChart::rangeOf(jagged);
        const QPainterPath path = MiniChart::linePath(jagged, range, box);
        const double top = MiniChart::pointAt(0, 10, range, box).y();
        const double bottom = MiniChart::pointAt(0, 0, range, box).y();
        for (int i = 0; i <= 200; ++i) {
            const QPointF p = path.pointAtPercent(i / 200.0);
            QVERIFY2(p.y() >= top - 1e-6 && p.y() <= bottom + 1e-6, qPrintable(QString::number(p.y())));
        }
    }

    // With fewer than two values the chart keeps its height and paints nothing; new values animate.
    void miniChartEmptyBoxAndAnimation()
    {
        testing_kit::FakeMotion motion;
        MiniChart chart({ 5 }, chartTestInk(), 48);
        QVERIFY(testing_kit::showAt(&chart, QSize(200, 48)));
        QCOMPARE(chart.height(), 48);
        QCOMPARE(testing_kit::countPixels(&chart, AppTheme::txtSecondary(&chart), 40), 0);

        chart.setValues({ 0, 10 });
        QCOMPARE(chart.shownValues(), (QList<double> { 0, 10 }));
        chart.setValues({ 10, 0 });
        motion.advance(75);
        const QList<double> halfway = chart.shownValues();
        QVERIFY(halfway[0] > 0 && halfway[0] < 10);
        motion.advance(100);
        QCOMPARE(chart.shownValues(), (QList<double> { 10, 0 }));
    }

    void barValueLabels_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("fraction");
        QTest::newRow("one category without values reads 0, empty bar") << QList<double> {} << 0 << "0" << 0.0;
        QTest::newRow("50 of 50 and -100 is half") << QList<double> { 50, -100 } << 0 << "50" << 0.5;
        QTest::newRow("-100 is full height") << QList<double> { 50, -100 } << 1 << "-100" << 1.0;
        QTest::newRow("rounded, halves away from zero") << QList<double> { 2.5 } << 0 << "3" << 1.0;
        QTest::newRow("exponent form from 1e21") << QList<double> { 1e21 } << 0 << "1e+21" << 1.0;
        QTest::newRow("NaN") << QList<double> { std::numeric_limits<double>::quiet_NaN() } << 0 << "NaN" << 0.0;
    }

    void barValueLabels()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(double, fraction);
        BarBreakdownChartParams params;
        params.categories = values.isEmpty() ? QStringList { "Only" } : QStringList(values.size(), "c");
        params.values = values;
        QCOMPARE(BarBreakdown::valueLabel(params, index), label);
        const double got = BarBreakdown::fractionOf(params, index);
        QVERIFY2(std::isnan(fraction) ? std::isnan(got) : std::abs(got - fraction) < 1e-9, qPrintable(QString::number(got)));
    }

    void barLabelsPreferGivenTextsThenFormatter()
    {
        BarBreakdownChartParams params;
        params.categories = { "a", "b" };
        params.values = { 1200, 3 };
        params.valueLabels = QStringList { "1.2k" };
        params.valueFormatter = [](double v) -> std::optional<QString> {
            if (v > 100)
                return std::nullopt;
            return QStringLiteral("$%1").arg(v);
        };
        QCOMPARE(BarBreakdown::valueLabel(params, 0), QStringLiteral("1.2k"));
        QCOMPARE(BarBreakdown::valueLabel(params, 1), QStringLiteral("$3"));
        params.valueLabels.reset();
        // A formatter that gives nothing falls back to the plain whole number.
        QCOMPARE(BarBreakdown::valueLabel(params, 0), QStringLiteral("1200"));
    }

    void barTooltips()
    {
        // One series: a single line of category and value label.
        BarBreakdownChartParams single = chartTestSeries({ "Mon" }, { { "Visits", { 12.5 }, std::nullopt } });
        QCOMPARE(BarBreakdown::tooltipText(single, 0), QStringLiteral("Mon \u2014 13"));

        // Two series: the total, then each series with its share; shorter points count as 0 and are left out.
        BarBreakdownChartParams stacked = chartTestSeries({ "Mon", "Tue" },
            { { "Paid", { 30, 12.5 }, std::nullopt }, { "Organic", { 10 }, std::nullopt } });
        QCOMPARE(BarBreakdown::tooltipText(stacked, 0),
            QStringLiteral("Mon \u2014 40 \u00b7 40\nPaid: 30 (75%)\nOrganic: 10 (25%)"));
        QCOMPARE(BarBreakdown::tooltipText(stacked, 1), QStringLiteral("Tue \u2014 13 \u00b7 12.50\nPaid: 12.50 (100%)"));
        QCOMPARE(BarBreakdown::stackOf(stacked, 1), (QList<double> { 12.5, 0 }));
    }

    void barGeometry_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("height");
        QTest::newRow("zero fraction draws nothing") << 100.0 << 0.0 << 0.0;
        QTest::newRow("a tiny total is at least 2") << 100.0 << 0.001 << 2.0;
        QTest::newRow("a full total fills the area") << 100.0 << 1.0 << 100.0;
        QTest::newRow("half") << 80.0 << 0.5 << 40.0;
    }

    void barGeometry()
    {
        QFETCH(double, area);
        QFETCH(double, fraction);
        QFETCH(double, height);
        QCOMPARE(BarBreakdown::barHeight(area, fraction), height);
    }

    void barSegments()
    {
        // 10 high with 3 segments: no gaps; 12 high: two gaps of 2, the rest shared by weight.
        QCOMPARE(BarBreakdown::hasGaps(10, 3), false);
        QCOMPARE(BarBreakdown::hasGaps(12, 3), true);
        const QList<double> stack { 20, 0, 10, 10 };
        const QList<BarBreakdown::Segment> tall = BarBreakdown::segments(stack, 12);
        QCOMPARE(tall.size(), 3);
        // The first series sits at the bottom; the zero value draws nothing.
        QCOMPARE(tall[0].stackIndex, 0);
        QCOMPARE(tall[1].stackIndex, 2);
        QCOMPARE(tall[2].stackIndex, 3);
        qreal sum = 0;
        for (const auto& segment : tall)
            sum += segment.height;
        QVERIFY(std::abs(sum - 8) < 1e-9);
        QVERIFY(std::abs(tall[0].height - 4) < 1e-9);
        const QList<BarBreakdown::Segment> short_ = BarBreakdown::segments(stack, 10);
        QVERIFY(std::abs(short_[0].height - 5) < 1e-9);
    }

    void seriesColors_data() { testing_kit::addThemeRows(); }

    void seriesColors()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget context;
        // Fewer than two series: the given colour only.
        BarBreakdownChartParams one = chartTestSeries({ "a" }, { { "x", { 1 }, std::nullopt } });
        QCOMPARE(BarBreakdown::seriesColors(&context, one), (QList<QColor> { AppTheme::txtSecondary(&context) }));

        // Seven untoned series: the six-colour palette, the seventh reusing the first.
        QList<BarChartSeries> seven;
        for (int i = 0; i < 7; ++i)
            seven.append({ QString::number(i), { 1 }, std::nullopt });
        const QList<QColor> many = BarBreakdown::seriesColors(&context, chartTestSeries({ "a" }, seven));
        QCOMPARE(many.size(), 7);
        QCOMPARE(many[6], many[0]);
        QCOMPARE(many.mid(0, 6), ChartPalette::series(dark, 6));
        QVERIFY(ChartPalette::series(dark, 2) != ChartPalette::series(!dark, 2));

        // A tone used a second time is drawn at half alpha.
        const QList<QColor> toned = BarBreakdown::seriesColors(&context,
            chartTestSeries({ "a" }, { { "x", { 1 }, ElegantTone::warning }, { "y", { 1 }, ElegantTone::warning } }));
        QCOMPARE(toned[0], AppTheme::warningClr(&context));
        QCOMPARE(toned[1].rgb(), toned[0].rgb());
        QVERIFY(std::abs(toned[1].alphaF() - toned[0].alphaF() * 0.5) < 0.01);
        ActiveTheme::instance().setDark(false, false);
    }

    // Hovering a column brings its name up and, after 300 ms, its tooltip; two series add a legend.
    void barChartHoverAndLegend()
    {
        BarBreakdownChartParams params = chartTestSeries({ "Mon", "Tue" },
            { { "Paid", { 30, 5 }, std::nullopt }, { "Organic", { 10, 5 }, std::nullopt } });
        params.height = 120;
        BarBreakdownChart chart(params);
        QVERIFY(testing_kit::showAt(&chart, QSize(300, chart.heightForWidth(300))));
        QVERIFY(chart.legendHeight(300) > BarBreakdownChart::kLegendGap);
        QCOMPARE(chart.height(), chart.legendHeight(300) + 120);
        const QRectF first = chart.barRect(0);
        const QRectF second = chart.barRect(1);
        QCOMPARE(first.width(), BarBreakdown::kBarWidth);
        QCOMPARE(first.bottom(), second.bottom());
        QVERIFY(std::abs(second.height() * 4 - first.height()) < 1e-6);

        QTest::mouseMove(&chart, chart.columnRect(1).center().toPoint());
        QCOMPARE(chart.hovered(), std::optional<int>(1));
        QCOMPARE(chart.columnAt(chart.columnRect(0).center().toPoint()), std::optional<int>(0));

        BarBreakdownChartParams empty;
        BarBreakdownChart none(empty);
        QCOMPARE(none.heightForWidth(300), 0);
    }
};

QUENBY_TEST(ChartFiguresTest)

#include "chart_figures_test.moc"
