// Picture tiles against the stand-in: where a thumbnail's picture comes from when its address is missing
// or stops working (one fresh address from the library per address and document id, then the
// placeholder), and the tiles as controls (inert without a tap, faded when disabled, square in a layout).
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/media/api_image_fetch.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "toolkit/image_loader.h"
#include "widgets/documents/picture_thumb.h"
#include "widgets/documents/picture_tile.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QTest>

namespace {

QByteArray pictureTileTestPng(const QColor& colour)
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// "/pictures/good.png" serves a picture, "/pictures/gone.png" fails; GET /documents/<id> answers the
// documents of `links` (id to its address; an empty address is a document without one), any other id 404.
void pictureTileTestServe(StandInService& service, QHash<QString, QString> links)
{
    const QByteArray png = pictureTileTestPng(QColor(30, 140, 90));
    service.route("GET", "/pictures/good.png", [png](const StandInRequest&, StandInReply& reply) { reply.send(200, png, "image/png"); });
    service.route("GET", "/pictures/gone.png", [](const StandInRequest&, StandInReply& reply) { reply.sendError(403, "expired"); });
    service.route("GET", "/documents/:id", [links](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        if (!links.contains(id)) {
            reply.sendError(404, "no such document");
            return;
        }
        QJsonObject document { { "id", id }, { "fileName", id + ".png" }, { "createdAt", "2025-01-01T10:00:00Z" } };
        // "thumb-..." documents have the address as their thumbnail and a file address that fails.
        if (!links.value(id).isEmpty() && id.startsWith("thumb-")) {
            document.insert("thumbnailUrl", links.value(id));
            document.insert("url", links.value(id).replace("good.png", "gone.png"));
        } else if (!links.value(id).isEmpty()) {
            document.insert("url", links.value(id));
        }
        reply.sendJson(QJsonObject { { "status", "success" }, { "data", document } });
    });
}

int pictureTileTestLookups(const StandInService& service, const QString& id)
{
    return int(service.requestsTo("GET", "/documents/" + id).size());
}

} // namespace

class PictureTileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void init()
    {
        ImageLoader::instance().clear();
        ElegantTilePictures::clearCache();
    }

    void aMissingAddressIsLookedUpOnce_data()
    {
        QTest::addColumn<QString>("documentId");
        QTest::addColumn<bool>("shows");
        QTest::newRow("the document has a file address") << "doc-good" << true;
        QTest::newRow("the document has a thumbnail") << "thumb-1" << true;
        QTest::newRow("the document has no address") << "doc-bare" << false;
        QTest::newRow("the document is unknown") << "doc-unknown" << false;
    }
    void aMissingAddressIsLookedUpOnce()
    {
        QFETCH(QString, documentId);
        QFETCH(bool, shows);
        ApiSessionFixture fx;
        const QString good = fx.service.url("/pictures/good.png").toString();
        pictureTileTestServe(fx.service, { { "doc-good", good }, { "thumb-1", good }, { "doc-bare", QString() } });
        PictureThumbSource source(std::nullopt, documentId);
        QVERIFY(source.refetched());
        QVERIFY(!source.failed());
        if (shows) {
            QTRY_VERIFY(!source.picture().isNull());
            QCOMPARE(source.url(), std::optional<QString>(fx.service.url("/pictures/good.png").toString()));
        } else {
            QTRY_VERIFY(source.failed());
            QVERIFY(source.picture().isNull());
        }
        testing_kit::drainEvents();
        QCOMPARE(pictureTileTestLookups(fx.service, documentId), 1);
    }

    void anExpiredAddressGetsOneFreshOneThenThePlaceholder()
    {
        ApiSessionFixture fx;
        const QString gone = fx.service.url("/pictures/gone.png").toString();
        const QString good = fx.service.url("/pictures/good.png").toString();
        // The library gives a fresh address that works.
        pictureTileTestServe(fx.service, { { "doc-1", good }, { "doc-2", gone } });
        PictureThumbSource healed(gone, QStringLiteral("doc-1"));
        QTRY_VERIFY(!healed.picture().isNull());
        QCOMPARE(healed.url(), std::optional<QString>(good));
        QCOMPARE(pictureTileTestLookups(fx.service, "doc-1"), 1);

        // The fresh address fails too: the placeholder, and no second lookup.
        PictureThumbSource expired(gone, QStringLiteral("doc-2"));
        QTRY_VERIFY(expired.failed());
        testing_kit::drainEvents();
        QCOMPARE(pictureTileTestLookups(fx.service, "doc-2"), 1);
        QVERIFY(expired.picture().isNull());

        // Without a document id a failed address ends in the placeholder at once.
        PictureThumbSource lone(gone, std::nullopt);
        QTRY_VERIFY(lone.failed());
        QVERIFY(!lone.refetched());

        // Another address starts over: the failure is forgotten.
        expired.setTarget(good, QStringLiteral("doc-2"));
        QVERIFY(!expired.failed());
        QVERIFY(!expired.refetched());
        QTRY_VERIFY(!expired.picture().isNull());
    }

    void tilesAsControls()
    {
        ApiSessionFixture fx;
        pictureTileTestServe(fx.service, {});
        int taps = 0;
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* inert = new PictureTile({ .label = "Inert", .thumbnailUrl = fx.service.url("/pictures/good.png").toString(), .size = 60 });
        auto* faded = new PictureTile({ .label = "Faded", .onTap = [&taps] { ++taps; }, .enabled = false, .size = 60 });
        auto* filling = new PictureTile({ .label = "Filling", .onTap = [&taps] { ++taps; }, .badge = QStringLiteral("PNG"), .size = std::nullopt });
        auto* upload = new BlankPictureTile({ .label = "Upload", .onTap = [&taps] { ++taps; }, .headline = QStringLiteral("+3") });
        for (QWidget* tile : { static_cast<QWidget*>(inert), static_cast<QWidget*>(faded), static_cast<QWidget*>(filling), static_cast<QWidget*>(upload) })
            row->addWidget(tile);
        QVERIFY(testing_kit::showAt(&host, QSize(400, 200)));
        QCOMPARE(inert->focusPolicy(), Qt::NoFocus);
        testing_kit::click(inert);
        testing_kit::click(faded);
        QCOMPARE(taps, 0);
        testing_kit::click(filling);
        QTest::keyClick(upload, Qt::Key_Space);
        QCOMPARE(taps, 2);
        QCOMPARE(upload->accessibleName(), QStringLiteral("+3 Upload"));
        QCOMPARE(filling->accessibleName(), QStringLiteral("Filling"));
        QVERIFY(filling->hasHeightForWidth());
        QCOMPARE(filling->heightForWidth(150), 150);
        QTRY_VERIFY(inert->hasPicture());
    }
};

QUENBY_TEST(PictureTileTest)
#include "picture_tile_test.moc"
