#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/app_icons.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/dialogs/popup_menu_context.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

QList<ElegantPopupItem<QString>> popupTestItems(int count)
{
    QList<ElegantPopupItem<QString>> items;
    for (int i = 0; i < count; ++i)
        items.append({ .value = QStringLiteral("v%1").arg(i), .label = QStringLiteral("Item %1").arg(i) });
    return items;
}

} // namespace

class PopupMenuTest : public QObject {
    Q_OBJECT
private slots:
    void placesTheMenu_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("estimate");
        QTest::addColumn<int>("align");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<bool>("above");
        const QSizeF window(1000, 800);
        QTest::newRow("start, below") << QRectF(100, 100, 40, 30) << window << 240.0 << 160.0 << int(PopupAlign::start)
                                      << 100.0 << 134.0 << 0.7 * 800 << false;
        QTest::newRow("end near the left edge flips to start")
            << QRectF(20, 100, 40, 30) << window << 240.0 << 160.0 << int(PopupAlign::end) << 20.0 << 134.0 << 560.0 << false;
        QTest::newRow("start near the right edge flips to end")
            << QRectF(900, 100, 40, 30) << window << 240.0 << 160.0 << int(PopupAlign::start) << 700.0 << 134.0 << 560.0 << false;
        QTest::newRow("neither fits: clamped 8 from the nearer edge")
            << QRectF(150, 100, 40, 30) << QSizeF(300, 800) << 260.0 << 160.0 << int(PopupAlign::end) << 8.0 << 134.0 << 560.0 << false;
        // 10 items (496 estimated) under an anchor in the lower third: more room above, capped to it.
        QTest::newRow("lower third opens above, capped")
            << QRectF(100, 600, 40, 30) << window << 240.0 << 496.0 << int(PopupAlign::start) << 100.0 << 100.0 << 560.0 << true;
        QTest::newRow("estimate larger than the content leaves a gap above")
            << QRectF(100, 600, 40, 30) << window << 240.0 << 300.0 << int(PopupAlign::start) << 100.0 << 296.0 << 560.0 << true;
        QTest::newRow("little room either side: at least 120")
            << QRectF(100, 40, 40, 30) << QSizeF(1000, 200) << 240.0 << 400.0 << int(PopupAlign::start) << 100.0 << 72.0 << 120.0 << false;
        QTest::newRow("area narrower than the menu: centred")
            << QRectF(10, 10, 40, 30) << QSizeF(200, 800) << 240.0 << 100.0 << int(PopupAlign::start) << -20.0 << 44.0 << 560.0 << false;
    }
    void placesTheMenu()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, area);
        QFETCH(qreal, width);
        QFETCH(qreal, estimate);
        QFETCH(int, align);
        QFETCH(qreal, left);
        QFETCH(qreal, top);
        QFETCH(qreal, maxHeight);
        QFETCH(bool, above);
        const ElegantPopupPlacement placed = placeElegantPopup(anchor, area, width, estimate, PopupAlign(align));
        QCOMPARE(placed.left, left);
        QCOMPARE(placed.top, top);
        QCOMPARE(placed.maxHeight, maxHeight);
        QCOMPARE(placed.above, above);
    }

    void estimatesTheHeight()
    {
        QCOMPARE(elegantPopupEstimatedHeight(10, false), 496.0);
        QCOMPARE(elegantPopupEstimatedHeight(2, true), 156.0);
        QCOMPARE(elegantPopupEstimatedHeight(0, false), 16.0);
        QCOMPARE(elegantPopupEstimatedHeight(5, true, 90.0), 90.0);
    }

    void matchesEveryWordInAnyOrder()
    {
        QVERIFY(elegantPopupMatches("America/New_York", elegantPopupQueryWords("york   new")));
        QVERIFY(elegantPopupMatches("America/New_York", elegantPopupQueryWords("   ")));
        QVERIFY(!elegantPopupMatches("America/New_York", elegantPopupQueryWords("york boston")));
    }

    void placesTheContextMenu()
    {
        // A secondary click 50 px from the bottom-right corner: right edge and bottom 8 from the window's.
        const QPointF corner = placeContextMenu(QPointF(950, 750), QSizeF(1000, 800), 2);
        QCOMPARE(corner, QPointF(1000 - 180 - 8, 800 - (2 * 40 + 12) - 8));
        QCOMPARE(placeContextMenu(QPointF(2, 3), QSizeF(1000, 800), 1), QPointF(8, 8));
    }

    void singleChoiceClosesThenReports()
    {
        QWidget window;
        auto* anchor = new QPushButton(QStringLiteral("More"), &window);
        anchor->setGeometry(100, 100, 80, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QStringList chosen;
        bool openWhenReported = true;
        auto items = popupTestItems(3);
        items[1].enabled = false;
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, items, [&](const QString& value) {
            chosen.append(value);
            openWhenReported = OverlayHost::of(&window)->overlayCount() > 0;
        });
        ElegantPopupMenu* menu = handle.menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // Hangs 4 below the anchor, left edges aligned.
        QCOMPARE(menu->mapTo(&window, QPoint(0, 0)), QPoint(100, 134));
        testing_kit::click(menu->rowFor(1)); // disabled: nothing
        QVERIFY(chosen.isEmpty());
        testing_kit::click(menu->rowFor(2));
        QCOMPARE(chosen, QStringList { "v2" });
        QVERIFY(!openWhenReported);
        QVERIFY(handle.isDismissed());
        handle.dismiss(); // later calls do nothing
        QCOMPARE(OverlayHost::of(&window)->overlayCount(), 0);
    }

    // A label narrower than the room its row leaves is drawn whole. The 26 px icon column is kept only in
    // menus where some row has an icon (the labels then line up); longer labels end in an ellipsis.
    void labelsThatFitAreNotCut_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("iconElsewhere");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<bool>("cut");
        QTest::newRow("shortcut menu at 260") << 260.0 << false << "Toggle Dark Mode" << "Ctrl+Shift+D" << false;
        QTest::newRow("long item at 260") << 260.0 << false << "Toggle Document Panel" << "Ctrl+." << false;
        QTest::newRow("without a hint at 240") << 240.0 << false << "Check for Updates\u2026" << "" << false;
        QTest::newRow("icon column kept beside an icon row") << 260.0 << true << "Toggle Dark Mode" << "Ctrl+Shift+D" << true;
        QTest::newRow("too long for any room") << 240.0 << false << "Toggle the Document Panel of this Window" << "Ctrl+." << true;
    }
    void labelsThatFitAreNotCut()
    {
        QFETCH(qreal, width);
        QFETCH(bool, iconElsewhere);
        QFETCH(QString, label);
        QFETCH(QString, trailing);
        QFETCH(bool, cut);
        QWidget window;
        auto* anchor = new QPushButton(QStringLiteral("View"), &window);
        anchor->setGeometry(10, 10, 60, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QList<ElegantPopupItem<QString>> items { { .value = QStringLiteral("a"), .label = label } };
        if (!trailing.isEmpty())
            items[0].trailing = trailing;
        if (iconElsewhere)
            items.append({ .value = QStringLiteral("b"), .label = QStringLiteral("Other"), .icon = QChar(AppIcons::kCheck) });
        ElegantPopupOptions options;
        options.menuWidth = width;
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, items, [](const QString&) {}, options);
        QVERIFY(handle.menu());
        QTRY_VERIFY(handle.menu()->isVisible());
        QCOMPARE(handle.menu()->rowFor(0)->width(), int(width));
        const QString shown = handle.menu()->shownLabel(0);
        QCOMPARE(shown != label, cut);
        if (cut)
            QVERIFY(shown.endsWith(QChar(0x2026)));
        handle.dismiss();
    }

    void multiSelectTicksAndStaysOpen()
    {
        QWidget window;
        auto* anchor = new QPushButton(QStringLiteral("Filter"), &window);
        anchor->setGeometry(10, 10, 80, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        auto items = popupTestItems(3);
        items[0].selected = true;
        QStringList reported;
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, items,
            [&](const QString& value) { reported.append(value); }, { .multiSelect = true });
        ElegantPopupMenu* menu = handle.menu();
        QVERIFY(menu && menu->isTicked(0) && !menu->isTicked(1));
        testing_kit::click(menu->rowFor(0));
        testing_kit::click(menu->rowFor(1));
        QCOMPARE(reported, (QStringList { "v0", "v1" }));
        QVERIFY(!menu->isTicked(0));
        QVERIFY(menu->isTicked(1));
        QVERIFY(!handle.isDismissed());
        handle.dismiss();
        QVERIFY(handle.isDismissed());
        QTRY_COMPARE(OverlayHost::of(&window)->overlayCount(), 0);
    }

    void searchFiltersAndEnterChoosesTheOnlyMatch()
    {
        QWidget window;
        auto* anchor = new QPushButton(QStringLiteral("Zone"), &window);
        anchor->setGeometry(10, 10, 80, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QList<ElegantPopupItem<QString>> items {
            { .value = "ny", .label = "America/New_York" },
            { .value = "la", .label = "America/Los_Angeles" },
            { .value = "off", .label = "Europe/Off", .enabled = false },
        };
        QStringList chosen;
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, items,
            [&](const QString& value) { chosen.append(value); }, { .searchable = true });
        ElegantPopupMenu* menu = handle.menu();
        QVERIFY(menu->searchField());
        QTRY_VERIFY(menu->searchField()->hasFocus());
        menu->setSearchText("america");
        QCOMPARE(menu->shownIndices(), (QList<int> { 0, 1 }));
        testing_kit::pressKey(menu->searchField(), Qt::Key_Return); // two matches: nothing
        menu->setSearchText("off");
        testing_kit::pressKey(menu->searchField(), Qt::Key_Return); // one disabled match: nothing
        QVERIFY(chosen.isEmpty());
        menu->setSearchText("zzz");
        QVERIFY(menu->shownIndices().isEmpty());
        QVERIFY(menu->findChild<QWidget*>("ElegantPopupNothing"));
        menu->setSearchText("york new");
        testing_kit::pressKey(menu->searchField(), Qt::Key_Return);
        QCOMPARE(chosen, QStringList { "ny" });
        QVERIFY(handle.isDismissed());
    }

    void longMenusScrollAndOutsideClicksClose()
    {
        QWidget window;
        auto* anchor = new QPushButton(QStringLiteral("Sort"), &window);
        anchor->setGeometry(10, 420, 80, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        bool called = false;
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, popupTestItems(20),
            [&](const QString&) { called = true; });
        ElegantPopupMenu* menu = handle.menu();
        QTRY_VERIFY(menu->isVisible());
        // More room above: it opens above, no taller than that room and 70 % of the window.
        QVERIFY(menu->mapTo(&window, QPoint(0, menu->height())).y() <= 420 - 4);
        QVERIFY(menu->height() <= 420);
        QVERIFY(menu->rowsArea()->verticalScrollBar()->maximum() > 0);
        QWidget* barrier = menu->parentWidget();
        testing_kit::click(barrier, QPoint(700, 580));
        QTRY_VERIFY(handle.isDismissed());
        QVERIFY(!called);
    }

    void missingAnchorGivesADismissedHandle()
    {
        QWidget window;
        auto* hidden = new QPushButton(&window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        hidden->hide();
        ElegantPopupHandle handle = showElegantPopup<QString>(hidden, &window, popupTestItems(2), [](const QString&) { });
        QVERIFY(handle.isDismissed());
        QVERIFY(!handle.menu());
        handle.dismiss();
        QCOMPARE(OverlayHost::of(&window)->overlayCount(), 0);
    }

    void headerWithoutItemsShowsOnlyTheHeader()
    {
        QWidget window;
        auto* anchor = new QPushButton(&window);
        anchor->setGeometry(10, 10, 80, 30);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        auto* header = new QWidget;
        header->setFixedHeight(40);
        ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &window, {}, [](const QString&) { },
                                                              { .header = header });
        QVERIFY(handle.menu());
        QVERIFY(!handle.menu()->findChild<QWidget*>("ElegantPopupDivider"));
        handle.dismiss();
    }

    void contextMenuAnswersTheChosenValue()
    {
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(600, 400)));
        std::optional<QString> answer;
        bool done = false;
        const QList<CustomPopupItem<QString>> entries {
            { .value = "delete", .label = "Delete", .icon = QChar(0xE18E) },
            { .value = "rename", .label = "Rename" },
        };
        auto run = [&]() -> QCoro::Task<> {
            const std::optional<QString> chosen = co_await CustomPopupMenu::show<QString>(&window, entries, QPointF(580, 380));
            answer = chosen;
            done = true;
        };
        QCoro::connect(run(), &window, [] { });
        auto* panel = window.findChild<CustomPopupMenuPanel*>();
        QTRY_VERIFY(panel && panel->isVisible());
        QCOMPARE(panel->mapTo(&window, QPoint(0, 0)), QPoint(600 - 180 - 8, 400 - 92 - 8));
        testing_kit::click(panel->row(0));
        QTRY_VERIFY(done);
        QCOMPARE(answer, std::optional<QString>("delete"));

        done = false;
        QCoro::connect(run(), &window, [] { });
        QTRY_VERIFY(window.findChild<CustomPopupMenuPanel*>());
        OverlayHost::of(&window)->dismissTop();
        QTRY_VERIFY(done);
        QVERIFY(!answer);
    }
};

QUENBY_TEST(PopupMenuTest)
#include "popup_menu_test.moc"
