#include "test_registry.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/navigator_view.h"
#include "toolkit/widgets/overlay_host.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "toolkit/toolkit_style.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

Q_DECLARE_METATYPE(PageTransition)
Q_DECLARE_METATYPE(TargetPlatform)

namespace {

QWidget* pageMotionTestPage(const RouteState& state) { return new QLabel(state.location); }

// Holds the running transition at `fraction` of its duration; returns that duration.
int pageMotionTestSeek(NavigatorView* navigator, qreal fraction)
{
    auto* animation = navigator->findChild<QVariantAnimation*>(QStringLiteral("pageTransition"));
    if (!animation || !navigator->isTransitioning())
        return -1;
    animation->pause();
    animation->setCurrentTime(qRound(animation->duration() * fraction));
    return animation->duration();
}

qreal pageMotionTestOpacity(const QWidget* page)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(page->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace

// Route changes move as the theme's page transitions say, for the platform of the theme in force.
class ThemePageMotionTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        ToolkitStyle::reset();
    }

    void routeChangesFollowTheTheme_data()
    {
        QTest::addColumn<PageTransition>("kind");
        QTest::addColumn<TargetPlatform>("platform");
        QTest::addColumn<qreal>("at");
        QTest::addColumn<int>("forwardMs");
        QTest::addColumn<int>("reverseMs");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<int>("xSign");
        QTest::newRow("platform-aware cross-fades on Windows") << PageTransition::PlatformAware << TargetPlatform::windows
                                                               << 0.5 << 300 << 300 << 0.5 << 0;
        QTest::newRow("platform-aware cross-fades on Linux") << PageTransition::PlatformAware << TargetPlatform::linux
                                                             << 0.5 << 300 << 300 << 0.5 << 0;
        QTest::newRow("fade plays in 250 ms and reverses in 300 ms") << PageTransition::Fade << TargetPlatform::windows
                                                                     << 0.5 << 250 << 300 << 0.5 << 0;
        QTest::newRow("slide from left does not fade") << PageTransition::SlideFromLeft << TargetPlatform::windows
                                                       << 0.5 << 300 << 300 << 1.0 << -1;
        QTest::newRow("slide from right does not fade") << PageTransition::SlideFromRight << TargetPlatform::windows
                                                        << 0.5 << 300 << 300 << 1.0 << 1;
        QTest::newRow("platform-aware on Android is opaque at 30 % while still sliding")
            << PageTransition::PlatformAware << TargetPlatform::android << 0.3 << 300 << 300 << 1.0 << 1;
        QTest::newRow("platform-aware on iOS slides without fading") << PageTransition::PlatformAware << TargetPlatform::iOS
                                                                     << 0.5 << 300 << 300 << 1.0 << 1;
    }

    void routeChangesFollowTheTheme()
    {
        QFETCH(PageTransition, kind);
        QFETCH(TargetPlatform, platform);
        QFETCH(qreal, at);
        QFETCH(int, forwardMs);
        QFETCH(int, reverseMs);
        QFETCH(qreal, opacity);
        QFETCH(int, xSign);

        ThemeRecord theme = AppTheme::lightTheme();
        theme.platform = platform;
        ActiveTheme::instance().setTheme(theme, false);
        ActiveTheme::instance().install();

        RouterConfig config;
        config.initialLocation = QStringLiteral("/a");
        config.routes = { Route::page("/a", pageMotionTestPage, PageTransition::Fade), Route::page("/b", pageMotionTestPage, kind) };
        Router router(config);
        RouterView view(&router);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        NavigatorView* navigator = view.rootNavigator();
        QWidget* below = view.currentPage();

        auto task = router.push("/b");
        QWidget* top = view.currentPage();
        QCOMPARE(pageMotionTestSeek(navigator, at), forwardMs);
        QVERIFY(below->isVisible() && top->isVisible());
        QCOMPARE(pageMotionTestOpacity(below), 1.0);
        QCOMPARE(below->geometry(), navigator->rect());
        QVERIFY(qAbs(pageMotionTestOpacity(top) - opacity) < 0.01);
        QCOMPARE(top->y(), 0);
        QCOMPARE(top->x() > 0 ? 1 : top->x() < 0 ? -1 : 0, xSign);
        navigator->finishTransition();
        QCOMPARE(top->geometry(), navigator->rect());
        QVERIFY(below->isHidden());

        router.pop();
        QCOMPARE(pageMotionTestSeek(navigator, 1.0 - at), reverseMs); // the same point of the motion, backwards
        QVERIFY(qAbs(pageMotionTestOpacity(top) - opacity) < 0.01);
        QVERIFY(below->isVisible());
        navigator->finishTransition();
        QCOMPARE(view.currentPage(), below);
    }

    // The theme gives the overlays the design system's modal looks.
    void themeInstallsTheOverlayStyle()
    {
        ToolkitStyle::setOverlay(OverlayStyle { QColor(1, 2, 3), 1, 1, 1 });
        ActiveTheme::instance().install();
        const OverlayStyle& style = ToolkitStyle::overlay();
        QCOMPARE(style.barrierColor, QColor(0, 0, 0, 138));
        QCOMPARE(style.dialogMargin, 24);
        QCOMPARE(style.sheetMaxWidth, 640);
        QCOMPARE(style.popupGap, 4);
    }
};

QUENBY_TEST(ThemePageMotionTest)

#include "page_motion_test.moc"
