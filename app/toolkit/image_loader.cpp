#include "toolkit/image_loader.h"


#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

namespace {

// 64 MB of decoded pixels.
constexpr int kImageLoaderDefaultCacheKb = 64 * 1024;
constexpr int kImageLoaderTransferTimeoutMs = 30000;
// Vector pictures without a size of their own are drawn this large.
constexpr int kImageLoaderSvgFallbackSide = 512;

QString imageLoaderKey(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

int imageLoaderCost(const QImage& image) { return qMax(1, int(image.sizeInBytes() / 1024)); }

bool imageLoaderLooksLikeSvg(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(512).trimmed().toLower();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && head.contains("<svg"));
}

} // namespace

ImageLoader& ImageLoader::instance()
{
    static ImageLoader* loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader()
    : network_(new QNetworkAccessManager(this))
{
    cache_.setMaxCost(kImageLoaderDefaultCacheKb);
    network_->setTransferTimeout(kImageLoaderTransferTimeoutMs);
}

std::optional<QImage> ImageLoader::cached(const QUrl& url) const
{
    if (const QImage* image = cache_.object(imageLoaderKey(url)))
        return *image;
    return std::nullopt;
}

void ImageLoader::load(const QUrl& url, QObject* context, Callback done)
{
    const QString key = imageLoaderKey(url);
    Waiter waiter { context, context != nullptr, std::move(done) };
    if (const QImage* image = cache_.object(key)) {
        const QImage copy = *image;
        QTimer::singleShot(0, this, [waiter, copy] {
            if (waiter.hadContext && !waiter.context)
                return;
            waiter.done(ImageLoadResult { copy, {} });
        });
        return;
    }
    auto found = pending_.find(key);
    if (found != pending_.end()) {
        found->append(std::move(waiter));
        return;
    }
    pending_.insert(key, { std::move(waiter) });

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [this, key] { finish(key, ImageLoadResult { {}, QStringLiteral("not a web address") }); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    const bool svg = isSvg(url.toString());
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, svg] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish(key, ImageLoadResult { {}, reply->errorString() });
            return;
        }
        const QImage image = decode(reply->readAll(), svg);
        if (image.isNull()) {
            finish(key, ImageLoadResult { {}, QStringLiteral("the picture could not be decoded") });
            return;
        }
        finish(key, ImageLoadResult { image, {} });
    });
}

void ImageLoader::finish(const QString& key, const ImageLoadResult& result)
{
    const QList<Waiter> waiters = pending_.take(key);
    if (result.ok())
        cache_.insert(key, new QImage(result.image), imageLoaderCost(result.image));
    for (const Waiter& waiter : waiters) {
        if (waiter.hadContext && !waiter.context)
            continue;
        waiter.done(result);
    }
}

void ImageLoader::clear() { cache_.clear(); }

void ImageLoader::evict(const QUrl& url) { cache_.remove(imageLoaderKey(url)); }

QImage ImageLoader::decode(const QByteArray& bytes, bool svg)
{
    if (bytes.isEmpty())
        return {};
    if (svg || imageLoaderLooksLikeSvg(bytes)) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        QSize size = renderer.defaultSize();
        if (size.isEmpty())
            size = QSize(kImageLoaderSvgFallbackSide, kImageLoaderSvgFallbackSide);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

bool ImageLoader::isSvg(const QString& addressOrName)
{
    const QUrl url(addressOrName, QUrl::StrictMode);
    const QString path = url.isValid() && !url.scheme().isEmpty() ? url.path() : addressOrName;
    return path.toLower().endsWith(QLatin1String(".svg"));
}

namespace {

ImageLoader::Fetcher& imageLoaderFetcher()
{
    static ImageLoader::Fetcher fetcher;
    return fetcher;
}

} // namespace

void ImageLoader::setFetcher(Fetcher fetcher) { imageLoaderFetcher() = std::move(fetcher); }

QCoro::Task<QByteArray> ImageLoader::fetchBytes(QUrl url)
{
    const Fetcher fetcher = imageLoaderFetcher();
    if (!fetcher)
        throw ImageFetchError("No picture fetcher is installed");
    QByteArray bytes = co_await fetcher(std::move(url));
    co_return bytes;
}
