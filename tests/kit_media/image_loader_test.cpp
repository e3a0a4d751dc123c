#include "services/media/api_image_fetch.h"
#include "media_test_support.h"
#include "test_registry.h"

#include "api_session_fixture.h"
#include "toolkit/image_loader.h"
#include "utils/exception_text.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QCoro::Task<QString> loaderFetchOutcome(QUrl url)
{
    try {
        const QByteArray bytes = co_await ImageLoader::fetchBytes(url);
        co_return QStringLiteral("bytes:%1").arg(bytes.size());
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
}

} // namespace

class ImageLoaderTest : public QObject {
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

    void loadsOnceAndServesLaterLoadsFromMemory()
    {
        const QUrl url = service_->url("/img/a.png");
        int done = 0;
        QImage first;
        ImageLoader::instance().load(url, this, [&](const ImageLoadResult& r) { ++done; first = r.image; });
        ImageLoader::instance().load(url, this, [&](const ImageLoadResult& r) { ++done; QVERIFY(r.ok()); });
        QTRY_COMPARE(done, 2);
        QCOMPARE(service_->requestsTo("GET", "/img/a.png").size(), 1); // joined one request
        QCOMPARE(first.size(), QSize(40, 30));
        QVERIFY(ImageLoader::instance().cached(url).has_value());
        ImageLoader::instance().load(url, this, [&](const ImageLoadResult& r) { ++done; QVERIFY(r.ok()); });
        QTRY_COMPARE(done, 3);
        QCOMPARE(service_->requestsTo("GET", "/img/a.png").size(), 1);
        ImageLoader::instance().clear();
        QVERIFY(!ImageLoader::instance().cached(url).has_value());
    }

    void failuresAreNotRemembered()
    {
        const QUrl url = service_->url("/missing/x.png");
        QString error;
        ImageLoader::instance().load(url, this, [&](const ImageLoadResult& r) { error = r.ok() ? QStringLiteral("ok") : r.error; });
        QTRY_VERIFY(!error.isEmpty());
        QVERIFY(error != QLatin1String("ok"));
        error.clear();
        ImageLoader::instance().load(url, this, [&](const ImageLoadResult& r) { error = r.ok() ? QStringLiteral("ok") : r.error; });
        QTRY_VERIFY(!error.isEmpty());
        QCOMPARE(service_->requestsTo("GET", "/missing/x.png").size(), 2);
    }

    void decodesVectorPicturesAndRefusesOtherSchemes()
    {
        QImage svg;
        QString refused;
        ImageLoader::instance().load(service_->url("/vector.svg"), this, [&](const ImageLoadResult& r) { svg = r.image; });
        ImageLoader::instance().load(QUrl(QStringLiteral("file:///etc/passwd")), this, [&](const ImageLoadResult& r) { refused = r.error; });
        QTRY_VERIFY(!svg.isNull());
        QCOMPARE(svg.size(), QSize(20, 10));
        QTRY_VERIFY(!refused.isEmpty());
        QVERIFY(ImageLoader::isSvg(QStringLiteral("https://x.test/a/B.SVG?v=1")));
        QVERIFY(!ImageLoader::isSvg(QStringLiteral("https://x.test/a.svg.png")));
    }

    void aGoneContextHearsNothing()
    {
        auto* context = new QObject;
        bool heard = false;
        ImageLoader::instance().load(service_->url("/img/slow-b.png"), context, [&](const ImageLoadResult&) { heard = true; });
        delete context;
        QTRY_COMPARE(ImageLoader::instance().pendingCount(), 0);
        QVERIFY(!heard);
    }

    void fetchesBytesAndNamesTheHostOnFailure()
    {
        ApiSessionFixture fx;
        mediaTestRoutes(fx.service);
        QCOMPARE(fx.run(loaderFetchOutcome(fx.service.url("/img/c.png"))), QStringLiteral("bytes:%1").arg(mediaTestPng().size()));
        const QString failure = fx.run(loaderFetchOutcome(fx.service.url("/missing/c.png")));
        QVERIFY2(failure.startsWith(QLatin1String("Fetch failed (HTTP 404) for 127.0.0.1")), qPrintable(failure));
        QVERIFY(fx.sink.notices.isEmpty()); // no general error toast
    }

private:
    std::unique_ptr<StandInService> service_;
};

QUENBY_TEST(ImageLoaderTest)

#include "image_loader_test.moc"
