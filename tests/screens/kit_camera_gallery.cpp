#include "camera_test_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/media/live_camera_tile.h"
#include "theme/ui/environment/environment_fullscreen.h"
#include "theme/ui/environment/view_environment_scaffold.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Paints the page ground behind the shots.
class CameraGalleryPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppTheme::bg(this)); }
};

} // namespace

class CameraGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        QVERIFY(camera_.start());
    }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        FakeClock clock;

        CameraGalleryPage page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        auto tileFor = [&](const QString& stream, bool autoHide) {
            LiveCameraTileParams params;
            params.url = camera_.url("/cam/embed");
            params.streamUrl = stream;
            params.label = QStringLiteral("Front door · north gate");
            params.onToggleWide = [] {};
            params.onFullScreen = [] {};
            params.autoHideChrome = autoHide;
            params.clock = &clock;
            return new LiveCameraTile(params);
        };
        auto* live = tileFor(camera_.url("/cam/still.png"), false);
        auto* loading = tileFor(camera_.url("/cam/hold"), false);
        auto* failed = tileFor(camera_.url("/cam/missing"), false);
        for (LiveCameraTile* tile : { live, loading, failed })
            column->addWidget(tile);
        QVERIFY(testing_kit::showAt(&page, QSize(420, 3 * 220 + 64)));
        QTRY_VERIFY(!live->isLoading());
        QTRY_VERIFY(failed->isFailed());
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, QStringLiteral("camera_tile_states") + suffix);

        // The environment page layout with a tile on the stage.
        CameraGalleryPage host;
        auto* hostLayout = new QVBoxLayout(&host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        ViewEnvironmentScaffoldParams params;
        params.subtitle = QStringLiteral("Front door · 1080p · last motion 2 minutes ago at the north gate");
        params.statusChip = new ElegantToneChip(QStringLiteral("LIVE"), ElegantTone::success);
        params.railItems = { { "front", "Front door", "Online", ElegantTone::success },
                             { "dock", "Loading dock", "Motion 2m ago", ElegantTone::warning },
                             { "yard", "Yard", "Offline", ElegantTone::critical } };
        params.selectedId = QStringLiteral("front");
        params.stage = tileFor(camera_.url("/cam/still.png"), true);
        auto* footer = new ElegantCard();
        footer->setMinimumHeight(56);
        params.stageFooter = footer;
        auto* inspector = new ElegantCard();
        inspector->setMinimumHeight(90);
        params.inspector = inspector;
        hostLayout->addWidget(new ViewEnvironmentScaffold(params));
        QVERIFY(testing_kit::showAt(&host, QSize(560, 720)));
        testing_kit::settleAnimations();
        testing_kit::saveShot(&host, QStringLiteral("environment_scaffold") + suffix);

        // The full-screen stage.
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(900, 560)));
        auto task = openEnvironmentFullscreen(&window, QStringLiteral("Front door"), tileFor(camera_.url("/cam/still.png"), false));
        QTRY_COMPARE(OverlayHost::of(&window)->overlayCount(), 1);
        testing_kit::settleAnimations();
        testing_kit::saveShot(&window, QStringLiteral("environment_fullscreen") + suffix);
        OverlayHost::of(&window)->dismissTop();
    }

private:
    CameraTestService camera_;
};

QUENBY_TEST(CameraGalleryTest)

#include "kit_camera_gallery.moc"
