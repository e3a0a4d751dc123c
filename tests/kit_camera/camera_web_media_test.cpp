#include "camera_test_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "state/app_lifecycle.h"
#include "theme/ui/elegant/media/camera_feed_view.h"
#include "theme/ui/elegant/media/live_camera_tile.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/embedded_web_media.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Whether a library whose file name contains `name` is mapped into this process.
bool cameraTestMapped(const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

} // namespace

// The tile's web view and media player: they come from a library loaded on first use, show embed pages
// and other stream formats, and fail like any other feed.
class CameraWebMediaTest : public QObject {
    Q_OBJECT
    // The first page or clip starts the engine's processes or the media pipeline: seconds on a slow machine.
    static constexpr int kLoadMs = 60000;

private slots:
    void initTestCase() { QVERIFY(camera_.start()); }
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        lifecycle_ = std::make_unique<AppLifecycle>();
        lifecycle_->report(AppLifecycleState::resumed);
    }

    // Nothing of the web engine or the media framework is in the process until a tile needs them; a
    // picture stream does not need them.
    void theLibraryIsLoadedOnFirstUse()
    {
        if (EmbeddedWebMedia::isLoaded())
            QSKIP("an earlier test of this process has loaded the library");
        QVERIFY(!cameraTestMapped("libQt6WebEngineCore"));
        QVERIFY(!cameraTestMapped("libQt6Multimedia"));
        QVERIFY(!cameraTestMapped("libquenby_webmedia"));
        auto picture = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/still.png"));
        QTRY_VERIFY(!picture->isLoading());
        QVERIFY(picture->feedView());
        QVERIFY(!EmbeddedWebMedia::isLoaded());
        QVERIFY(!cameraTestMapped("libQt6WebEngineCore"));

        auto page = makeTile(camera_.url("/cam/embed"), QString());
        QVERIFY(EmbeddedWebMedia::isLoaded());
        QVERIFY(cameraTestMapped("libquenby_webmedia"));
        QVERIFY(cameraTestMapped("libQt6WebEngineCore"));
        QVERIFY(cameraTestMapped("libQt6Multimedia"));
    }

    void feedKinds_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<int>("kind");
        QTest::newRow("none: the embed page") << "" << int(LiveCameraTile::FeedKind::page);
        QTest::newRow("picture") << "http://cam/snapshot.jpg" << int(LiveCameraTile::FeedKind::picture);
        QTest::newRow("picture stream") << "http://cam/video.mjpg?fps=5" << int(LiveCameraTile::FeedKind::picture);
        QTest::newRow("address without a suffix") << "http://cam/live" << int(LiveCameraTile::FeedKind::picture);
        QTest::newRow("rtsp") << "rtsp://cam:554/stream1" << int(LiveCameraTile::FeedKind::media);
        QTest::newRow("rtmp, upper case") << "RTMP://cam/live/1" << int(LiveCameraTile::FeedKind::media);
        QTest::newRow("hls playlist with a query") << "https://cam/live/index.m3u8?token=a" << int(LiveCameraTile::FeedKind::media);
        QTest::newRow("mp4 file") << "https://cam/clips/Door.MP4" << int(LiveCameraTile::FeedKind::media);
        QTest::newRow("dash manifest") << "https://cam/manifest.mpd" << int(LiveCameraTile::FeedKind::media);
        QTest::newRow("suffix on a folder, not the file") << "http://cam/x.mp4/still" << int(LiveCameraTile::FeedKind::picture);
        QTest::newRow("suffix only in the query") << "http://cam/still?as=.mp4" << int(LiveCameraTile::FeedKind::picture);
    }
    void feedKinds()
    {
        QFETCH(QString, stream);
        QFETCH(int, kind);
        QCOMPARE(int(LiveCameraTile::feedKindOf(stream)), kind);
    }

    // The embed page is rendered: the injected rules hide the page's own header.
    void embedPageIsRenderedWithoutItsChrome()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), QString());
        QVERIFY(tile->webView());
        QTRY_VERIFY_WITH_TIMEOUT(!tile->isLoading(), kLoadMs);
        QVERIFY(!tile->isFailed());
        QVariant display;
        tile->webView()->runJavaScript(QStringLiteral("getComputedStyle(document.querySelector('header')).display"),
                                       [&display](const QVariant& result) { display = result; });
        QTRY_VERIFY_WITH_TIMEOUT(display.isValid(), kLoadMs);
        QCOMPARE(display.toString(), QStringLiteral("none"));
    }

    // A clip made in the test, served over HTTP, plays in the tile: it settles on the first picture and
    // draws the clip's colour.
    void otherStreamFormatsPlayInTheMediaPlayer()
    {
        auto tile = makeTile(camera_.url("/cam/embed"), camera_.url("/cam/clip.avi"));
        QCOMPARE(tile->feedKind(), LiveCameraTile::FeedKind::media);
        QVERIFY(tile->mediaView());
        QTRY_VERIFY_WITH_TIMEOUT(!tile->isLoading(), kLoadMs);
        QVERIFY2(!tile->isFailed(), "the clip did not play");
        QVERIFY(camera_.service.lastRequest("GET", "/cam/clip.avi"));
        QVERIFY(tile->mediaView()->frameCount() >= 1);
        const QColor shown = tile->mediaView()->currentFrame().pixelColor(80, 45);
        QVERIFY2(qAbs(shown.red() - 40) < 24 && qAbs(shown.green() - 160) < 24 && qAbs(shown.blue() - 60) < 24,
                 qPrintable(shown.name()));

        // A reload plays it again from the start.
        QSignalSpy again(tile->mediaView(), &EmbeddedMediaView::loadStopped);
        tile->mediaView()->reload();
        QVERIFY(again.wait(kLoadMs));
    }

    // An embed page with an error status, a missing clip and a clip that is not one fail the tile.
    void brokenFeedsFail_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("stream");
        QTest::newRow("embed page with an error status") << "/cam/missing" << "";
        QTest::newRow("clip not found") << "/cam/embed" << "/cam/missing.mp4";
        QTest::newRow("clip that is text") << "/cam/embed" << "/cam/text.webm";
    }
    void brokenFeedsFail()
    {
        QFETCH(QString, url);
        QFETCH(QString, stream);
        camera_.service.route("GET", "/cam/text.webm", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "not a clip", "text/plain");
        });
        auto tile = makeTile(camera_.url(url), stream.isEmpty() ? QString() : camera_.url(stream));
        QTRY_VERIFY_WITH_TIMEOUT(tile->isFailed(), kLoadMs);
        QVERIFY(!tile->isLoading());
        QVERIFY(!tile->feed());
    }

private:
    std::unique_ptr<LiveCameraTile> makeTile(const QString& url, const QString& stream)
    {
        LiveCameraTileParams params;
        params.url = url;
        params.streamUrl = stream;
        params.label = QStringLiteral("Yard");
        params.clock = clock_.get();
        params.lifecycle = lifecycle_.get();
        auto tile = std::make_unique<LiveCameraTile>(params);
        tile->resize(480, 270);
        return tile;
    }

    CameraTestService camera_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<AppLifecycle> lifecycle_;
};

QUENBY_TEST(CameraWebMediaTest)

#include "camera_web_media_test.moc"
