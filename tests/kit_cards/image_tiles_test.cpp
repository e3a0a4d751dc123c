#include "services/media/api_image_fetch.h"
#include "test_registry.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "toolkit/image_loader.h"
#include "theme/ui/elegant/buttons/control_button.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/media/provider_glyph.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QList<ElegantImageTile> tilesOf(int count)
{
    QList<ElegantImageTile> tiles;
    for (int i = 0; i < count; ++i)
        tiles.append({ QVariant(QStringLiteral("t%1").arg(i)), QStringLiteral("Tile %1").arg(i) });
    return tiles;
}

// A grid whose owner hands every reported selection straight back, as pages do.
struct TilesOwner {
    QList<QVariantList> reports;
    ElegantImageTileChoice* grid = nullptr;

    ElegantImageTileChoiceParams params(QList<ElegantImageTile> tiles, QVariantList selected, bool multiple, bool enabled = true)
    {
        return { std::move(tiles), std::move(selected),
                 [this](const QVariantList& next) {
                     reports.append(next);
                     ElegantImageTileChoiceParams p = grid->params();
                     p.selected = next;
                     grid->setParams(p);
                 },
                 multiple, enabled };
    }
};

} // namespace

class ImageTilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void cleanup()
    {
        ElegantTilePictures::setLoader({});
        ElegantTilePictures::clearCache();
    }

    void columns_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("one tile takes half a row") << 1 << 800.0 << 2;
        QTest::newRow("three wide") << 3 << 800.0 << 3;
        QTest::newRow("5 at 800") << 5 << 800.0 << 3;
        QTest::newRow("6 at 800") << 6 << 800.0 << 4;
        QTest::newRow("9 at 800") << 9 << 800.0 << 3;
        QTest::newRow("13 at 800") << 13 << 800.0 << 4;
        QTest::newRow("4 at 500") << 4 << 500.0 << 2;
        QTest::newRow("7 at 500") << 7 << 500.0 << 3;
        QTest::newRow("10 at 500") << 10 << 500.0 << 2;
        QTest::newRow("narrow") << 7 << 300.0 << 2;
        QTest::newRow("760 edge") << 8 << 760.0 << 4;
        QTest::newRow("759") << 8 << 759.0 << 3;
    }
    void columns()
    {
        QFETCH(int, tiles);
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(ElegantImageTileChoice::columnsFor(tiles, width), columns);
    }

    // Tiles are (w − gaps) / columns wide, rounded down, 12 apart; 5 tiles at 800 sit 3 and 2.
    void gridGeometry()
    {
        ElegantImageTileChoice one({ tilesOf(1) });
        QVERIFY(testing_kit::showAt(&one, QSize(800, 600)));
        QCOMPARE(one.tileViews().first()->width(), 394);

        ElegantImageTileChoice five({ tilesOf(5) });
        QVERIFY(testing_kit::showAt(&five, QSize(800, 900)));
        QCOMPARE(five.columns(), 3);
        const QList<ElegantImageTileView*> views = five.tileViews();
        QCOMPARE(views[0]->width(), 258);   // (800 − 24) / 3
        QCOMPARE(views[1]->x(), 270);
        QCOMPARE(views[3]->x(), 0);
        QCOMPARE(views[3]->y(), views[0]->height() + 12);
        QCOMPARE(views[0]->height(), 258 * 3 / 4 + 8 + qCeil(14 * 1.4));
        QCOMPARE(five.heightForWidth(800), 2 * views[0]->height() + 12);
    }

    // Single choice: the chosen tile again reports nothing; another reports a set of one.
    void singleChoice()
    {
        TilesOwner owner;
        ElegantImageTileChoice grid(owner.params(tilesOf(3), { QStringLiteral("t1") }, false));
        owner.grid = &grid;
        QVERIFY(testing_kit::showAt(&grid, QSize(600, 400)));
        testing_kit::click(grid.tileViews()[1]);
        QVERIFY(owner.reports.isEmpty());
        testing_kit::click(grid.tileViews()[2]);
        QCOMPARE(owner.reports, QList<QVariantList>({ { QStringLiteral("t2") } }));
        QVERIFY(grid.tileViews()[2]->isSelected());
        QVERIFY(!grid.tileViews()[1]->isSelected());
    }

    // Multiple choice: a tap adds or removes, the other values keep their order.
    void multipleChoice()
    {
        TilesOwner owner;
        ElegantImageTileChoice grid(owner.params(tilesOf(4), { QStringLiteral("t3"), QStringLiteral("t0"), QStringLiteral("t2") }, true));
        owner.grid = &grid;
        QVERIFY(testing_kit::showAt(&grid, QSize(600, 400)));
        testing_kit::click(grid.tileViews()[0]);
        QCOMPARE(owner.reports.last(), QVariantList({ QStringLiteral("t3"), QStringLiteral("t2") }));
        testing_kit::click(grid.tileViews()[1]);
        QCOMPARE(owner.reports.last(), QVariantList({ QStringLiteral("t3"), QStringLiteral("t2"), QStringLiteral("t1") }));
        QVERIFY(grid.tileViews()[1]->isSelected());
        // The keyboard acts as a tap.
        grid.tileViews()[3]->setFocus();
        testing_kit::pressKey(grid.tileViews()[3], Qt::Key_Space);
        QCOMPARE(owner.reports.last(), QVariantList({ QStringLiteral("t2"), QStringLiteral("t1") }));
    }

    // Disabled: dimmed to 0.5 and every tap ignored; enabling again brings it back.
    void disabledDims()
    {
        TilesOwner owner;
        ElegantImageTileChoice grid(owner.params(tilesOf(2), {}, false, false));
        owner.grid = &grid;
        QVERIFY(testing_kit::showAt(&grid, QSize(600, 400)));
        QCOMPARE(grid.contentOpacity(), 0.5);
        testing_kit::click(grid.tileViews()[0]);
        grid.tileViews()[0]->activate();
        QVERIFY(owner.reports.isEmpty());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(grid.tileViews()[0]);
        QVERIFY(node && node->state().disabled);

        ElegantImageTileChoiceParams p = grid.params();
        p.enabled = true;
        grid.setParams(p);
        QTRY_COMPARE(grid.contentOpacity(), 1.0);
        testing_kit::click(grid.tileViews()[0]);
        QCOMPARE(owner.reports.size(), 1);
    }

    // Screen readers get one button per tile: the label (with ". " and the alt text), marked when chosen.
    void spokenTiles()
    {
        ElegantImageTile plain { QStringLiteral("a"), QStringLiteral("Warm") };
        ElegantImageTile described { QStringLiteral("b"), QStringLiteral("Cool"), std::nullopt, QStringLiteral("A blue shelf") };
        QCOMPARE(ElegantImageTileView::spokenLabel(plain), QStringLiteral("Warm"));
        QCOMPARE(ElegantImageTileView::spokenLabel(described), QStringLiteral("Cool. A blue shelf"));

        ElegantImageTile badged = described;
        badged.badge = QStringLiteral("New");
        ElegantImageTileChoice grid({ { plain, badged }, { QStringLiteral("b") } });
        QVERIFY(testing_kit::showAt(&grid, QSize(600, 400)));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(grid.tileViews()[1]);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Button);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Cool. A blue shelf"));
        QVERIFY(node->state().checked);
        QCOMPARE(node->childCount(), 0);
        QVERIFY(!QAccessible::queryAccessibleInterface(grid.tileViews()[0])->state().checked);
    }

    // Pictures: a readable one shows, a failed one keeps the placeholder; the badge sits on either.
    void picturesAndBadges()
    {
        QTemporaryDir dir;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("shelf.png"));
        QVERIFY(image.save(path));

        ElegantImageTile good { 1, QStringLiteral("Shelf"), QUrl::fromLocalFile(path), {}, {}, QStringLiteral("Top") };
        ElegantImageTile broken { 2, QStringLiteral("Missing"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))),
                                  {}, {}, QStringLiteral("Top") };
        ElegantImageTile none { 3, QStringLiteral("None") };
        ElegantImageTileChoice grid({ { good, broken, none } });
        QVERIFY(testing_kit::showAt(&grid, QSize(600, 400)));
        QVERIFY(grid.tileViews()[0]->hasPicture());
        QVERIFY(!grid.tileViews()[1]->hasPicture());
        QVERIFY(!grid.tileViews()[2]->hasPicture());
        for (int i : { 0, 1 }) {
            auto* chip = qobject_cast<ElegantToneChip*>(grid.tileViews()[i]->badgeChip());
            QVERIFY(chip && chip->isSolid() && chip->isVisible());
            QCOMPARE(chip->tone(), ElegantTone::neutral);
            QCOMPARE(chip->pos(), QPoint(8, 8));
        }
        QVERIFY(!grid.tileViews()[2]->badgeChip());
    }

    // A network picture comes through the application's loader: the placeholder shows until it arrives,
    // and a picture that arrived once shows at once afterwards.
    void loaderAndCache()
    {
        int loads = 0;
        ElegantTilePictures::setLoader([&loads](const QUrl&, QObject* guard, ElegantTilePictures::Done done) {
            ++loads;
            QTimer::singleShot(20, guard, [done] {
                QImage image(8, 6, QImage::Format_RGB32);
                image.fill(Qt::red);
                done(image);
            });
        });
        const QUrl address(QStringLiteral("https://pictures.example/a.png"));
        ElegantImageTileChoice first({ { { 1, QStringLiteral("A"), address } } });
        QVERIFY(!first.tileViews()[0]->hasPicture());
        QTRY_VERIFY(first.tileViews()[0]->hasPicture());
        ElegantImageTileChoice second({ { { 1, QStringLiteral("A"), address } } });
        QVERIFY(second.tileViews()[0]->hasPicture());
        QCOMPARE(loads, 1);
    }

    // Without a loader of its own the grid fetches web pictures through the shared loader: the picture
    // served by a real service shows, once fetched it is in both caches, and an address that fails leaves
    // the placeholder.
    void webPicturesComeThroughTheSharedLoader()
    {
        StandInService service;
        QVERIFY(service.listen());
        QImage served(24, 18, QImage::Format_RGB32);
        served.fill(QColor(20, 120, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(served.save(&buffer, "PNG"));
        service.route("GET", "/tiles/warm.png", [png](const StandInRequest&, StandInReply& reply) { reply.send(200, png, "image/png"); });
        service.route("GET", "/tiles/gone.png", [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, "gone"); });
        ImageLoader::instance().clear();

        const QUrl warm = service.url("/tiles/warm.png");
        ElegantImageTileChoice grid({ { { 1, QStringLiteral("Warm"), warm }, { 2, QStringLiteral("Gone"), service.url("/tiles/gone.png") } } });
        QTRY_VERIFY(grid.tileViews()[0]->hasPicture());
        QCOMPARE(ElegantTilePictures::cached(warm)->size(), QSize(24, 18));
        QCOMPARE(ElegantTilePictures::cached(warm)->pixelColor(3, 3), QColor(20, 120, 200));
        QVERIFY(ImageLoader::instance().cached(warm).has_value());
        QTRY_COMPARE(service.requestsTo("GET", "/tiles/gone.png").size(), 1);
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        QVERIFY(!grid.tileViews()[1]->hasPicture());
        QCOMPARE(service.requestsTo("GET", "/tiles/warm.png").size(), 1);
        ImageLoader::instance().clear();
    }

    // A provider missing from the table shows the generic glyph in the same colour and opacity.
    void providerGlyph()
    {
        ProviderGlyph known({ QStringLiteral("YouTube"), 20, true, 0.5 });
        ProviderGlyph unknown({ QStringLiteral("carrier-pigeon"), 20, true, 0.5 });
        ProviderGlyph empty({ QString() });
        QCOMPARE(known.size(), QSize(20, 20));
        QVERIFY(!unknown.shownAsset());
        QVERIFY(!empty.shownAsset());
        QCOMPARE(unknown.color(), ColorMath::withAlpha(AppTheme::txtTertiary(&unknown), 0.5));
        QCOMPARE(known.color(), unknown.color());
        QCOMPARE(empty.color(), AppTheme::txtPrimary(&empty));
    }

    // The camera bar's control button: at least 28 square, runs its action, dimmed without one.
    void controlButton()
    {
        int presses = 0;
        ControlButton button({ QStringLiteral("Full screen"), 0xE0B9, [&presses] { ++presses; } });
        QVERIFY(testing_kit::showAt(&button, QSize(28, 28)));
        QVERIFY(button.width() >= 28 && button.height() >= 28);
        QCOMPARE(button.toolTip(), QStringLiteral("Full screen"));
        testing_kit::click(&button);
        QCOMPARE(presses, 1);
        button.setParams({ QStringLiteral("Full screen"), 0xE0B9, {} });
        testing_kit::click(&button);
        QCOMPARE(presses, 1);
        QVERIFY(QAccessible::queryAccessibleInterface(&button)->state().disabled);
    }
};

QUENBY_TEST(ImageTilesTest)
#include "image_tiles_test.moc"
