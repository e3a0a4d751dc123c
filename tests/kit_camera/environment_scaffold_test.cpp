#include "camera_test_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/media/live_camera_tile.h"
#include "theme/ui/environment/environment_fullscreen.h"
#include "theme/ui/environment/view_environment_scaffold.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace {

QWidget* environmentTestBlock(int height)
{
    auto* block = new QWidget();
    block->setFixedHeight(height);
    return block;
}

QList<EnvironmentRailItem> environmentTestItems(int count)
{
    QList<EnvironmentRailItem> items;
    for (int i = 0; i < count; ++i)
        items.append({ QStringLiteral("cam-%1").arg(i), QStringLiteral("Camera %1").arg(i), QStringLiteral("Online"),
                       ElegantTone::success });
    return items;
}

} // namespace

class EnvironmentScaffoldTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(camera_.start()); }

    // One source: no rail, the footer follows the stage after 16; more: a 62-high rail 12 under the stage.
    void railOnlyForSeveralSources_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("rail");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("three") << 3 << true;
    }
    void railOnlyForSeveralSources()
    {
        QFETCH(int, count);
        QFETCH(bool, rail);
        QWidget* stage = environmentTestBlock(200);
        QWidget* footer = environmentTestBlock(40);
        QWidget* inspector = environmentTestBlock(60);
        ViewEnvironmentScaffoldParams params;
        params.subtitle = QStringLiteral("Front door");
        params.railItems = environmentTestItems(count);
        params.selectedId = QStringLiteral("cam-0");
        params.stage = stage;
        params.stageFooter = footer;
        params.inspector = inspector;
        ViewEnvironmentScaffold scaffold(params);
        QVERIFY(testing_kit::showAt(&scaffold, QSize(600, 900)));
        QCOMPARE(scaffold.hasRail(), rail);
        QWidget* content = scaffold.scrollArea()->widget();
        auto yIn = [content](QWidget* w) { return w->mapTo(content, QPoint(0, 0)).y(); };
        const int stageBottom = yIn(stage) + stage->height();
        QCOMPARE(yIn(footer) - stageBottom, rail ? 12 + ViewEnvironmentScaffold::kRailHeight + 16 : 16);
        QCOMPARE(yIn(inspector) - (yIn(footer) + footer->height()), 20);
        QCOMPARE(stage->width(), content->width());
        QCOMPARE(footer->width(), content->width() - 32);
        QCOMPARE(footer->mapTo(content, QPoint(0, 0)).x(), 16);
        QCOMPARE(yIn(stage), scaffold.subtitleRow()->height());
        QCOMPARE(scaffold.railChips().size(), count);
    }

    // Tapping a chip reports its id; the page's new selection moves the fill and weight over 120 ms on the
    // chips that stay.
    void selectingASource()
    {
        QStringList picked;
        ViewEnvironmentScaffoldParams params;
        params.railItems = environmentTestItems(3);
        params.selectedId = QStringLiteral("cam-0");
        params.onSelect = [&](const QString& id) { picked.append(id); };
        params.stage = environmentTestBlock(100);
        ViewEnvironmentScaffold scaffold(params);
        QVERIFY(testing_kit::showAt(&scaffold, QSize(600, 600)));
        const QList<EnvironmentRailChip*> chips = scaffold.railChips();
        QCOMPARE(chips.size(), 3);
        QVERIFY(chips[0]->isSelected());
        QCOMPARE(chips[0]->labelWeight(), 600);
        QCOMPARE(chips[1]->labelWeight(), 500);
        QCOMPARE(chips[0]->fillColor(), QColor::fromRgba(0xFFFAF7F0));
        QCOMPARE(chips[1]->fillColor().alpha(), 0);
        QVERIFY(chips[0]->x() < chips[1]->x());
        QCOMPARE(chips[1]->x() - (chips[0]->x() + chips[0]->width()), 8);
        QCOMPARE(chips[0]->x(), 16);

        testing_kit::click(chips[2]);
        QCOMPARE(picked, QStringList { "cam-2" });

        params.selectedId = QStringLiteral("cam-2");
        params.stage = scaffold.params().stage; // same stage widget: kept in place
        scaffold.setParams(params);
        QCOMPARE(scaffold.railChips(), chips);
        QVERIFY(chips[2]->isSelected());
        QVERIFY(chips[2]->isAnimating());
        QVERIFY(chips[0]->isAnimating());
        QTRY_VERIFY(!chips[2]->isAnimating());
        QCOMPARE(chips[2]->labelWeight(), 600);
        QCOMPARE(chips[0]->labelWeight(), 500);
        QCOMPARE(chips[0]->fillColor().alpha(), 0);
        QVERIFY(scaffold.params().stage->isVisible());
    }

    void longSubtitleKeepsTheChipInView()
    {
        ViewEnvironmentScaffoldParams params;
        params.subtitle = QString(QStringLiteral("Loading dock, north gate, second floor corridor ")).repeated(8);
        auto* chip = new ElegantToneChip(QStringLiteral("Live"), ElegantTone::success);
        params.statusChip = chip;
        params.stage = environmentTestBlock(100);
        ViewEnvironmentScaffold scaffold(params);
        QVERIFY(testing_kit::showAt(&scaffold, QSize(360, 500)));
        QVERIFY(scaffold.shownSubtitle().endsWith(QChar(0x2026)));
        QVERIFY(scaffold.shownSubtitle().size() < params.subtitle.size());
        const QRect chipBox(chip->mapTo(scaffold.subtitleRow(), QPoint(0, 0)), chip->size());
        QCOMPARE(chipBox.right(), scaffold.subtitleRow()->width() - 16 - 1);
        QVERIFY(chip->width() >= chip->sizeHint().width());
    }

    // The stage takes the focus at once: Escape closes it before any click; so does the close button.
    void fullscreenStageCloses_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("escape") << true;
        QTest::newRow("close button") << false;
    }
    void fullscreenStageCloses()
    {
        QFETCH(bool, byKey);
        FakeClock clock;
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(960, 600)));
        LiveCameraTileParams params;
        params.url = camera_.url("/cam/embed");
        params.streamUrl = camera_.url("/cam/still.png");
        params.clock = &clock;
        auto* tile = new LiveCameraTile(params);
        QPointer<LiveCameraTile> tileGuard(tile);
        bool finished = false;
        // Arguments, not captures: the lambda is gone before the coroutine resumes.
        auto task = [](QWidget* host, LiveCameraTile* shown, bool& done) -> QCoro::Task<> {
            co_await openEnvironmentFullscreen(host, QStringLiteral("Front door"), shown);
            done = true;
        }(&window, tile, finished);
        OverlayHost* host = OverlayHost::of(&window);
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* stage = window.findChild<EnvironmentFullscreenStage*>();
        QVERIFY(stage);
        QTRY_VERIFY(stage->hasFocus());
        QCOMPARE(stage->tile(), tile);
        QCOMPARE(stage->label(), QStringLiteral("Front door"));
        QCOMPARE(stage->closeButton()->params().tooltip, QStringLiteral("Exit full screen (Esc)"));
        // The tile is centred at its proportion.
        QCOMPARE(tile->geometry().center().x(), stage->rect().center().x());
        QVERIFY(qAbs(tile->width() - tile->height() * 16.0 / 9.0) <= 2);
        QCOMPARE(stage->closeButton()->geometry().top(), 8);
        QCOMPARE(stage->width() - stage->closeButton()->geometry().right() - 1, 12);

        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            testing_kit::click(stage->closeButton());
        QVERIFY(stage->isCloseRequested());
        QTRY_VERIFY(finished);
        QCOMPARE(host->overlayCount(), 0);
        QTRY_VERIFY(!tileGuard);
    }

private:
    CameraTestService camera_;
};

QUENBY_TEST(EnvironmentScaffoldTest)

#include "environment_scaffold_test.moc"
