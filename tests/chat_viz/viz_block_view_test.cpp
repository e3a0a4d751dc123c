#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/mini_chart.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "utils/operator_zone.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/viz_block_view.h"
#include "widgets/markdown/markdown_links.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

VizBlock vizViewBlock(const QString& kind, const QString& body)
{
    const std::optional<VizBlock> block = VizBlock::tryParse(kind, body);
    if (!block)
        qFatal("test block does not parse");
    return *block;
}

} // namespace

class VizBlockViewTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        UrlLauncher::setHandler({});
        OperatorZone::instance().reset();
    }

    void columns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tile");
        QTest::newRow("4 stats at 480 take 3 columns") << "stats" << 4 << 480 << 3 << 154;
        QTest::newRow("3 stats at 479 take 2") << "stats" << 3 << 479 << 2 << 235;
        QTest::newRow("2 stats take 2 at any width") << "stats" << 2 << 900 << 2 << 446;
        QTest::newRow("1 stat takes the width") << "stats" << 1 << 300 << 1 << 300;
        QTest::newRow("images at 600: 4 of 144") << "images" << 5 << 600 << 4 << 144;
        QTest::newRow("images at 519: 3 of 167 held at 150") << "images" << 5 << 519 << 3 << 150;
        QTest::newRow("images at 520: 4 of 124") << "images" << 5 << 520 << 4 << 124;
    }

    void columns()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, tile);
        if (kind == QLatin1StringView("stats")) {
            QCOMPARE(VizLayout::statColumns(count, width), columns);
            QCOMPARE(VizLayout::tileWidth(width, columns), tile);
        } else {
            QCOMPARE(VizLayout::imageColumns(width), columns);
            QCOMPARE(VizLayout::imageTileWidth(width, columns), tile);
        }
    }

    void sourceDates()
    {
        OperatorZone::instance().applySession(QStringLiteral("Pacific/Auckland"), true);
        // 20:00 UTC on the 4th is the 5th in Auckland.
        QCOMPARE(VizLayout::sourceDate("2026-03-04T20:00:00Z"), QStringLiteral("5 Mar 2026"));
        // A time with its own offset is used as written.
        QCOMPARE(VizLayout::sourceDate("2026-03-04T20:00:00-05:00"), QStringLiteral("4 Mar 2026"));
        QCOMPARE(VizLayout::sourceDate("2026-12-25"), QStringLiteral("25 Dec 2026"));
        QCOMPARE(VizLayout::sourceDate("last Tuesday"), QStringLiteral("last Tuesday"));
        QCOMPARE(VizLayout::sourceMeta({ "t", QStringLiteral("Wire"), QStringLiteral("2026-12-25"), {}, {} }),
            QStringLiteral("Wire \u00b7 25 Dec 2026"));
        QCOMPARE(VizLayout::sourceMeta({ "t", {}, {}, {}, {} }), QString());
    }

    // Stats flow in rows 8 apart; a tile with a route navigates by click and by key, one without is inert.
    void statsLayoutAndTaps()
    {
        QStringList routes;
        VizBlockView view(vizViewBlock("stats",
            "[{\"label\":\"Leads\",\"value\":12,\"route\":\"/leads\"},{\"label\":\"Calls\",\"value\":3},"
            "{\"label\":\"Deals\",\"value\":1,\"tone\":\"critical\"},{\"label\":\"Churn\",\"value\":\"2%\",\"delta\":\"-1\"}]"),
            [&](const QString& route) { routes << route; });
        QVERIFY(testing_kit::showAt(&view, QSize(500, 300)));
        auto* stats = qobject_cast<VizStatsView*>(view.content());
        QVERIFY(stats);
        const QList<VizStatBox*> tiles = stats->tiles();
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles[1]->x() - tiles[0]->geometry().right() - 1, VizLayout::kGap);
        QCOMPARE(tiles[3]->x(), 0);
        QVERIFY(tiles[3]->y() > tiles[0]->geometry().bottom());
        QCOMPARE(tiles[3]->y() - tiles[0]->y(), std::max({ tiles[0]->height(), tiles[1]->height(), tiles[2]->height() }) + VizLayout::kGap);
        QCOMPARE(stats->y(), VizBlockView::kOuterSpace);

        testing_kit::click(tiles[0]);
        testing_kit::click(tiles[1]);
        tiles[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tiles[0], Qt::Key_Return);
        QCOMPARE(routes, (QStringList { "/leads", "/leads" }));
        QVERIFY(!tiles[1]->canPress());
        QCOMPARE(tiles[0]->accessibleName(), QStringLiteral("12 Leads"));
    }

    void meterFillsToItsRatio()
    {
        VizBlockView view(vizViewBlock("meter", "{\"label\":\"Budget used\",\"value\":45,\"max\":60,\"tone\":\"warn\"}"), {});
        QVERIFY(testing_kit::showAt(&view, QSize(400, 100)));
        auto* meter = qobject_cast<InlineMeter*>(view.content());
        QVERIFY(meter);
        QCOMPARE(meter->display(), QStringLiteral("75%"));
        QCOMPARE(meter->fillRect().width(), meter->barRect().width() * 0.75);
        // Framed: 12 inside the frame, the frame 8 below the top.
        QCOMPARE(meter->mapTo(&view, QPoint(0, 0)), QPoint(VizBlockView::kFramePadding, VizBlockView::kOuterSpace + VizBlockView::kFramePadding));
        const QColor fill = testing_kit::pixelAt(meter, meter->fillRect().center());
        QCOMPARE(fill.rgb(), ElegantToneColors::resolve(meter, ElegantTone::warning).rgb());
    }

    void trendAndBarsUseTheCharts()
    {
        VizBlockView trend(vizViewBlock("trend", "{\"points\":[3,5,4,8],\"label\":\"Visits\",\"latest\":\"8\",\"unit\":\"k\"}"), {});
        QVERIFY(testing_kit::showAt(&trend, QSize(400, 150)));
        auto* trendView = qobject_cast<VizTrendView*>(trend.content());
        QVERIFY(trendView);
        QCOMPARE(trendView->latestText(), QStringLiteral("8 k"));
        auto* chart = trendView->findChild<MiniChart*>();
        QVERIFY(chart);
        QCOMPARE(chart->height(), VizTrendView::kChartHeight);
        QCOMPARE(chart->values(), (QList<double> { 3, 5, 4, 8 }));

        VizBlockView bars(vizViewBlock("bars", "[{\"label\":\"Web\",\"value\":2.5},{\"label\":\"Phone\",\"value\":5,\"display\":\"5 calls\"}]"), {});
        QVERIFY(testing_kit::showAt(&bars, QSize(400, 200)));
        auto* barChart = qobject_cast<BarBreakdownChart*>(bars.content());
        QVERIFY(barChart);
        QCOMPARE(barChart->height(), 132);
        QCOMPARE(BarBreakdown::valueLabel(barChart->params(), 0), QStringLiteral("2.5"));
        QCOMPARE(BarBreakdown::valueLabel(barChart->params(), 1), QStringLiteral("5 calls"));
        QVERIFY(barChart->params().series.isEmpty());
    }

    void sourceRows()
    {
        QStringList routes;
        VizBlockView view(vizViewBlock("sources",
            "[{\"title\":\"Only a title\"},{\"title\":\"Inside\",\"source\":\"Desk\",\"route\":\"/tasks/t1\"},"
            "{\"title\":\"Outside\",\"url\":\"https://news.test/a\",\"image\":\"https://127.0.0.1:1/thumb.png\"}]"),
            [&](const QString& route) { routes << route; });
        auto* sources = qobject_cast<VizSourcesView*>(view.content());
        QVERIFY(sources);
        const QList<VizSourceRow*> rows = sources->rows();
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[2]->thumb());
        QVERIFY(testing_kit::showAt(&view, QSize(420, 300)));
        QCOMPARE(rows[0]->trailingGlyph(), std::nullopt);
        QCOMPARE(rows[0]->metaText(), QString());
        QVERIFY(!rows[0]->canPress());
        QCOMPARE(rows[1]->trailingGlyph(), std::optional<QChar>(QChar(VizSourceRow::kChevronGlyph)));
        QCOMPARE(rows[2]->trailingGlyph(), std::optional<QChar>(QChar(VizSourceRow::kExternalGlyph)));
        // A divider between rows, none before the first.
        QCOMPARE(rows[0]->y(), 0);
        QVERIFY(rows[1]->y() > rows[0]->geometry().bottom() + 1);

        testing_kit::click(rows[0]);
        testing_kit::click(rows[1]);
        testing_kit::click(rows[2]);
        QCOMPARE(routes, (QStringList { "/tasks/t1", "https://news.test/a" }));

        // The thumbnail that cannot load goes, with its gap.
        QTRY_VERIFY_WITH_TIMEOUT(!rows[2]->thumb(), 5000);
    }

    void imageTiles()
    {
        QStringList routes;
        VizBlockView view(vizViewBlock("images",
            "[{\"title\":\"One\",\"image\":\"https://127.0.0.1:1/a.png\",\"route\":\"/gallery/1\"},"
            "{\"title\":\"Two\",\"source\":\"Lens\",\"image\":\"https://127.0.0.1:1/b.png\"}]"),
            [&](const QString& route) { routes << route; });
        QVERIFY(testing_kit::showAt(&view, QSize(600, 300)));
        auto* images = qobject_cast<VizImagesView*>(view.content());
        QVERIFY(images);
        const QList<VizImageTile*> tiles = images->tiles();
        QCOMPARE(tiles[0]->width(), 144);
        QCOMPARE(tiles[1]->x(), 144 + VizLayout::kGap);
        QCOMPARE(tiles[0]->picture()->height(), 144);
        testing_kit::click(tiles[0]);
        testing_kit::click(tiles[1]);
        QCOMPARE(routes, (QStringList { "/gallery/1" }));
        // A picture that fails shows the broken-image glyph on the tile.
        QTRY_COMPARE_WITH_TIMEOUT(tiles[1]->picture()->state(), NetworkPictureState::failed, 5000);
    }

    // The transcript's markdown view draws fenced visuals through their views, and its link dispatch lets
    // only http, https and mailto leave the application.
    void markdownViewHostsVisuals()
    {
        UnifiedMarkdownWidget built("Here is the week:\n```viz:meter\n{\"label\":\"Quota\",\"value\":5,\"max\":10}\n```\nAnd that is all.");
        QCOMPARE(built.findChildren<VizBlockView*>().size(), 1);
        QCOMPARE(built.plainText(), QStringLiteral("Here is the week:\n\n[visual]\n\nAnd that is all."));

        // Inside the content card's own markdown.
        ContentMessageCard card("Totals:\n\n```viz:stats\n[{\"label\":\"Open\",\"value\":4}]\n```", QJsonObject(), QDateTime());
        QVERIFY(testing_kit::showAt(&card, QSize(500, 400)));
        QCOMPARE(card.findChildren<VizBlockView*>().size(), 1);
        ContentMessageCard plain("No visuals here, just ```code```.", QJsonObject(), QDateTime());
        QCOMPARE(plain.findChildren<VizBlockView*>().size(), 0);
    }

    void linkHandlerSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("launched");
        QTest::newRow("https") << "https://news.test/a" << true;
        QTest::newRow("http") << "http://news.test/a" << true;
        QTest::newRow("mailto") << "mailto:owner@shop.test" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "ms-settings:privacy" << false;
    }

    void linkHandlerSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, launched);
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        QWidget context;
        handleMarkdownLinkTap(&context, link);
        QCOMPARE(opened.size(), launched ? 1 : 0);
    }
};

QUENBY_TEST(VizBlockViewTest)

#include "viz_block_view_test.moc"
