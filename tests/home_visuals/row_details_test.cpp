#include "test_registry.h"
#include "widget_helpers.h"

#include "models/home/widget_signals.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/home_v2/analysis_zone.h"
#include "widgets/home_v2/detail_view.h"
#include "widgets/home_v2/expansion_body.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/row_adornment.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

WidgetDetailRow detailRow(const QString& title, bool withSignal = false)
{
    WidgetDetailRow row;
    row.title = title;
    if (withSignal)
        row.signal = WidgetSignal { WidgetSignalTone { 1, QStringLiteral("Warm"), std::nullopt, std::nullopt }, std::nullopt };
    return row;
}

// A view inside an editorial scope (or none), shown.
template <typename View>
View* inScope(QWidget* page, View* view, std::optional<bool> deck)
{
    auto* column = new QVBoxLayout(page);
    if (deck) {
        auto* scope = new DeckEditorial(*deck, view);
        column->addWidget(scope);
    } else {
        column->addWidget(view);
    }
    testing_kit::showAt(page, QSize(360, 400));
    return view;
}

} // namespace

class RowDetailsTest : public QObject {
    Q_OBJECT
private slots:
    // Meters read whole percentages of the value bounded to 0..1.
    void meters_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        QTest::newRow("part") << 0.426 << "43%" << 0.426;
        QTest::newRow("over") << 1.7 << "100%" << 1.0;
        QTest::newRow("negative") << -0.3 << "0%" << 0.0;
    }
    void meters()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        DetailMeter meter(QStringLiteral("Goal"), value, PreviewTone::warning);
        QCOMPARE(meter.percentText(), text);
        QCOMPARE(meter.fraction(), fraction);
        QCOMPARE(meter.bar()->height(), 4);
    }

    void texts()
    {
        DetailText labelled(QStringLiteral("Why it matters"), QStringLiteral("Cash is short"));
        QCOMPARE(labelled.labelLabel()->params().text, QStringLiteral("WHY IT MATTERS"));
        DetailText bare(std::nullopt, QStringLiteral("Only a value"));
        QVERIFY(!bare.labelLabel());
        QVERIFY(testing_kit::showAt(&bare, QSize(300, 60)));
        QCOMPARE(bare.valueLabel()->y(), 0);
    }

    // A, B (signal), C: A, then 12, a ridge, 12, B with its signal line, then 8, C.
    void rowsSpacing()
    {
        DetailRows rows({ detailRow("A"), detailRow("B", true), detailRow("C") }, Qt::red);
        QVERIFY(testing_kit::showAt(&rows, QSize(320, 400)));
        const QList<DetailRowView*> views = rows.rowViews();
        QCOMPARE(views.size(), 3);
        const QList<ElegantRidge*> ridges = rows.findChildren<ElegantRidge*>();
        QCOMPARE(ridges.size(), 1);
        QCOMPARE(ridges.first()->y() - (views[0]->geometry().bottom() + 1), 12);
        QCOMPARE(views[1]->y() - (ridges.first()->geometry().bottom() + 1), 12);
        QCOMPARE(views[2]->y() - (views[1]->geometry().bottom() + 1), 8);
        QVERIFY(views[1]->isSignalRow());
        QVERIFY(!views[1]->leading());
        QVERIFY(views[0]->leading());
        QCOMPARE(views[1]->titleLabel()->params().maxLines, std::optional<int>(3));
        QCOMPARE(views[0]->titleLabel()->params().maxLines, std::optional<int>(2));
    }

    // Leading marks: an SVG icon without a marker; the accent dot; a marker's tone dot.
    void leadingMarks()
    {
        WidgetDetailRow svg = detailRow("S");
        svg.icon = QStringLiteral("svg:assets/icons/calendar.svg");
        std::unique_ptr<QWidget> svgMark(detailRowLeading(svg, Qt::red));
        QCOMPARE(svgMark->objectName(), QStringLiteral("detailSvg"));
        svg.marker = WidgetItemMarker { PreviewTone::critical };
        std::unique_ptr<QWidget> marked(detailRowLeading(svg, Qt::red));
        auto* dot = marked->findChild<LeadingDot*>();
        QVERIFY(dot);
        QCOMPARE(dot->color(), QColor(0xFFE53E3E));
        std::unique_ptr<QWidget> plain(detailRowLeading(detailRow("P"), QColor(Qt::blue)));
        QCOMPARE(plain->findChild<LeadingDot*>()->color(), QColor(Qt::blue));
        WidgetDetailRow neutral = detailRow("N");
        neutral.marker = WidgetItemMarker { PreviewTone::neutral };
        std::unique_ptr<QWidget> neutralMark(detailRowLeading(neutral, QColor(Qt::blue)));
        QCOMPARE(neutralMark->findChild<LeadingDot*>()->color(), AppTheme::txtSecondary(neutralMark.get()));
        // A plain row's subtitle wraps without limit; a signal row's stops after two lines.
        WidgetDetailRow long1 = detailRow("L");
        long1.subtitle = QStringLiteral("long");
        QCOMPARE(DetailRowView(long1, Qt::red).subtitleLabel()->params().maxLines, std::nullopt);
        long1.signal = detailRow("x", true).signal;
        QCOMPARE(DetailRowView(long1, Qt::red).subtitleLabel()->params().maxLines, std::optional<int>(2));
    }

    void expansionBody()
    {
        ExpansionBody body({ { TextDetailBlock { std::nullopt, QStringLiteral("V") } },
                             { MeterDetailBlock { QStringLiteral("M"), 0.5, PreviewTone::success } },
                             { RowsDetailBlock { { detailRow("A") } } } },
                           Qt::red);
        QVERIFY(testing_kit::showAt(&body, QSize(360, 300)));
        const QList<QWidget*> blocks = body.blockViews();
        QCOMPARE(blocks.size(), 3);
        QVERIFY(qobject_cast<DetailText*>(blocks[0]));
        QVERIFY(qobject_cast<DetailMeter*>(blocks[1]));
        QVERIFY(qobject_cast<DetailRows*>(blocks[2]));
        QCOMPARE(blocks[0]->x(), 34);
        QCOMPARE(blocks[0]->y(), 8);
        QCOMPARE(blocks[1]->y() - (blocks[0]->geometry().bottom() + 1), 12);
        // An opened preview row shows its blocks in this body.
        HomeWidgetPreviewItem item;
        item.id = QStringLiteral("i1");
        item.title = QStringLiteral("Row");
        item.expansion = WidgetItemExpansion { { { TextDetailBlock { std::nullopt, QStringLiteral("V") } } } };
        PreviewItemRowParams params;
        params.item = item;
        params.accent = Qt::red;
        PreviewItemRow row(params);
        QVERIFY(qobject_cast<ExpansionBody*>(row.expansionBody()));
    }

    void adornments()
    {
        PreviewItemTrailing empty;
        empty.value = QJsonValue();
        TrailingChip none(empty);
        QCOMPARE(none.text(), QString());
        QCOMPARE(none.sizeHint(), QSize(0, 0));
        QCOMPARE(none.width(), 0);
        PreviewItemTrailing badge;
        badge.value = QStringLiteral("New");
        badge.tone = PreviewTone::critical;
        QWidget plainPage;
        auto* plainChip = inScope(&plainPage, new TrailingChip(badge), std::nullopt);
        QCOMPARE(plainChip->color(), QColor(0xFFE53E3E));
        QWidget deckPage;
        auto* deckChip = inScope(&deckPage, new TrailingChip(badge), true);
        QCOMPARE(deckChip->color(), DeckEditorial::terra(deckChip));
        // A critical dot ignores the accent whatever the flag.
        QCOMPARE(LeadingDot(PreviewTone::critical, Qt::blue, true).color(), QColor(0xFFE53E3E));
        QCOMPARE(LeadingDot(PreviewTone::neutral, Qt::blue, true).color(), QColor(Qt::blue));
        QCOMPARE(TrailingGlyph::glyphFor(QStringLiteral("forum")), u'\uE40D');
        QCOMPARE(TrailingGlyph::glyphFor(QStringLiteral("work")), u'\uE062');
        QCOMPARE(TrailingGlyph::glyphFor(QStringLiteral("other")), u'\uE0CC');
        QWidget headerPage;
        auto* header = inScope(&headerPage, new PreviewSectionHeader(QStringLiteral("Today")), false);
        QCOMPARE(header->shownText(), QStringLiteral("TODAY"));
        QCOMPARE(PreviewSectionHeader(QStringLiteral("Today")).shownText(), QStringLiteral("Today"));
    }

    // Lead and points by the analysis; `pointsOnly` drops the lead and, editorially, the note.
    void analysisZone()
    {
        HomeWidgetAnalysis analysis;
        analysis.headline = QStringLiteral("  ");
        analysis.bullets = { "A", "B", "C", "D", "E" };
        QWidget page;
        auto* zone = inScope(&page, new AnalysisZone(analysis, false), std::nullopt);
        QVERIFY(!zone->isEditorial());
        QCOMPARE(zone->leadLabel()->text(), QStringLiteral("A"));
        QCOMPARE(zone->pointRows().size(), 3);
        QCOMPARE(qobject_cast<ElegantBulletRow*>(zone->pointRows()[0]) != nullptr, true);

        TileAnalysis shown;
        shown.lead = QStringLiteral("A");
        shown.points = { "B", "C", "D" };
        shown.compiledLabel = QStringLiteral("Compiled at 9:00");
        QWidget deckPage;
        auto* pointsOnly = inScope(&deckPage, new AnalysisZone(shown, true), true);
        QVERIFY(pointsOnly->isEditorial());
        QVERIFY(!pointsOnly->leadLabel());
        QCOMPARE(pointsOnly->pointRows().size(), 3);
        QVERIFY(!pointsOnly->noteLabel());
        QWidget plainPage;
        auto* plainPoints = inScope(&plainPage, new AnalysisZone(shown, true), std::nullopt);
        QVERIFY(plainPoints->noteLabel());

        TileAnalysis headlineOnly;
        headlineOnly.lead = QStringLiteral("Only a headline");
        headlineOnly.compiledLabel = QStringLiteral("Compiled at 9:00");
        QWidget onlyPage;
        auto* only = inScope(&onlyPage, new AnalysisZone(headlineOnly, false), std::nullopt);
        QCOMPARE(only->leadLabel()->text(), QStringLiteral("Only a headline"));
        QVERIFY(only->pointRows().isEmpty());
        QCOMPARE(only->noteLabel()->text(), QStringLiteral("Compiled at 9:00"));

        AnalysisZone empty(TileAnalysis {}, false);
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.height(), 0);
    }

    void emptyInputs()
    {
        ExpansionBody body({}, Qt::red);
        QVERIFY(testing_kit::showAt(&body, QSize(300, 40)));
        QVERIFY(body.blockViews().isEmpty());
        DetailRows rows({}, Qt::red);
        QVERIFY(rows.rowViews().isEmpty());
        DetailRowView untitled(WidgetDetailRow {}, Qt::red);
        QVERIFY(testing_kit::showAt(&untitled, QSize(300, 40)));
        QVERIFY(untitled.leading());
    }
};

QUENBY_TEST(RowDetailsTest)
#include "row_details_test.moc"
