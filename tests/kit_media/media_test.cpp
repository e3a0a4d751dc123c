#include "services/media/api_image_fetch.h"
#include "media_test_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "platform/url_launcher.h"
#include "toolkit/image_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/media/media_carousel.h"
#include "theme/ui/elegant/media/media_tile.h"
#include "theme/ui/elegant/media/media_viewer.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "toolkit/widgets/overlay_host.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

QStringList mediaToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

MediaAsset mediaPicture(const QString& url) { return MediaAsset { MediaAssetType::image, url, std::nullopt, std::nullopt }; }
MediaAsset mediaVideo(const QString& url, std::optional<QString> thumb = std::nullopt)
{
    return MediaAsset { MediaAssetType::video, url, thumb, std::nullopt };
}

} // namespace

class MediaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        mediaTestRoutes(fx_->service);
        ImageLoader::instance().clear();
        ToastQueue::instance().reset();
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
        saved_.clear();
        MediaPlatform::setGallerySaver([this](const QByteArray& bytes, const QString& name) {
            saved_ << name;
            return bytes.isEmpty() ? MediaGallerySaveResult::failed : galleryAnswer_;
        });
        shared_.clear();
        MediaPlatform::setSharer([this](const QByteArray&, const QString& name, const QString& mime) {
            shared_ << name + QLatin1Char('|') + mime;
            return shareAnswer_;
        });
        galleryAnswer_ = MediaGallerySaveResult::saved;
        shareAnswer_ = true;
    }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        MediaPlatform::setGallerySaver({});
        MediaPlatform::setSharer({});
        ToastQueue::instance().reset();
        fx_.reset();
    }

    void assetsReadAndWriteTheirJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("video with all keys") << R"({"type":"video","url":"https://x.test/v.mp4","thumbnailUrl":"https://x.test/t.jpg","aspectRatio":1.5})"
                                             << R"({"type":"video","url":"https://x.test/v.mp4","thumbnailUrl":"https://x.test/t.jpg","aspectRatio":1.5})";
        QTest::newRow("any other type is a picture") << R"({"type":"gif","url":"https://x.test/a.gif"})"
                                                     << R"({"type":"image","url":"https://x.test/a.gif"})";
        QTest::newRow("no url gives nothing") << R"({"type":"image","url":""})" << QString();
        QTest::newRow("url of the wrong kind") << R"({"url":3})" << QString();
    }
    void assetsReadAndWriteTheirJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto asset = MediaAsset::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        if (written.isEmpty()) {
            QVERIFY(!asset);
            return;
        }
        QVERIFY(asset);
        QCOMPARE(QString::fromUtf8(asset->toJson().toJson()), written);
    }

    void fileNamesAndMimeTypes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::newRow("query is not the path") << "https://x.test/a/photo.PNG?sig=1.gif" << "photo.PNG" << "image/png";
        QTest::newRow("trailing slash") << "https://x.test/shots/cat.webp/" << "cat.webp" << "image/webp";
        QTest::newRow("no path") << "https://x.test" << "image.jpg" << "image/jpeg";
        QTest::newRow("no dot") << "https://x.test/raw/heic" << "heic" << "image/heic";
        QTest::newRow("gif") << "https://x.test/a.GIF" << "a.GIF" << "image/gif";
        QTest::newRow("not an address") << "http://[::1" << "image.jpg" << "image/jpeg";
    }
    void fileNamesAndMimeTypes()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QCOMPARE(MediaViewer::filenameFor(url), name);
        QCOMPARE(MediaViewer::mimeTypeFor(MediaViewer::filenameFor(url)), mime);
    }

    void tilesShowTheStillOrThePlaceholder()
    {
        MediaTile still(mediaVideo(url("/img/v1.png"), QString()), QSize(48, 48), {});
        QCOMPARE(MediaTile::semanticLabel(still.asset()), QStringLiteral("Video preview, tap to play"));
        QCOMPARE(still.picture()->url(), url("/img/v1.png")); // empty thumbnail: the url is the still
        QVERIFY(still.showsPlaceholder());
        QTRY_VERIFY(!still.showsPlaceholder());
        MediaTile broken(mediaVideo(url("/missing/v.mp4"), QString()), QSize(48, 48), {});
        QTRY_COMPARE(broken.picture()->state(), NetworkPictureState::failed);
        QVERIFY(broken.showsPlaceholder());
        MediaTile empty(mediaPicture(QString()), QSize(96, 86), {});
        QVERIFY(!empty.picture());
        QVERIFY(empty.showsPlaceholder());
        QCOMPARE(MediaTile::semanticLabel(empty.asset()), QStringLiteral("Media preview"));
    }

    void theCarouselOpensVideosOutsideAndPicturesInTheViewer()
    {
        MediaCarousel none({});
        QCOMPARE(none.sizeHint(), QSize(0, 0));

        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* carousel = new MediaCarousel({ mediaVideo(QStringLiteral("https://videos.test/clip.mp4")), mediaPicture(url("/img/p1.png")),
            mediaVideo(QStringLiteral("not an address")) });
        column->addWidget(carousel);
        column->addStretch();
        QVERIFY(testing_kit::showAt(&window, QSize(400, 300)));
        QCOMPARE(carousel->height(), 48);
        QCOMPARE(carousel->tiles().at(1)->x() - carousel->tiles().at(0)->x(), 56);
        OverlayHost* host = OverlayHost::of(&window);
        testing_kit::click(carousel->tiles().at(0));
        QCOMPARE(opened_, QList<QUrl>({ QUrl(QStringLiteral("https://videos.test/clip.mp4")) }));
        QCOMPARE(host->overlayCount(), 0);
        testing_kit::click(carousel->tiles().at(2));
        QCOMPARE(opened_.size(), 1);
        testing_kit::click(carousel->tiles().at(1));
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* viewer = host->topContent()->findChild<MediaViewer*>();
        QVERIFY(viewer);
        QCOMPARE(viewer->currentIndex(), 1);
        QCOMPARE(viewer->assets().size(), 3);
        testing_kit::click(viewer->closeButton());
        QTRY_COMPARE(host->overlayCount(), 0);
    }

    void theViewerPagesOntoVideosAndClampsItsStart()
    {
        MediaViewer beyond({ mediaPicture(url("/img/a.png")), mediaVideo(url("/img/b.png")) }, 7);
        QCOMPARE(beyond.currentIndex(), 1);
        MediaViewer before({ mediaPicture(url("/img/a.png")), mediaVideo(url("/img/b.png")) }, -3);
        QCOMPARE(before.currentIndex(), 0);
        QVERIFY(testing_kit::showAt(&before, QSize(600, 400)));
        QCOMPARE(before.titleText(), QStringLiteral("1 / 2"));
        QVERIFY(before.showsActions());
        QVERIFY(before.shareButton()->isVisibleTo(&before));
        QCOMPARE(before.currentPage()->objectName(), QStringLiteral("image:0:") + url("/img/a.png"));
        QTest::keyClick(&before, Qt::Key_Right);
        QCOMPARE(before.currentIndex(), 1);
        QCOMPARE(before.titleText(), QStringLiteral("2 / 2"));
        QVERIFY(!before.showsActions());
        QVERIFY(!before.shareButton()->isVisibleTo(&before));
        QCOMPARE(before.currentPage()->objectName(), QStringLiteral("video:1:") + url("/img/b.png"));
        auto* open = before.currentPage()->findChild<QWidget*>(QStringLiteral("mediaOpenVideo"));
        QVERIFY(open);
        testing_kit::click(open);
        QCOMPARE(opened_, QList<QUrl>({ QUrl(url("/img/b.png")) }));
    }

    void savingDisablesTheActionsAndEndsInOneToast_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved") << "/img/slow-s.png" << int(MediaGallerySaveResult::saved) << "Saved to your photos";
        QTest::newRow("access denied") << "/img/slow-d.png" << int(MediaGallerySaveResult::accessDenied) << "Allow photo access to save";
        QTest::newRow("gallery error") << "/img/slow-e.png" << int(MediaGallerySaveResult::failed) << "Couldn't save this image";
        QTest::newRow("download fails") << "/missing/s.png" << int(MediaGallerySaveResult::saved) << "Couldn't save this image";
    }
    void savingDisablesTheActionsAndEndsInOneToast()
    {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QFETCH(QString, toast);
        galleryAnswer_ = MediaGallerySaveResult(answer);
        MediaViewer viewer({ mediaPicture(url(path)), mediaPicture(url("/img/other.png")) }, 0);
        QVERIFY(testing_kit::showAt(&viewer, QSize(600, 400)));
        QSignalSpy changes(&viewer, &MediaViewer::actionChanged);
        viewer.saveCurrent();
        QCOMPARE(viewer.runningAction(), MediaAction::save);
        QVERIFY(!viewer.shareButton()->isEnabledButton());
        QVERIFY(!viewer.saveButton()->isVisibleTo(&viewer)); // its spinner stands in
        viewer.shareCurrent();                                // ignored while saving
        QTest::keyClick(&viewer, Qt::Key_Right);              // paging does not stop it
        QTRY_COMPARE(viewer.runningAction(), MediaAction::none);
        QCOMPARE(mediaToastTitles(), QStringList { toast });
        QVERIFY(shared_.isEmpty());
        if (!path.startsWith(QLatin1String("/missing")))
            QCOMPARE(saved_, QStringList { path.section(QLatin1Char('/'), -1) }); // the item current at the start
        QVERIFY(viewer.shareButton()->isEnabledButton());
        QCOMPARE(changes.size(), 2);
    }

    void sharingHandsOverTheFileWithItsType()
    {
        MediaViewer viewer({ mediaPicture(url("/img/photo.PNG") + QStringLiteral("?v=2")) }, 0);
        QVERIFY(testing_kit::showAt(&viewer, QSize(600, 400)));
        viewer.shareCurrent();
        QCOMPARE(viewer.runningAction(), MediaAction::share);
        QTRY_COMPARE(viewer.runningAction(), MediaAction::none);
        QCOMPARE(shared_, QStringList { QStringLiteral("photo.PNG|image/png") });
        QVERIFY(mediaToastTitles().isEmpty());
        shareAnswer_ = false;
        viewer.shareCurrent();
        QTRY_COMPARE(viewer.runningAction(), MediaAction::none);
        QCOMPARE(mediaToastTitles(), QStringList { QStringLiteral("Couldn't share this image") });
    }

    void aClosedViewerShowsNoToast()
    {
        auto* viewer = new MediaViewer({ mediaPicture(url("/img/slow-c.png")) }, 0);
        QVERIFY(testing_kit::showAt(viewer, QSize(400, 300)));
        viewer->saveCurrent();
        viewer->hide();
        QTRY_COMPARE(saved_.size(), 1);
        QTRY_COMPARE(viewer->runningAction(), MediaAction::none);
        QVERIFY(mediaToastTitles().isEmpty());
        delete viewer;
    }

private:
    QString url(const QString& path) const { return fx_->service.url(path).toString(); }

    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QUrl> opened_;
    QStringList saved_;
    QStringList shared_;
    MediaGallerySaveResult galleryAnswer_ = MediaGallerySaveResult::saved;
    bool shareAnswer_ = true;
};

QUENBY_TEST(MediaTest)

#include "media_test.moc"
