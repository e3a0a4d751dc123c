// The one loader of web pictures: fetches an address once, decodes it (SVG included) and keeps the
// decoded picture in a bounded in-memory cache shared by every view. Loads of the same address share one
// request. Everything runs on the UI thread.
//
// `ImageLoader::instance()`: the one loader of web pictures over its own `QNetworkAccessManager`; `load(url,
// context, done(ImageLoadResult{image, error}))` joins a load in flight, answers from a bounded in-memory cache (64
// MB, `cached(url)`, `clear()`), never remembers failures and refuses non-http(s) addresses. SVG is decoded too
// (`decode(bytes, svg)`, `isSvg(address)`). `co_await ImageLoader::fetchBytes(url)` downloads bytes through
// `ApiHttpClient::http()` (credentials only for the service's hosts, no toast; throws `ImageFetchError` naming the
// host).
//
// Sign-out clears `ImageLoader` and the tile-picture cache (the `clearImageCache` hook installed in
// startup_services.cpp).
#pragma once

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;
class QNetworkReply;

// What one load gave: a picture, or the reason it failed.
struct ImageLoadResult {
    QImage image;
    QString error;
    bool ok() const { return !image.isNull(); }
};

// A failed byte fetch (transport error, HTTP error or an empty answer); the message names the host.
class ImageFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageLoader : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const ImageLoadResult& result)>;

    static ImageLoader& instance();

    // The decoded picture of `url` when it is in memory.
    std::optional<QImage> cached(const QUrl& url) const;
    // Starts (or joins) the load of `url`; `done` runs once, on a later turn, unless `context` is gone
    // by then. A failure is not remembered: the next load tries again.
    void load(const QUrl& url, QObject* context, Callback done);
    // Number of loads in flight (one per address).
    int pendingCount() const { return static_cast<int>(pending_.size()); }
    // Forgets every cached picture (sign-out); loads in flight still finish.
    void clear();
    // Forgets the cached picture of one address (a newer version replaced it), so the next load fetches it again.
    void evict(const QUrl& url);
    // Upper bound of the cache in kilobytes of decoded pixels.
    void setCacheLimitKb(int kilobytes) { cache_.setMaxCost(kilobytes); }

    // The bytes at `url`, through the fetcher the application installs (its HTTP client: the session's
    // credentials go only to the service's own hosts; no error toast). Throws ImageFetchError.
    static QCoro::Task<QByteArray> fetchBytes(QUrl url);
    using Fetcher = std::function<QCoro::Task<QByteArray>(QUrl url)>;
    static void setFetcher(Fetcher fetcher);
    // Decodes bytes of a raster picture or, when `svg` is set or the bytes look like SVG, a vector one.
    static QImage decode(const QByteArray& bytes, bool svg = false);
    // True when the address's path (or the text itself when it is no address), lower-cased, ends in ".svg".
    static bool isSvg(const QString& addressOrName);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hadContext = false;
        Callback done;
    };

    ImageLoader();
    void finish(const QString& key, const ImageLoadResult& result);

    QNetworkAccessManager* network_;
    QCache<QString, QImage> cache_;
    QHash<QString, QList<Waiter>> pending_;
};
