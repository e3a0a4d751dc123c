#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "widgets/home_v2/editorial_visual.h"
#include "widgets/home_v2/rich_visual.h"
#include "widgets/home_v2/stage_breakdown.h"
#include "widgets/home_v2/stat_grid.h"
#include "widgets/home_v2/stream_poster.h"
#include "widgets/home_v2/widget_visual_view.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

HomeWidgetStat cvStat(const QString& label, const QString& value, PreviewTone tone = PreviewTone::neutral,
                    std::optional<QString> delta = std::nullopt)
{
    HomeWidgetStat s;
    s.label = label;
    s.value = value;
    s.tone = tone;
    s.delta = delta;
    return s;
}

HomeWidgetPreviewVisual barsVisual(std::optional<QString> summary)
{
    HomeWidgetPreviewVisual visual;
    visual.kind = WidgetVisualKind::bars;
    visual.summary = summary;
    visual.labels = QStringList { "Lead", "Call", "Won" };
    visual.multiSeries = { { "Open", { 5, 2, 0 }, std::nullopt }, { "Late", { 5, 1, 0 }, PreviewTone::warning } };
    return visual;
}

// A visual placed in an editorial scope at a width, shown.
struct Placed {
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    QWidget* view = nullptr;
};

Placed place(const HomeWidgetPreviewVisual& visual, bool editorial, int width = 360)
{
    Placed placed;
    auto* column = new QVBoxLayout(placed.page.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* scope = new DeckEditorial(editorial);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    placed.view = buildWidgetVisual(visual, editorial, QColor(0xD9, 0x75, 0x48));
    if (placed.view)
        innerColumn->addWidget(placed.view);
    scope->setChild(inner);
    column->addWidget(scope);
    column->addStretch(1);
    testing_kit::showAt(placed.page.get(), QSize(width, 900));
    return placed;
}

} // namespace

class CardVisualsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        UrlLauncher::setHandler({});
        ActiveTheme::instance().setDark(false, false);
    }

    // A bars summary splits into figure and caption; without a digit it is all caption.
    void editorialFigure()
    {
        Placed visits = place(barsVisual(QStringLiteral("12 visits")), false);
        auto* view = qobject_cast<EditorialVisual*>(visits.view);
        QVERIFY(view);
        QCOMPARE(view->figureValue(), QStringLiteral("12"));
        QCOMPARE(view->figureCaption(), QStringLiteral("visits"));
        QVERIFY(view->figureView()->height() > 40);
        QCOMPARE(view->alertLine()->params().text, QStringLiteral("6 late"));

        Placed quiet = place(barsVisual(QStringLiteral("Quiet week")), false);
        auto* quietView = qobject_cast<EditorialVisual*>(quiet.view);
        QCOMPARE(quietView->figureValue(), QString());
        QCOMPARE(quietView->figureCaption(), QStringLiteral("Quiet week"));
    }

    // Stage mode draws one row per label; 5 and 5 of a largest 20 in 300 make two 74 segments.
    void editorialStages()
    {
        HomeWidgetPreviewVisual visual = barsVisual(QStringLiteral("12 visits"));
        visual.multiSeries = { { "Open", { 5, 10, 0 }, std::nullopt }, { "Late", { 5, 10, 0 }, PreviewTone::warning } };
        Placed placed = place(visual, false);
        auto* view = qobject_cast<EditorialVisual*>(placed.view);
        QCOMPARE(view->stageRows().size(), 3);
        QVERIFY(!view->proportionBar());
        QVERIFY(view->legend());
        auto* first = qobject_cast<EditorialStageRow*>(view->stageRows().first());
        first->setFixedWidth(300);
        QTRY_COMPARE(first->width(), 300);
        const QList<QRectF> segments = first->segmentRects();
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[0].width(), 74.0);
        QCOMPARE(segments[1].left(), 76.0);
        QCOMPARE(segments[1].width(), 74.0);
        QCOMPARE(first->figure(), QStringLiteral("10"));
        // Only zeros: tracks and no legend.
        visual.multiSeries = { { "Open", { 0, 0, 0 }, std::nullopt } };
        Placed zeros = place(visual, false);
        auto* zeroView = qobject_cast<EditorialVisual*>(zeros.view);
        QCOMPARE(zeroView->stageRows().size(), 3);
        QVERIFY(!zeroView->legend());
        QVERIFY(qobject_cast<EditorialStageRow*>(zeroView->stageRows().first())->segmentRects().isEmpty());
    }

    // Series of unequal length: no stages; the proportion bar shows for two positive totals.
    void editorialProportion()
    {
        HomeWidgetPreviewVisual visual = barsVisual(QStringLiteral("12 visits"));
        visual.multiSeries[1].points = { 1, 2 };
        Placed placed = place(visual, false);
        auto* view = qobject_cast<EditorialVisual*>(placed.view);
        QVERIFY(view->stageRows().isEmpty());
        QVERIFY(view->proportionBar());
        visual.multiSeries[1].points = { 0, 0 };
        Placed single = place(visual, false);
        QVERIFY(!qobject_cast<EditorialVisual*>(single.view)->proportionBar());
    }

    // The editorial stat visual: the critical statistic leads in terra, the others fill the grid.
    void editorialStats()
    {
        HomeWidgetPreviewVisual visual;
        visual.kind = WidgetVisualKind::statGrid;
        visual.summary = QStringLiteral("Busy");
        visual.stats = { cvStat("Visits", "\u2014"), cvStat("Open deals \u00B7 this week", "12", PreviewTone::critical), cvStat("Calls", "3") };
        Placed placed = place(visual, true);
        auto* view = qobject_cast<EditorialVisual*>(placed.view);
        QVERIFY(view);
        QCOMPARE(view->figureValue(), QStringLiteral("12"));
        QCOMPARE(view->figureCaption(), QStringLiteral("open deals"));
        QVERIFY(view->figureIsCritical());
        QCOMPARE(view->bodyLine()->params().text, QStringLiteral("this week. Busy"));
        QCOMPARE(view->gridStats().size(), 1);
        QCOMPARE(view->gridStats().first().label, QStringLiteral("Calls"));
        // The same visual in the plain look is the stat grid of every statistic.
        Placed plain = place(visual, false);
        auto* rich = qobject_cast<RichVisual*>(plain.view);
        QVERIFY(rich);
        auto* grid = qobject_cast<StatGrid*>(rich->content());
        QVERIFY(grid);
        QCOMPARE(grid->cards().size(), 3);
    }

    // Visuals with nothing to draw give no view; an empty stat list draws nothing either.
    void nothingToDraw()
    {
        HomeWidgetPreviewVisual one;
        one.series = { 4 };
        QVERIFY(!buildWidgetVisual(one, false, Qt::red));
        HomeWidgetPreviewVisual donut;
        donut.kind = WidgetVisualKind::donut;
        donut.series = { 1, 2, 3 };
        QVERIFY(!buildWidgetVisual(donut, true, Qt::red));
        HomeWidgetPreviewVisual bars = barsVisual(std::nullopt);
        bars.labels.reset();
        QVERIFY(!buildWidgetVisual(bars, false, Qt::red));
        for (int kind = 0; kind <= int(WidgetVisualKind::statusStrip); ++kind) {
            HomeWidgetPreviewVisual empty;
            empty.kind = WidgetVisualKind(kind);
            for (bool editorial : { false, true }) {
                Placed placed = place(empty, editorial);
                QVERIFY(!placed.view);
            }
        }
        StatGrid grid({});
        QCOMPARE(grid.heightForWidth(300), 0);
        EditorialVisual editorial(HomeWidgetPreviewVisual {});
        QVERIFY(!editorial.figureView());
        HomeWidgetPreviewVisual emptyBars;
        emptyBars.kind = WidgetVisualKind::bars;
        EditorialVisual bare(emptyBars);
        QVERIFY(testing_kit::showAt(&bare, QSize(300, 200)));
        QCOMPARE(bare.figureValue(), QStringLiteral("0"));
        StreamPoster poster(HomeWidgetPreviewVisual {}, Qt::red);
        QVERIFY(testing_kit::showAt(&poster, QSize(300, 200)));
        QVERIFY(poster.chips().isEmpty());
        QVERIFY(!poster.captionLabel());
        QVERIFY(!poster.open());
    }

    void statGridLayout()
    {
        const QList<HomeWidgetStat> three { cvStat("Leads", "12"), cvStat("Calls", "48"), cvStat("Won", "4") };
        for (const auto& [width, columns, rows] : { std::tuple { 400, 3, 1 }, std::tuple { 250, 2, 2 } }) {
            StatGrid grid(three);
            QVERIFY(testing_kit::showAt(&grid, QSize(width, 400)));
            QCOMPARE(grid.columns(), columns);
            QCOMPARE(grid.rows(), rows);
            // Cards keep the same width in every row; 4 on each side of a cell.
            QCOMPARE(grid.cards()[0]->x(), 4);
            QCOMPARE(grid.cards()[2]->width(), grid.cards()[0]->width());
        }
        QList<HomeWidgetStat> seven;
        for (int i = 0; i < 7; ++i)
            seven.append(cvStat(QStringLiteral("S%1").arg(i), QStringLiteral("$1,200")));
        StatGrid six(seven);
        QVERIFY(testing_kit::showAt(&six, QSize(700, 600)));
        QCOMPARE(six.cards().size(), 6);
        QCOMPARE(six.columns(), 4);
        QCOMPARE(six.rows(), 2);
        QCOMPARE(six.cards()[4]->y(), six.cards()[0]->y() + six.cards()[0]->height() + 8);
    }

    // Warning and critical deltas are chips, other deltas plain text; the value takes the tone's colour.
    void statCards()
    {
        StatCard warning(cvStat("Calls", "48", PreviewTone::warning, QStringLiteral("-3")));
        QVERIFY(testing_kit::showAt(&warning, QSize(160, 140)));
        QVERIFY(warning.deltaIsChip());
        QCOMPARE(warning.valueColor(), AppTheme::warningClr(&warning));
        StatCard success(cvStat("Won", "4", PreviewTone::success, QStringLiteral("+1")));
        QVERIFY(!success.deltaIsChip());
        QVERIFY(success.deltaView());
        QCOMPARE(success.valueColor(), AppTheme::txtPrimary(&success));
        StatCard none(cvStat("Won", "4", PreviewTone::critical, QString()));
        QVERIFY(!none.deltaView());
        QCOMPARE(none.valueColor(), QColor(0xFFFF5A5A));
        // A long value scales down to fit, never up.
        StatCard wide(cvStat("Revenue", "$12,345,678,901"));
        QVERIFY(testing_kit::showAt(&wide, QSize(140, 140)));
        QVERIFY(wide.fittedValueSize() < 25);
        QVERIFY(testing_kit::showAt(&warning, QSize(400, 140)));
        QCOMPARE(warning.fittedValueSize(), 25.0);
    }

    void stageColours()
    {
        StageBreakdownSection section({ { "WON", "Won", 3 }, { "QUALIFIED", "Qualified", 1 }, { "A", "A", 1 }, { "B", "B", 1 },
                                        { "C", "C", 1 }, { "D", "D", 1 } },
                                      true);
        QVERIFY(testing_kit::showAt(&section, QSize(400, 80)));
        QCOMPARE(section.colorFor(0), AppTheme::txtTertiary(&section));
        QCOMPARE(section.colorFor(1), AppTheme::accentAdapted(&section, QColor(0xFF5B9A6B)));
        QCOMPARE(section.colorFor(5), AppTheme::accentAdapted(&section, QColor(0xFF5B8FB9)));
        QVERIFY(section.bar());
        QCOMPARE(section.legendItems().first()->text(), QStringLiteral("Won 3"));
        StageBreakdownSection legendOnly({ { "NEW", "New", 2 } }, false);
        QVERIFY(!legendOnly.bar());
        StageBreakdownSection empty({}, true);
        QVERIFY(!empty.legend());
        QCOMPARE(empty.height(), 0);
    }

    // Only web addresses leave; the poster is a button for the pointer and the keyboard.
    void streamPoster()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        HomeWidgetPreviewVisual visual;
        visual.kind = WidgetVisualKind::stream;
        visual.embedUrl = QStringLiteral("https://video.example.com/live/7");
        visual.caption = QStringLiteral("Launch stream");
        visual.overlayMetrics = { { "Viewers", "120", PreviewTone::neutral }, { "Drops", "3", PreviewTone::critical } };
        StreamPoster poster(visual, QColor(0xD9, 0x75, 0x48));
        QVERIFY(testing_kit::showAt(&poster, QSize(320, 240)));
        QVERIFY(poster.poster()->showsPlaceholder());
        QCOMPARE(poster.poster()->height(), 180);
        QCOMPARE(poster.chips().size(), 2);
        QCOMPARE(poster.chips()[0]->text(), QStringLiteral("Viewers: 120"));
        QCOMPARE(poster.chips()[1]->text(), QStringLiteral("Drops: 3"));
        QCOMPARE(poster.chips()[0]->borderColor().rgb(), QColor(Qt::white).rgb());
        QCOMPARE(poster.chips()[1]->borderColor().rgb(), QColor(0xFFFF5A5A).rgb());
        QVERIFY(poster.captionLabel());
        testing_kit::click(poster.poster());
        testing_kit::pressKey(poster.poster(), Qt::Key_Return);
        QCOMPARE(opened, (QList<QUrl> { QUrl("https://video.example.com/live/7"), QUrl("https://video.example.com/live/7") }));

        for (const QString& unsafe : { QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"), QStringLiteral("not an address"), QString() }) {
            visual.embedUrl = unsafe;
            StreamPoster blocked(visual, Qt::red);
            QVERIFY(!blocked.open());
        }
        QCOMPARE(opened.size(), 2);
        // A poster picture that cannot load leaves the placeholder; the poster stays tappable.
        visual.embedUrl = QStringLiteral("http://video.example.com/x");
        visual.posterUrl = QStringLiteral("http://127.0.0.1:9/missing.png");
        StreamPoster broken(visual, Qt::red);
        QVERIFY(broken.poster()->showsPlaceholder());
        QVERIFY(broken.open());
        QCOMPARE(opened.size(), 3);
    }
};

QUENBY_TEST(CardVisualsTest)
#include "card_visuals_test.moc"
