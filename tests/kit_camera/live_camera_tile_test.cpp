#include "camera_test_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/toast.h"
#include "theme/ui/elegant/media/camera_feed_view.h"
#include "theme/ui/elegant/buttons/control_button.h"
#include "theme/ui/elegant/media/live_camera_tile.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "state/app_lifecycle.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/embedded_web_media.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class LiveCameraTileTest : public QObject {
    Q_OBJECT
    // The first page of the web view starts the engine's processes: seconds on a slow machine.
    static constexpr int kWebLoadMs = 60000;

private slots:
    void initTestCase() { QVERIFY(camera_.start()); }
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        lifecycle_ = std::make_unique<AppLifecycle>();
        lifecycle_->report(AppLifecycleState::resumed);
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_.append(url);
            return true;
        });
    }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        for (const QPointer<StandInStream>& stream : std::as_const(camera_.streams)) {
            if (stream)
                stream->abort();
        }
        camera_.streams.clear();
        ToastQueue::instance().reset();
    }

    // The stream is shown through the one-picture document: its address reaches the camera unchanged,
    // the tile settles as loaded on the first picture and keeps drawing the pictures that follow.
    void streamShowsPicturesAsTheyArrive()
    {
        const QString stream = camera_.url("/cam/stream.mjpg?channel=2&size=\"hd\"");
        auto tile = makeTile(camera_.url("/cam/embed"), stream);
        QVERIFY(tile->isLoading());
        QVERIFY(tile->isWatchdogRunning());
        QTRY_VERIFY(!tile->isLoading());
        QVERIFY(!tile->isFailed());
        QVERIFY(!tile->isWatchdogRunning());
        const auto request = camera_.service.lastRequest("GET", "/cam/stream.mjpg");
        QVERIFY(request);
        QCOMPARE(request->queryItem("channel"), QStringLiteral("2"));
        QCOMPARE(request->queryItem("size"), QStringLiteral("\"hd\""));
        QCOMPARE(tile->feedView()->frameCount(), 1);
        QVERIFY(tile->feedView()->injectedStyleSheets().isEmpty());

        // A second part without a length is found by the next boundary.
        QVERIFY(!camera_.streams.isEmpty() && camera_.streams.last());
        camera_.streams.last()->write(cameraTestPart(cameraTestPicture(Qt::red), false));
        camera_.streams.last()->write(cameraTestPart(cameraTestPicture(Qt::green)));
        QTRY_VERIFY(tile->feedView()->frameCount() >= 2);
        QTRY_COMPARE(tile->feedView()->currentFrame().pixelColor(5, 5), QColor(Qt::green));
    }

    // An empty stream counts as none: the embed page (a web page, or a picture address as it is) is
    // loaded in the web view and the style rules are injected after every load.
    void embedPageGetsTheStyleRulesAfterEachLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("web page") << "/cam/embed";
        QTest::newRow("picture") << "/cam/still.png";
    }
    void embedPageGetsTheStyleRulesAfterEachLoad()
    {
        QFETCH(QString, path);
        auto tile = makeTile(camera_.url(path), QString());
        QVERIFY(!tile->hasStream());
        QCOMPARE(tile->feedKind(), LiveCameraTile::FeedKind::page);
        QCOMPARE(tile->source(), camera_.url(path));
        QTRY_VERIFY_WITH_TIMEOUT(!tile->isLoading(), kWebLoadMs);
        QVERIFY(!tile->isFailed());
        QVERIFY(tile->webView());
        QVERIFY(!tile->feedView());
        QCOMPARE(tile->webView()->url().path(), path);
        QCOMPARE(tile->webView()->injectedStyleSheets(), QStringList { LiveCameraTile::embedStyleSheet() });

        tile->webView()->reload();
        QTRY_COMPARE_WITH_TIMEOUT(tile->webView()->injectedStyleSheets().size(), 2, kWebLoadMs);
    }

    // Every kind of failure ends on "Feed unreachable" without a feed view; "Reload" starts afresh under a
    // new key and recovers once the camera answers.
    void failuresShowTheReloadCard_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::newRow("error status") << "/cam/missing";
        QTest::newRow("connection dropped") << "/cam/drop";
        QTest::newRow("not a picture") << "/cam/text";
        QTest::newRow("not a web address") << "file:///etc/hostname";
    }
    void failuresShowTheReloadCard()
    {
        QFETCH(QString, stream);
        const QString address = stream.startsWith('/') ? camera_.url(stream) : stream;
        auto tile = makeTile(camera_.url("/cam/embed"), address);
        QTRY_VERIFY(tile->isFailed());
        QVERIFY(!tile->isLoading());
        QVERIFY(!tile->feedView());
        QVERIFY(!tile->isWatchdogRunning());
        auto* reload = tile->findChild<TextActionButton*>(QStringLiteral("liveCameraReload"));
        QVERIFY(reload);
        QVERIFY(reload->isEnabledButton());

        const QString oldKey = tile->feedKey();
        testing_kit::click(reload);
        QVERIFY(tile->isLoading());
        QVERIFY(!tile->isFailed());
        QCOMPARE(tile->reloadCount(), 1);
        QVERIFY(tile->feedKey() != oldKey);
        QVERIFY(tile->feedKey().endsWith(QStringLiteral("-1")));
        QVERIFY(tile->isWatchdogRunning());
        QTRY_VERIFY(tile->isFailed()); // the camera still fails
    }

    // Ten seconds without a finished load fail the tile; a reload restarts the ten seconds.
    void watchdogFailsASilentFeed()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/hold"));
        QVERIFY(camera_.service.waitForRequest("GET", "/cam/hold"));
        clock_->advance(6000);
        tile->reload();
        clock_->advance(6000);
        QVERIFY(tile->isLoading());
        QVERIFY(!tile->isFailed());
        clock_->advance(3999);
        QVERIFY(tile->isLoading());
        const QPointer<CameraFeedView> late = tile->feedView();
        clock_->advance(1);
        QVERIFY(tile->isFailed());
        QVERIFY(!tile->isLoading());
        QVERIFY(!tile->feedView());
        // A load that stops after the watchdog fired does not bring the tile back.
        if (late)
            emit late->loadStopped();
        QVERIFY(tile->isFailed());
        QTRY_VERIFY(!late);
    }

    void watchdogEndsWithTheTile()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/hold"));
        QCOMPARE(clock_->pendingTimerCount(), 1);
        tile.reset();
        QCOMPARE(clock_->pendingTimerCount(), 0);
    }

    void stylesAndDocuments()
    {
        const QString document = LiveCameraTile::directStreamDocument(QStringLiteral("http://cam/x?a=1&b=\"2\"<3>"));
        QVERIFY(document.contains(QStringLiteral("src=\"http://cam/x?a=1&amp;b=&quot;2&quot;&lt;3&gt;\"")));
        QVERIFY(document.contains(QStringLiteral("alt=\"\"")));
        QVERIFY(document.contains(QStringLiteral("object-fit: cover")));
        QCOMPARE(CameraFeedView::pictureOfDocument(document, QUrl()), QUrl(QStringLiteral("http://cam/x?a=1&b=\"2\"<3>")));
        QCOMPARE(LiveCameraTile::escapeAttribute(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));

        QCOMPARE(LiveCameraTile::originOf(QStringLiteral("https://cam.example:8443/live/a.mjpg?t=1")),
                 QStringLiteral("https://cam.example:8443/"));
        QCOMPARE(LiveCameraTile::originOf(QStringLiteral("http://user@cam/x")), QStringLiteral("http://user@cam/"));
        QCOMPARE(LiveCameraTile::originOf(QStringLiteral("live/a.mjpg")), QStringLiteral("live/a.mjpg"));

        const QString css = LiveCameraTile::embedStyleSheet();
        for (const char* needle : { "[data-testid=\"stHeader\"]", "#MainMenu", ".block-container", "max-width: 100% !important",
                                    "[data-testid=\"stVerticalBlockBorderWrapper\"]", "gap: 0 !important" })
            QVERIFY2(css.contains(QLatin1String(needle)), needle);
        QVERIFY(!css.contains(QLatin1String("img")));
        QVERIFY(!css.contains(QRegularExpression(QStringLiteral(":\\s*[^;{}!]+;"))));
    }

    void controlBarButtons_data()
    {
        QTest::addColumn<bool>("withWide");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("withFullScreen");
        QTest::addColumn<QStringList>("tooltips");
        QTest::newRow("plain") << false << false << false
                               << QStringList { "Reload feed", "Open in browser", "Copy embed URL" };
        QTest::newRow("all") << true << false << true
                             << QStringList { "Reload feed", "Wide view", "Full screen", "Open in browser", "Copy embed URL" };
        QTest::newRow("wide") << true << true << false
                              << QStringList { "Reload feed", "Collapse", "Open in browser", "Copy embed URL" };
    }
    void controlBarButtons()
    {
        QFETCH(bool, withWide);
        QFETCH(bool, wide);
        QFETCH(bool, withFullScreen);
        QFETCH(QStringList, tooltips);
        int wideCalls = 0;
        int fullCalls = 0;
        LiveCameraTileParams params = baseParams(camera_.url("/cam/embed"), camera_.url("/cam/hold"));
        params.wide = wide;
        if (withWide)
            params.onToggleWide = [&] { ++wideCalls; };
        if (withFullScreen)
            params.onFullScreen = [&] { ++fullCalls; };
        LiveCameraTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(480, 270)));
        QStringList shown;
        const QList<ControlButton*> buttons = tile.controlBar()->findChildren<ControlButton*>();
        for (ControlButton* button : buttons)
            shown.append(button->params().tooltip);
        QCOMPARE(shown, tooltips);
        for (ControlButton* button : buttons) {
            if (button->params().tooltip == "Wide view" || button->params().tooltip == "Collapse"
                || button->params().tooltip == "Full screen")
                testing_kit::click(button);
        }
        QCOMPARE(wideCalls, withWide ? 1 : 0);
        QCOMPARE(fullCalls, withFullScreen ? 1 : 0);
        // The bar sits along the bottom edge across the full width.
        QCOMPARE(tile.controlBar()->geometry().bottom(), tile.height() - 1);
        QCOMPARE(tile.controlBar()->width(), tile.width());

        LiveCameraTileParams bare = params;
        bare.showChrome = false;
        LiveCameraTile noChrome(bare);
        QVERIFY(!noChrome.controlBar());
    }

    // With auto-hide the bar shows while loading, failed or hovered, and ignores the pointer while hidden.
    void autoHideFollowsHoverAndState()
    {
        LiveCameraTileParams params = baseParams(camera_.url("/cam/still.png"), QString());
        params.autoHideChrome = true;
        LiveCameraTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(480, 270)));
        QVERIFY(tile.isChromeVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!tile.isLoading(), kWebLoadMs);
        QEvent away(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &away);
        QVERIFY(!tile.isChromeVisible());
        QTRY_VERIFY(tile.controlBar()->isHidden());
        QVERIFY(tile.controlBar()->testAttribute(Qt::WA_TransparentForMouseEvents));

        QSignalSpy rebuilt(&tile, &LiveCameraTile::stateChanged);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(&tile, &enter);
        QCoreApplication::sendEvent(&tile, &enter);
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(tile.isHovered());
        QVERIFY(tile.isChromeVisible());
        QVERIFY(tile.controlBar()->isVisible());
        QVERIFY(!tile.controlBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &leave);
        QVERIFY(!tile.isChromeVisible());
    }

    void copyAndOpen()
    {
        const QString embed = camera_.url("/cam/embed?camera=front");
        auto tile = makeTile(embed, QString());
        tile->copyUrl();
        QCOMPARE(QGuiApplication::clipboard()->text(), embed);
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("Camera embed URL copied"));
        QCOMPARE(ToastQueue::instance().items().first()->variant, ToastVariant::success);

        tile->openExternal();
        QCOMPARE(opened_, QList<QUrl> { QUrl(embed) });

        auto broken = makeTile(QStringLiteral("http://bad host/%zz"), camera_.url("/cam/hold"));
        broken->openExternal();
        QCOMPARE(opened_.size(), 1);
    }

    // Coming back to the foreground reloads; reports that do not change the state do not.
    void resumingReloads()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/hold"));
        lifecycle_->report(AppLifecycleState::resumed);
        QCOMPARE(tile->reloadCount(), 0);
        lifecycle_->report(AppLifecycleState::inactive);
        lifecycle_->report(AppLifecycleState::hidden);
        QCOMPARE(tile->reloadCount(), 0);
        lifecycle_->report(AppLifecycleState::resumed);
        QCOMPARE(tile->reloadCount(), 1);
        QVERIFY(tile->isLoading());
    }

    void keepsItsProportion()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/hold"));
        QVERIFY(tile->hasHeightForWidth());
        QCOMPARE(tile->heightForWidth(640), 360);
        QCOMPARE(tile->heightForWidth(1600), 900);
    }

private:
    LiveCameraTileParams baseParams(const QString& url, const QString& stream)
    {
        LiveCameraTileParams params;
        params.url = url;
        params.streamUrl = stream;
        params.label = QStringLiteral("Front door");
        params.clock = clock_.get();
        params.lifecycle = lifecycle_.get();
        return params;
    }
    std::unique_ptr<LiveCameraTile> makeTile(const QString& url, const QString& stream)
    {
        auto tile = std::make_unique<LiveCameraTile>(baseParams(url, stream));
        tile->resize(480, 270);
        return tile;
    }

    CameraTestService camera_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    QList<QUrl> opened_;
};

QUENBY_TEST(LiveCameraTileTest)

#include "live_camera_tile_test.moc"
