#include "theme/ui/elegant/media/elegant_avatar.h"

#include "theme/app_theme.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

QString avatarFirstGrapheme(const QString& word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? word.left(end) : word.left(1);
}

QNetworkAccessManager& avatarNetwork()
{
    static QNetworkAccessManager* network = new QNetworkAccessManager;
    return *network;
}

} // namespace

ElegantAvatar::ElegantAvatar(QString name, QString imageUrl, qreal size, QWidget* parent)
    : QWidget(parent)
    , name_(std::move(name))
    , imageUrl_(std::move(imageUrl))
    , size_(size)
{
    setFixedSize(int(std::ceil(size_)), int(std::ceil(size_)));
    setAccessibleName(name_);
    if (!imageUrl_.isEmpty())
        load();
}

QString ElegantAvatar::initials(const QString& name)
{
    const QStringList parts = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    QString out = avatarFirstGrapheme(parts.first());
    if (parts.size() >= 2)
        out += avatarFirstGrapheme(parts.last());
    return out.toUpper();
}

qreal ElegantAvatar::fontSizeFor(qreal size)
{
    return qBound<qreal>(11, 0.36 * size, 22);
}

QSize ElegantAvatar::sizeHint() const
{
    return { int(std::ceil(size_)), int(std::ceil(size_)) };
}

void ElegantAvatar::load()
{
    const QUrl url(imageUrl_);
    if (!url.isValid()) {
        emit pictureSettled(false);
        return;
    }
    QNetworkReply* reply = avatarNetwork().get(QNetworkRequest(url));
    QPointer<ElegantAvatar> self(this);
    const int decodeWidth = int(std::lround(size_ * devicePixelRatioF()));
    connect(reply, &QNetworkReply::finished, this, [self, reply, decodeWidth] {
        reply->deleteLater();
        if (!self)
            return;
        QImage image;
        if (reply->error() == QNetworkReply::NoError) {
            QBuffer buffer;
            buffer.setData(reply->readAll());
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const QSize natural = reader.size();
            if (natural.isValid() && natural.width() > 0 && decodeWidth > 0)
                reader.setScaledSize(QSize(decodeWidth, qMax(1, natural.height() * decodeWidth / natural.width())));
            image = reader.read();
        }
        self->picture_ = image;
        self->update();
        emit self->pictureSettled(!image.isNull());
    });
}

void ElegantAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, size_, size_);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    p.fillPath(clip, AppTheme::inkTint(this));

    TextStyle style = AppTheme::bodyMedium();
    style.size = fontSizeFor(size_);
    style.weight = AppTheme::darkWeight(this, 600);
    style.letterSpacing = 0.6;
    style.height = 1.0;
    p.setFont(style.font());
    p.setPen(AppTheme::txtSecondary(this));
    p.drawText(circle, Qt::AlignCenter, initials(name_));

    if (!picture_.isNull()) {
        // Cover: scale to fill the circle and centre the overflow.
        const QSizeF scaled = QSizeF(picture_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - scaled.width() / 2, circle.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, picture_);
    }
}
