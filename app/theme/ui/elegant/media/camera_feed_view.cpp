#include "theme/ui/elegant/media/camera_feed_view.h"

#include "theme/app_theme.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTimer>

namespace {

bool cameraFeedIsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString cameraFeedUnescapeAttribute(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QByteArray cameraFeedBoundaryOf(const QByteArray& contentType)
{
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("boundary=")) {
            QByteArray value = part.mid(9).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            if (value.startsWith("--"))
                value = value.mid(2);
            return value;
        }
    }
    return {};
}

} // namespace

CameraFeedView::CameraFeedView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

CameraFeedView::~CameraFeedView() { dropReply(); }

QNetworkAccessManager* CameraFeedView::network()
{
    static QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager();
        made->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return made;
    }();
    return manager;
}

void CameraFeedView::loadUrl(const QUrl& url)
{
    mode_ = Mode::page;
    pageUrl_ = url;
    html_.clear();
    start();
}

void CameraFeedView::loadHtml(const QString& html, const QUrl& baseUrl)
{
    mode_ = Mode::document;
    html_ = html;
    base_ = baseUrl;
    start();
}

void CameraFeedView::reload()
{
    if (mode_ != Mode::none)
        start();
}

void CameraFeedView::injectStyleSheet(const QString& css) { styleSheets_.append(css); }

void CameraFeedView::setCornerRadius(qreal radius)
{
    radius_ = radius;
    update();
}

QUrl CameraFeedView::pictureOfDocument(const QString& html, const QUrl& base)
{
    static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*\"([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = imgTag.match(html);
    if (!match.hasMatch())
        return {};
    const QUrl source(cameraFeedUnescapeAttribute(match.captured(1)));
    return base.isValid() ? base.resolved(source) : source;
}

void CameraFeedView::start()
{
    dropReply();
    ++loadCount_;
    frame_ = QImage();
    frameCount_ = 0;
    loaded_ = false;
    settled_ = false;
    body_ = Body::unknown;
    boundary_.clear();
    buffer_.clear();
    contentIsHtml_ = false;
    update();
    if (mode_ == Mode::page) {
        fetch(pageUrl_);
        return;
    }
    const QUrl picture = pictureOfDocument(html_, base_);
    if (picture.isEmpty()) {
        fetched_ = QUrl();
        // A document without a picture is loaded as it stands.
        QTimer::singleShot(0, this, [this, count = loadCount_] {
            if (count == loadCount_)
                settleLoaded();
        });
        return;
    }
    fetch(picture);
}

void CameraFeedView::fetch(const QUrl& url)
{
    fetched_ = url;
    if (!cameraFeedIsWebAddress(url)) {
        QTimer::singleShot(0, this, [this, count = loadCount_] {
            if (count == loadCount_)
                fail(QStringLiteral("Only web addresses can be shown"));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*, multipart/x-mixed-replace, text/html;q=0.8, */*;q=0.5");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network()->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply == reply_)
            onMetaData();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == reply_)
            onReadyRead();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == reply_)
            onFinished();
        reply->deleteLater();
    });
}

void CameraFeedView::onMetaData()
{
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return; // a redirect the manager follows
    if (status >= 400) {
        if (!settled_) {
            settled_ = true; // the rest of the answer is ignored when it finishes
            emit httpError(status);
        }
        return;
    }
    const QByteArray contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (contentType.toLower().startsWith("multipart/")) {
        boundary_ = cameraFeedBoundaryOf(contentType);
        body_ = boundary_.isEmpty() ? Body::single : Body::multipart;
    } else {
        body_ = Body::single;
        contentIsHtml_ = contentType.toLower().contains("html");
    }
}

void CameraFeedView::onReadyRead()
{
    if (body_ == Body::unknown)
        onMetaData();
    if (!reply_ || (settled_ && !loaded_))
        return;
    buffer_.append(reply_->readAll());
    if (body_ == Body::multipart)
        takeMultipartFrames();
    if (reply_ && buffer_.size() > kMaxPendingBytes && (body_ == Body::multipart || mode_ == Mode::document))
        fail(QStringLiteral("The feed sent more than it can hold"));
}

void CameraFeedView::takeMultipartFrames()
{
    const QByteArray delimiter = "--" + boundary_;
    QImage latest;
    for (;;) {
        const qsizetype start = buffer_.indexOf(delimiter);
        if (start < 0)
            break;
        const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n", start + delimiter.size());
        if (headerEnd < 0)
            break;
        const QByteArray headers = buffer_.mid(start + delimiter.size(), headerEnd - start - delimiter.size());
        const qsizetype bodyStart = headerEnd + 4;
        qsizetype bodyEnd = -1;
        qsizetype next = -1;
        static const QRegularExpression lengthHeader(QStringLiteral("content-length\\s*:\\s*(\\d+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch length = lengthHeader.match(QString::fromLatin1(headers));
        if (length.hasMatch()) {
            const qsizetype size = length.captured(1).toLongLong();
            if (buffer_.size() < bodyStart + size)
                break;
            bodyEnd = bodyStart + size;
            next = bodyEnd;
        } else {
            const qsizetype following = buffer_.indexOf("\r\n" + delimiter, bodyStart);
            if (following < 0)
                break;
            bodyEnd = following;
            next = following + 2;
        }
        const QImage image = QImage::fromData(buffer_.mid(bodyStart, bodyEnd - bodyStart));
        buffer_.remove(0, next);
        if (!image.isNull())
            latest = image;
    }
    if (!latest.isNull())
        showFrame(latest);
}

void CameraFeedView::onFinished()
{
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply || settled_)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        settled_ = true;
        emit httpError(status);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (!loaded_)
            fail(reply->errorString());
        return; // a stream cut after it showed pictures keeps its last one
    }
    buffer_.append(reply->readAll());
    if (body_ == Body::multipart) {
        takeMultipartFrames();
        if (!loaded_)
            fail(QStringLiteral("The stream ended without a picture"));
        return;
    }
    const QImage image = QImage::fromData(buffer_);
    buffer_.clear();
    if (!image.isNull()) {
        showFrame(image);
        return;
    }
    if (mode_ == Mode::page && (contentIsHtml_ || body_ == Body::unknown)) {
        settleLoaded();
        return;
    }
    fail(QStringLiteral("The answer is not a picture"));
}

void CameraFeedView::showFrame(const QImage& image)
{
    frame_ = image;
    ++frameCount_;
    update();
    emit frameChanged();
    if (!loaded_)
        settleLoaded();
}

void CameraFeedView::settleLoaded()
{
    loaded_ = true;
    settled_ = true;
    update();
    emit loadStopped();
}

void CameraFeedView::fail(const QString& description)
{
    dropReply();
    settled_ = true;
    emit loadError(description);
}

void CameraFeedView::dropReply()
{
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void CameraFeedView::paintEvent(QPaintEvent*)
{
    if (!loaded_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(clip);
    painter.fillRect(rect(), AppTheme::color(this, OrloColor::mediaStage));
    if (frame_.isNull())
        return;
    const QSizeF box = size();
    QSizeF drawn = QSizeF(frame_.size());
    // A document's picture covers the view; a picture opened directly is shown whole.
    drawn.scale(box, mode_ == Mode::document ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, frame_);
}
