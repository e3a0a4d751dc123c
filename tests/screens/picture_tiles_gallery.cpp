// With QUENBY_SHOTS_DIR set, saves the picture tiles (plain, selected, checkered, badged, faded, missing,
// blank tiles) and the image library picker (its pictures, an empty library with uploads, a failed load)
// in both themes.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/media/api_image_fetch.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/image_loader.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/documents/picture_library.h"
#include "widgets/documents/picture_tile.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QTest>

namespace {

QByteArray pictureGalleryPng(int seed, bool transparent = false)
{
    QImage image(160, 120, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((40 + seed * 37 + x) % 256, (90 + seed * 23 + y) % 256, (150 + seed * 51) % 256,
                                             transparent && (x / 20 + y / 20) % 2 ? 0 : 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

class PictureTilesGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ApiImageFetch::install();
    }
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        StandInService& service_ = fx_->service;
        service_.route("GET", "/pic/:name", [](const StandInRequest& request, StandInReply& reply) {
            const QString name = request.param("name");
            reply.send(200, pictureGalleryPng(name.at(0).unicode() % 7, name.startsWith('t')), "image/png");
        });
        service_.route("POST", "/documents/find", [this, &service_](const StandInRequest&, StandInReply& reply) {
            if (mode_ == QLatin1String("failed")) {
                reply.sendError(500, QStringLiteral("down"));
                return;
            }
            QJsonArray items;
            if (mode_ == QLatin1String("pictures"))
                for (int i = 1; i <= 9; ++i)
                    items.append(QJsonObject { { "id", QStringLiteral("p%1").arg(i) }, { "fileName", QStringLiteral("photo-%1.%2").arg(i).arg(i % 2 ? "jpg" : "png") },
                                               { "line", QStringLiteral("Shop front %1").arg(i) },
                                               { "thumbnailUrl", service_.url(QStringLiteral("/pic/%1.png").arg(QChar('a' + i))).toString() } });
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonObject { { "items", items }, { "total", int(items.size()) } } } });
        });
    }
    void cleanup() { fx_.reset(); }
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void tiles_data() { testing_kit::addThemeRows(); }
    void tiles()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        StandInService& service_ = fx_->service;
        const auto pic = [&service_](const char* name) { return service_.url(QStringLiteral("/pic/") + QLatin1String(name)).toString(); };
        PictureGalleryPage page;
        auto* row = new QHBoxLayout(&page);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(12);
        row->addWidget(new PictureTile({ .label = "Plain", .onTap = [] {}, .thumbnailUrl = pic("a.png"), .size = 88 }));
        row->addWidget(new PictureTile({ .label = "Selected", .onTap = [] {}, .thumbnailUrl = pic("b.png"), .selected = true, .size = 88 }));
        row->addWidget(new PictureTile({ .label = "Frame", .onTap = [] {}, .thumbnailUrl = pic("t.png"), .checkered = true, .size = 88 }));
        row->addWidget(new PictureTile({ .label = "Badged", .onTap = [] {}, .thumbnailUrl = pic("c.png"), .badge = QStringLiteral("PNG"), .size = 88 }));
        row->addWidget(new PictureTile({ .label = "Faded", .onTap = [] {}, .thumbnailUrl = pic("d.png"), .enabled = false, .size = 88 }));
        row->addWidget(new PictureTile({ .label = "Missing", .thumbnailUrl = service_.url("/missing.png").toString(), .size = 88 }));
        row->addWidget(new BlankPictureTile({ .label = "Upload", .onTap = [] {}, .icon = QChar(0xE19E), .size = 88 }));
        row->addWidget(new BlankPictureTile({ .label = "See all", .onTap = [] {}, .headline = QStringLiteral("+12"), .selected = true, .size = 88 }));
        row->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(900, 140)));
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, QStringLiteral("picture_tiles") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }

    void picker_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dark");
        for (const char* mode : { "pictures", "empty", "failed" }) {
            QTest::newRow(QByteArray(mode).append("_light").constData()) << QString::fromLatin1(mode) << false;
            QTest::newRow(QByteArray(mode).append("_dark").constData()) << QString::fromLatin1(mode) << true;
        }
    }
    void picker()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dark);
        mode_ = mode;
        StandInService& service_ = fx_->service;
        ActiveTheme::instance().setDark(dark, false);
        PictureGalleryPage page;
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 760)));
        ImageLibraryPickerOptions options;
        options.title = QStringLiteral("Your pictures");
        options.allowUpload = mode != QLatin1String("failed");
        options.showFormatBadge = true;
        options.selectedId = QStringLiteral("p2");
        if (mode == QLatin1String("pictures"))
            options.best = { LibraryPictureRef { QStringLiteral("p5"), service_.url("/pic/f.png").toString(), QStringLiteral("Evening window"), true },
                             LibraryPictureRef { QStringLiteral("p2"), service_.url("/pic/c.png").toString(), std::nullopt, true } };
        auto picking = picture_library::showImageLibraryPicker(&page, options);
        QTRY_VERIFY(page.window()->findChildren<QWidget*>(QStringLiteral("imageLibraryShimmer")).isEmpty());
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        testing_kit::settleAnimations();
        testing_kit::drainEvents();
        testing_kit::saveShot(&page, QStringLiteral("image_library_picker_") + mode + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        while (OverlayHost::of(&page)->dismissTop()) { }
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QString mode_;
};

QUENBY_TEST(PictureTilesGallery)

#include "picture_tiles_gallery.moc"
