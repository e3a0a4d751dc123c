#include "services/media/api_image_fetch.h"
#include "media_test_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/image_loader.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/media/pan_zoom_canvas.h"
#include "toolkit/widgets/overlay_host.h"

#include <QTest>
#include <QVBoxLayout>

class InlineImageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApiImageFetch::install(); }
    void init()
    {
        service_ = std::make_unique<StandInService>();
        QVERIFY(service_->listen());
        mediaTestRoutes(*service_);
        ImageLoader::instance().clear();
    }

    void nonWebAddressesShowTheFailureCardAtOnce_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<std::optional<QString>>("failureLabel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("capital scheme") << QStringLiteral("HTTPS://x.test/a.png") << std::optional<QString>() << QStringLiteral("HTTPS://x.test/a.png");
        QTest::newRow("data address") << QStringLiteral("data:image/png;base64,AAAA") << std::optional<QString>(QStringLiteral("chart.png"))
                                      << QStringLiteral("chart.png");
        QTest::newRow("relative") << QStringLiteral("/files/a.png") << std::optional<QString>() << QStringLiteral("/files/a.png");
    }
    void nonWebAddressesShowTheFailureCardAtOnce()
    {
        QFETCH(QString, src);
        QFETCH(std::optional<QString>, failureLabel);
        QFETCH(QString, shown);
        InlineImage image({ .src = src, .alt = QStringLiteral("A chart"), .failureLabel = failureLabel });
        QVERIFY(image.failureCard());
        QVERIFY(!image.imageArea());
        QCOMPARE(image.failureCard()->label(), shown);
        QCOMPARE(image.failureCard()->description(), QStringLiteral("A chart"));
        QCOMPARE(ImageLoader::instance().pendingCount(), 0);
    }

    void aFailedLoadShowsTheCardAndReportsAfterTheFrame()
    {
        int errors = 0;
        InlineImage image({ .src = service_->url("/missing/p.png").toString(), .alt = QString(),
            .onError = [&errors] { ++errors; }, .failureLabel = QStringLiteral("report.png") });
        QVERIFY(testing_kit::showAt(&image, QSize(300, 200)));
        QTRY_VERIFY(image.failureCard() != nullptr);
        QCOMPARE(image.failureCard()->label(), QStringLiteral("report.png"));
        QTRY_COMPARE(errors, 1);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(errors, 1);

    }

    void columnAlignmentFollowsTheRequestedBox_data()
    {
        QTest::addColumn<std::optional<qreal>>("width");
        QTest::addColumn<std::optional<qreal>>("maxHeight");
        QTest::addColumn<int>("alignment");
        QTest::newRow("plain stretches") << std::optional<qreal>() << std::optional<qreal>() << 0;
        QTest::newRow("only a width is centred") << std::optional<qreal>(120) << std::optional<qreal>() << int(Qt::AlignHCenter);
        QTest::newRow("a height cap starts") << std::optional<qreal>(120) << std::optional<qreal>(360) << int(Qt::AlignLeft);
    }
    void columnAlignmentFollowsTheRequestedBox()
    {
        QFETCH(std::optional<qreal>, width);
        QFETCH(std::optional<qreal>, maxHeight);
        QFETCH(int, alignment);
        QCOMPARE(int(InlineImage::columnAlignment({ .src = {}, .alt = {}, .width = width, .maxHeight = maxHeight })), alignment);
    }

    void loadsFadesInAndCapsItsHeight()
    {
        const QString longAlt = QString(QStringLiteral("A long description of the picture. ")).repeated(30);
        InlineImage image({ .src = service_->url("/img/tall.png").toString(), .alt = longAlt, .maxHeight = 20 });
        QVERIFY(testing_kit::showAt(&image, QSize(400, 300)));
        QCOMPARE(image.picture()->pictureOpacity(), 0.0);
        QTRY_COMPARE(image.picture()->state(), NetworkPictureState::ready);
        QTRY_COMPARE(image.picture()->pictureOpacity(), 1.0);
        QVERIFY(image.imageArea()->height() <= 22); // 20 plus the hairline frame
        auto* caption = qobject_cast<HighlightedText*>(image.caption());
        QVERIFY(caption);
        QCOMPARE(caption->params().maxLines, std::optional<int>(4));
        QVERIFY(caption->isElided());
        // Already in memory: shown at once, no fade.
        InlineImage again({ .src = service_->url("/img/tall.png").toString(), .alt = QString() });
        QCOMPARE(again.picture()->pictureOpacity(), 1.0);
    }

    void aClickOpensTheViewerAndAnyNonPanClickClosesIt()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* image = new InlineImage({ .src = service_->url("/img/v.png").toString(), .alt = QStringLiteral("Photo") });
        column->addWidget(image);
        QVERIFY(testing_kit::showAt(&window, QSize(500, 400)));
        QTRY_COMPARE(image->picture()->state(), NetworkPictureState::ready);
        testing_kit::click(image->imageArea());
        OverlayHost* host = OverlayHost::of(&window);
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* viewer = host->topContent()->findChild<InlineImageViewer*>();
        QVERIFY(viewer);
        QCOMPARE(viewer->size(), window.size());
        QVERIFY(viewer->canvas()->isInsideSelection());
        QCOMPARE(viewer->canvas()->minScale(), 0.8);
        QCOMPARE(viewer->canvas()->maxScale(), 2.5);
        QCOMPARE(viewer->closeButton()->geometry().topRight(), QPoint(window.width() - 16 - 1, 16));
        // A drag pans (after zooming in) and keeps the viewer; a click on the picture closes it.
        viewer->canvas()->zoomBy(2, QPointF(250, 200));
        QTest::mousePress(viewer->canvas(), Qt::LeftButton, {}, QPoint(250, 200));
        QTest::mouseMove(viewer->canvas(), QPoint(200, 200));
        QTest::mouseRelease(viewer->canvas(), Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(host->overlayCount(), 1);
        QTest::mouseClick(viewer->canvas(), Qt::LeftButton, {}, QPoint(250, 200));
        QTRY_COMPARE(host->overlayCount(), 0);
    }

    void onTapReplacesTheViewer()
    {
        int taps = 0;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* image = new InlineImage({ .src = service_->url("/img/t.png").toString(), .alt = {}, .onTap = [&taps] { ++taps; } });
        column->addWidget(image);
        QVERIFY(testing_kit::showAt(&window, QSize(300, 300)));
        QTRY_COMPARE(image->picture()->state(), NetworkPictureState::ready);
        testing_kit::click(image->imageArea());
        QCOMPARE(taps, 1);
        QCOMPARE(OverlayHost::of(&window)->overlayCount(), 0);
    }

private:
    std::unique_ptr<StandInService> service_;
};

QUENBY_TEST(InlineImageTest)

#include "inline_image_test.moc"
