// The picture view of a live camera tile: it shows a picture or picture stream (MJPEG), and stands in for
// the in-app web view when that library cannot be loaded. It fetches over HTTP(S) only:
// - loadUrl(address): a single picture, a multipart picture stream (MJPEG) or a web page. A picture or a
//   stream is drawn; a web page counts as loaded but is drawn as a black ground (web pages are not rendered).
// - loadHtml(document, base): a document of one picture; the first <img> source is resolved against the
//   base address and drawn filling the view ("cover").
// Reports mirror a browser view: loadStopped once something is shown, loadError for transport failures or
// an undecodable answer, httpError for an error status. Nothing is retried; reload() starts over.
//
// `CameraFeedView` draws pictures without a web engine: HTTP(S) only, over its own `QNetworkAccessManager`. It draws
// a single picture, a multipart picture stream (MJPEG, with or without part lengths; at most 8 MB pending) or the
// picture of a one-picture document (`loadHtml`); a web page loads but is drawn black (there is no web engine), and
// injected style sheets are only recorded. Reports: `loadStopped` (first picture, or a page), `loadError`,
// `httpError(status)`.
#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

class CameraFeedView : public QWidget {
    Q_OBJECT
public:
    // Bytes of a stream held while waiting for one whole picture; beyond it the stream counts as broken.
    static constexpr qsizetype kMaxPendingBytes = 8 * 1024 * 1024;

    explicit CameraFeedView(QWidget* parent = nullptr);
    ~CameraFeedView() override;

    void loadUrl(const QUrl& url);
    void loadHtml(const QString& html, const QUrl& baseUrl);
    // Starts the last load again from scratch.
    void reload();
    // Style rules for the page; kept (a web page is not rendered, so they change nothing drawn).
    void injectStyleSheet(const QString& css);
    const QStringList& injectedStyleSheets() const { return styleSheets_; }

    // The address fetched (for a document, its picture); empty when the document names none.
    QUrl fetchedUrl() const { return fetched_; }
    QImage currentFrame() const { return frame_; }
    int frameCount() const { return frameCount_; }
    bool isLoaded() const { return loaded_; }
    int loadCount() const { return loadCount_; }

    void setCornerRadius(qreal radius);

    // The first <img> source of `html`, its attribute escapes undone, resolved against `base`.
    static QUrl pictureOfDocument(const QString& html, const QUrl& base);

signals:
    void loadStopped();
    void loadError(const QString& description);
    void httpError(int status);
    void frameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Mode { none, page, document };
    enum class Body { unknown, multipart, single };

    void start();
    void fetch(const QUrl& url);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void takeMultipartFrames();
    void showFrame(const QImage& image);
    void settleLoaded();
    void fail(const QString& description);
    void dropReply();

    static QNetworkAccessManager* network();

    Mode mode_ = Mode::none;
    QUrl pageUrl_;
    QString html_;
    QUrl base_;
    QUrl fetched_;
    QPointer<QNetworkReply> reply_;
    Body body_ = Body::unknown;
    QByteArray boundary_;
    QByteArray buffer_;
    bool contentIsHtml_ = false;
    QImage frame_;
    int frameCount_ = 0;
    bool loaded_ = false;
    bool settled_ = false;
    int loadCount_ = 0;
    qreal radius_ = 0;
    QStringList styleSheets_;
};
