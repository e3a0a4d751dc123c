#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/horizontal_bar_chart.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "widgets/home_v2/home_chart_series.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

ChartInk hbarsInk()
{
    return [](const QWidget*) { return QColor(0x20, 0x60, 0xC0); };
}

HorizontalBarChartParams hbarsPlain(QStringList labels, QList<double> values)
{
    HorizontalBarChartParams params;
    params.labels = std::move(labels);
    params.values = std::move(values);
    params.color = hbarsInk();
    return params;
}

HorizontalBarChartParams hbarsStacked(QStringList labels, QList<BarChartSeries> series)
{
    HorizontalBarChartParams params;
    params.labels = std::move(labels);
    params.series = std::move(series);
    params.color = hbarsInk();
    return params;
}

bool hbarsNear(qreal a, qreal b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class HorizontalBarChartTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void rows_data()
    {
        QTest::addColumn<HorizontalBarChartParams>("params");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("no labels shows nothing") << hbarsPlain({}, { 1, 2 }) << QList<double> {} << QStringList {};
        QTest::newRow("series without points shows nothing")
            << hbarsStacked({ "a", "b" }, { { "x", {}, std::nullopt } }) << QList<double> {} << QStringList {};
        QTest::newRow("labels longer than values: as many rows as values")
            << hbarsPlain({ "a", "b", "c" }, { 4, 2 }) << QList<double> { 1, 0.5 } << QStringList { "4", "2" };
        QTest::newRow("all totals 0: empty bars reading 0")
            << hbarsPlain({ "a", "b" }, { 0, -0.0 }) << QList<double> { 0, 0 } << QStringList { "0", "0" };
        QTest::newRow("a single positive row fills its bar")
            << hbarsPlain({ "a" }, { 7 }) << QList<double> { 1 } << QStringList { "7" };
        QTest::newRow("totals 1000 and 1: a 2 % sliver, not 0.1 %")
            << hbarsPlain({ "a", "b" }, { 1000, 1 }) << QList<double> { 1, 0.02 } << QStringList { "1000", "1" };
        QTest::newRow("-40 draws as 40") << hbarsPlain({ "a", "b" }, { -40, 80 }) << QList<double> { 0.5, 1 }
                                         << QStringList { "40", "80" };
        QTest::newRow("stacked rows sum sizes; shortest series decides the rows")
            << hbarsStacked({ "a", "b", "c" }, { { "x", { 3, -1, 9 }, std::nullopt }, { "y", { 1, 1 }, std::nullopt } })
            << QList<double> { 1, 0.5 } << QStringList { "4", "2" };
        QTest::newRow("nan and huge labels") << hbarsPlain({ "a", "b" }, { std::numeric_limits<double>::quiet_NaN(), 2.5e21 })
                                             << QList<double> { 0, 1 } << QStringList { "NaN", "2.5e+21" };
    }

    void rows()
    {
        QFETCH(HorizontalBarChartParams, params);
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, labels);
        QCOMPARE(HorizontalBars::rowCount(params), int(factors.size()));
        for (int i = 0; i < factors.size(); ++i) {
            QVERIFY2(hbarsNear(HorizontalBars::factorOf(params, i), factors[i]), qPrintable(QString::number(i)));
            QCOMPARE(HorizontalBars::valueLabel(params, i), labels[i]);
        }
        HorizontalBarChart chart(params);
        if (factors.isEmpty()) {
            QCOMPARE(chart.sizeHint(), QSize(0, 0));
            QCOMPARE(chart.heightForWidth(300), 0);
        }
    }

    void givenValueLabelsWinWhenLongEnough()
    {
        HorizontalBarChartParams params = hbarsPlain({ "a", "b" }, { 1, 2 });
        params.valueLabels = QStringList { "$1" };
        QCOMPARE(HorizontalBars::valueLabel(params, 0), QStringLiteral("$1"));
        QCOMPARE(HorizontalBars::valueLabel(params, 1), QStringLiteral("2"));
    }

    void stackLayout_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("gaps");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::newRow("room for gaps: 100 wide, two equal series")
            << QList<double> { 5, 5 } << qreal(100) << true << QList<qreal> { 49, 49 };
        QTest::newRow("10 wide with 5 series: no gaps, each at least 1.5, the widest pays")
            << QList<double> { 100, 1, 1, 1, 1 } << qreal(10) << false << QList<qreal> { 4, 1.5, 1.5, 1.5, 1.5 };
        QTest::newRow("zero and negative-zero series are left out")
            << QList<double> { 0, 3, 0 } << qreal(30) << false << QList<qreal> { 30 };
        QTest::newRow("too narrow for minimums: shares only")
            << QList<double> { 1, 1, 2 } << qreal(4) << false << QList<qreal> { 1, 1, 2 };
        QTest::newRow("nothing positive paints nothing") << QList<double> { 0, 0 } << qreal(40) << false << QList<qreal> {};
        QTest::newRow("no width paints nothing") << QList<double> { 2 } << qreal(0) << false << QList<qreal> {};
    }

    void stackLayout()
    {
        QFETCH(QList<double>, values);
        QFETCH(qreal, width);
        QFETCH(bool, gaps);
        QFETCH(QList<qreal>, widths);
        const HorizontalBars::StackLayout layout = HorizontalBars::stackLayout(values, width);
        QCOMPARE(layout.gaps, gaps);
        QCOMPARE(layout.segments.size(), widths.size());
        qreal x = 0;
        for (qsizetype k = 0; k < widths.size(); ++k) {
            QVERIFY2(hbarsNear(layout.segments[k].width, widths[k]), qPrintable(QString::number(layout.segments[k].width)));
            QVERIFY(hbarsNear(layout.segments[k].left, x));
            x += widths[k] + (gaps ? HorizontalBars::kSegmentGap : 0);
        }
        if (!widths.isEmpty())
            QVERIFY(hbarsNear(layout.segments.last().left + layout.segments.last().width, width));
    }

    void seriesPaintsAndTotals_data() { testing_kit::addThemeRows(); }

    // Warning, warning and none: solid amber, hatched amber and the chart colour; totals sum sizes.
    void seriesPaintsAndTotals()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget context;
        const HorizontalBarChartParams params = hbarsStacked({ "a", "b" },
            { { "Late", { 2, -3, 100 }, ElegantTone::warning }, { "Later", { 1, 1 }, ElegantTone::warning },
                { "Other", { 4, 0 }, std::nullopt }, { "Down", { 1, 1 }, ElegantTone::critical },
                { "Quiet", { 1, 1 }, ElegantTone::neutral }, { "Good", { 1, 1 }, ElegantTone::success } });
        const QList<HorizontalBars::SegmentPaint> paints = HorizontalBars::seriesPaints(&context, params);
        const QList<HorizontalBars::SegmentPaint> expected {
            { AppTheme::warningClr(&context), false },
            { AppTheme::warningClr(&context), true },
            { hbarsInk()(&context), false },
            { QColor::fromRgba(0xFFE53E3E), false },
            { AppTheme::txtTertiary(&context), false },
            { AppTheme::txtSecondary(&context), false },
        };
        QCOMPARE(paints, expected);
        // Only the first two points count for "Late" (two rows): |2| + |-3|.
        QCOMPARE(HorizontalBars::seriesTotal(params, 0), 5.0);
        QCOMPARE(HorizontalBars::seriesTotal(params, 2), 4.0);
    }

    // A card's series keep their label, points and tone; an untoned series stays untoned.
    void cardSeriesConvert()
    {
        HomeWidgetMultiSeries late { QStringLiteral("Late"), { 1, 2 }, PreviewTone::warning };
        HomeWidgetMultiSeries plain { QStringLiteral("Plain"), { 3 }, std::nullopt };
        const QList<BarChartSeries> series = barChartSeriesOf({ late, plain });
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].label, QStringLiteral("Late"));
        QCOMPARE(series[0].points, (QList<double> { 1, 2 }));
        QCOMPARE(series[0].tone, std::optional<ElegantTone>(ElegantTone::warning));
        QCOMPARE(series[1].tone, std::nullopt);
        QCOMPARE(elegantToneOf(PreviewTone::critical), ElegantTone::critical);
        QCOMPARE(elegantToneOf(PreviewTone::info), ElegantTone::info);
    }

    void hatchRisesAt45Degrees()
    {
        const QRectF box(10, 0, 10, 8);
        const QList<QLineF> lines = HorizontalBars::hatchLines(box);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first(), QLineF(2, 8, 10, 0));
        QVERIFY(lines.last().x1() < box.right() + box.height());
        for (qsizetype i = 1; i < lines.size(); ++i)
            QCOMPARE(lines[i].x1() - lines[i - 1].x1(), HorizontalBars::kHatchStep);
        // Nothing under the strokes is filled: a hatched box over white keeps white pixels.
        QImage image(20, 8, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        HorizontalBars::paintHatch(p, QRectF(0, 0, 20, 8), Qt::black);
        p.end();
        int white = 0, inked = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x)
                ++(image.pixelColor(x, y) == QColor(Qt::white) ? white : inked);
        QVERIFY(white > 0);
        QVERIFY(inked > 0);
    }

    // Bars end at one place: the value column is as wide as the widest label; the 2 % sliver is drawn.
    void geometryAndSliver()
    {
        HorizontalBarChart chart(hbarsPlain({ "Big", "Small" }, { 1000, 1 }));
        QVERIFY(testing_kit::showAt(&chart, QSize(400, chart.heightForWidth(400))));
        const QRectF first = chart.trackRect(0);
        const QRectF second = chart.trackRect(1);
        QCOMPARE(first.left(), HorizontalBars::kLabelWidth + HorizontalBars::kGap);
        QCOMPARE(first.right(), second.right());
        QCOMPARE(first.right(), 400 - chart.valueColumnWidth() - HorizontalBars::kGap);
        QCOMPARE(first.height(), HorizontalBars::kBarHeight);
        QVERIFY(second.top() - first.top() >= HorizontalBars::kRowSpacing + HorizontalBars::kBarHeight);
        QVERIFY(hbarsNear(chart.barRect(0).width(), first.width()));
        QVERIFY(hbarsNear(chart.barRect(1).width(), first.width() * 0.02));
        const QColor ink = hbarsInk()(&chart);
        const QPointF sliver(chart.barRect(1).left() + 1, chart.barRect(1).center().y());
        QCOMPARE(testing_kit::pixelAt(&chart, sliver).rgb(), ink.rgb());
        QVERIFY(testing_kit::pixelAt(&chart, QPointF(chart.barRect(1).right() + 4, sliver.y())).rgb() != ink.rgb());
        QCOMPARE(chart.labelAt(chart.labelRect(1).center().toPoint()), std::optional<int>(1));
        QCOMPARE(chart.labelAt(QPoint(int(first.center().x()), int(first.center().y()))), std::nullopt);
    }

    // Resting on a cut label asks for the whole label; the bars and values ask for nothing.
    void labelTooltipGivesTheFullLabel()
    {
        const QString longLabel = QStringLiteral("Subscriptions, renewals and every add-on sold this quarter");
        HorizontalBarChart chart(hbarsPlain({ longLabel, "b" }, { 3, 1 }));
        QVERIFY(testing_kit::showAt(&chart, QSize(400, chart.heightForWidth(400))));
        auto* tooltip = chart.findChild<ElegantDelayedTooltip*>();
        QVERIFY(tooltip);
        QTest::mouseMove(&chart, chart.labelRect(0).center().toPoint());
        QCOMPARE(tooltip->pendingText(), longLabel);
        QTest::mouseMove(&chart, chart.trackRect(1).center().toPoint());
        QCOMPARE(tooltip->pendingText(), QString());
    }

    // The bar breakdown's value label heads its column, whatever the bar's height.
    void breakdownValueHeadsTheColumn()
    {
        BarBreakdownChartParams params;
        params.categories = { "Mon", "Tue" };
        params.values = { 100, 5 };
        params.color = hbarsInk();
        params.height = 168;
        BarBreakdownChart chart(params);
        QVERIFY(testing_kit::showAt(&chart, QSize(300, chart.heightForWidth(300))));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(chart.valueRect(i).top(), chart.columnRect(i).top());
            QVERIFY(chart.valueRect(i).bottom() <= chart.barAreaRect(i).top());
        }
        QVERIFY(chart.barRect(1).top() - chart.valueRect(1).bottom() > 100);
    }

    // Stacked: a legend under the rows; a hatched series leaves the track showing between its strokes.
    void stackedChartDrawsLegendAndHatch()
    {
        HorizontalBarChart chart(hbarsStacked({ "One" },
            { { "Late", { 50 }, ElegantTone::warning }, { "Later", { 50 }, ElegantTone::warning } }));
        HorizontalBarChart plain(hbarsPlain({ "One" }, { 100 }));
        QVERIFY(chart.legendHeight(400) > int(HorizontalBars::kLegendGap));
        QCOMPARE(plain.legendHeight(400), 0);
        QVERIFY(chart.heightForWidth(400) > plain.heightForWidth(400));
        // A narrow chart wraps its legend onto more lines.
        QVERIFY(chart.legendHeight(60) > chart.legendHeight(400));
        QVERIFY(testing_kit::showAt(&chart, QSize(400, chart.heightForWidth(400))));
        const QRectF bar = chart.barRect(0);
        const QColor amber = AppTheme::warningClr(&chart);
        QCOMPARE(testing_kit::pixelAt(&chart, QPointF(bar.left() + bar.width() * 0.25, bar.center().y())).rgb(), amber.rgb());
        int amberInRight = 0, otherInRight = 0;
        const QImage shot = chart.grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        for (int x = int(bar.left() + bar.width() * 0.6); x < int(bar.right() - 2); ++x) {
            const QColor c = shot.pixelColor(int(x * dpr), int(bar.center().y() * dpr));
            (std::abs(c.red() - amber.red()) + std::abs(c.green() - amber.green()) + std::abs(c.blue() - amber.blue()) < 30
                    ? amberInRight
                    : otherInRight)++;
        }
        QVERIFY(amberInRight > 0);
        QVERIFY(otherInRight > 0);
    }
};

QUENBY_TEST(HorizontalBarChartTest)
#include "horizontal_bar_chart_test.moc"
