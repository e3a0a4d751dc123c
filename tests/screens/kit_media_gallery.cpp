#include "services/media/api_image_fetch.h"
#include "media_test_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/image_loader.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "theme/ui/elegant/media/media_carousel.h"
#include "theme/ui/elegant/media/media_tile.h"
#include "theme/ui/elegant/media/media_viewer.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/surfaces/operator_zone_note.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "utils/operator_zone.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

QByteArray mediaGalleryPhoto()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(60 + x / 3, 90 + y / 3, 160, x < 40 ? 90 : 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class MediaGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ApiImageFetch::install();
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        QVERIFY(service_.listen());
        mediaTestRoutes(service_);
        service_.route("GET", "/photo/:name", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, mediaGalleryPhoto(), "image/png");
        });
    }
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        OperatorZone::instance().reset();
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        ActiveTheme::instance().setDark(dark, false);
        OperatorZone::instance().applySession(std::nullopt, false);
        const QString photo = service_.url("/photo/p.png").toString();

        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        column->addWidget(new OperatorZoneNote({ .top = 0, .bottom = 0 }));
        auto* row = new QHBoxLayout;
        row->addWidget(new InlineImage({ .src = photo, .alt = QStringLiteral("Weekly sales chart, with the long tail of small orders on the right") , .maxHeight = 160 }), 1);
        row->addWidget(new InlineImage({ .src = service_.url("/missing/q3.png").toString(), .alt = QStringLiteral("Quarterly revenue"),
                           .failureLabel = QStringLiteral("q3-revenue.png") }), 1);
        row->addWidget(new InlineImage({ .src = QStringLiteral("data:image/png;base64,AAAA"), .alt = QString() }), 1);
        column->addLayout(row);
        column->addWidget(new MediaCarousel({ MediaAsset { MediaAssetType::image, photo, {}, {} },
            MediaAsset { MediaAssetType::video, QStringLiteral("https://v.test/clip.mp4"), service_.url("/photo/t.png").toString(), {} },
            MediaAsset { MediaAssetType::image, service_.url("/missing/x.png").toString(), {}, {} },
            MediaAsset { MediaAssetType::image, QString(), {}, {} } }));
        column->addStretch();
        SignalBackground ground(page);
        QVERIFY(testing_kit::showAt(&ground, QSize(900, 520)));
        QTRY_VERIFY(ground.hasTile());
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        testing_kit::settleAnimations();
        testing_kit::saveShot(&ground, QStringLiteral("media_kit") + suffix);

        InlineImageViewer viewer(photo);
        QVERIFY(testing_kit::showAt(&viewer, QSize(700, 460)));
        QTRY_COMPARE(viewer.picture()->state(), NetworkPictureState::ready);
        testing_kit::saveShot(&viewer, QStringLiteral("inline_image_viewer") + suffix);

        MediaViewer media({ MediaAsset { MediaAssetType::image, photo, {}, {} },
                              MediaAsset { MediaAssetType::video, QStringLiteral("https://v.test/clip.mp4"), service_.url("/photo/t2.png").toString(), {} } },
            0);
        QVERIFY(testing_kit::showAt(&media, QSize(700, 460)));
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        testing_kit::settleAnimations();
        testing_kit::saveShot(&media, QStringLiteral("media_viewer_picture") + suffix);
        media.setCurrentIndex(1);
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        testing_kit::settleAnimations();
        testing_kit::saveShot(&media, QStringLiteral("media_viewer_video") + suffix);
    }

private:
    StandInService service_;
};

QUENBY_TEST(MediaGalleryTest)

#include "kit_media_gallery.moc"
