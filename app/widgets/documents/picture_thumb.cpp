#include "widgets/documents/picture_thumb.h"

#include "services/documents/document_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "toolkit/error_hooks.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int kPictureThumbChequer = 8;
constexpr char16_t kPictureThumbGlyph = 0xE0F6; // image

std::optional<QString> pictureThumbAddress(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

PictureThumbSource::PictureThumbSource(std::optional<QString> url, std::optional<QString> documentId, QObject* parent)
    : QObject(parent)
    , url_(pictureThumbAddress(url))
    , documentId_(pictureThumbAddress(documentId))
{
    start();
}

void PictureThumbSource::setTarget(std::optional<QString> url, std::optional<QString> documentId)
{
    url = pictureThumbAddress(url);
    documentId = pictureThumbAddress(documentId);
    if (url == url_ && documentId == documentId_)
        return;
    url_ = std::move(url);
    documentId_ = std::move(documentId);
    refetched_ = false;
    failed_ = false;
    picture_ = QImage();
    start();
    emit changed();
}

void PictureThumbSource::start()
{
    if (url_)
        loadPicture();
    else
        refetch();
}

void PictureThumbSource::loadPicture()
{
    const int generation = ++generation_;
    const QUrl address(*url_);
    if (std::optional<QImage> cached = ElegantTilePictures::cached(address); cached && !cached->isNull()) {
        picture_ = *cached;
        return;
    }
    const QPointer<PictureThumbSource> self(this);
    ElegantTilePictures::load(address, this, [self, generation](const QImage& image) {
        if (!self || generation != self->generation_)
            return;
        if (image.isNull()) {
            self->refetch();
            return;
        }
        self->picture_ = image;
        emit self->changed();
    });
}

void PictureThumbSource::refetch()
{
    if (!documentId_ || refetched_) {
        // Nothing more to try: the placeholder stays.
        if (!failed_) {
            failed_ = true;
            emit changed();
        }
        return;
    }
    refetched_ = true;
    const int generation = ++generation_;
    const QPointer<PictureThumbSource> self(this);
    ErrorHooks::guardDetached([](QPointer<PictureThumbSource> source, QString documentId, int asked) -> QCoro::Task<> {
        DocumentService service;
        const std::optional<Document> document = co_await service.getDocumentById(documentId);
        if (!source || asked != source->generation_)
            co_return;
        source->url_.reset();
        if (document) {
            source->url_ = pictureThumbAddress(document->thumbnailUrl);
            if (!source->url_)
                source->url_ = pictureThumbAddress(document->documentUrl);
        }
        source->failed_ = !source->url_;
        emit source->changed();
        if (source->url_)
            source->loadPicture();
    }(self, *documentId_, generation));
}

void paintPictureThumb(QPainter& painter, const QRectF& box, const PictureThumbSource& source, bool checkered,
                       Qt::AspectRatioMode fit, const QWidget* context)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(box, AppTheme::bgSecondary(context));
    if (checkered) {
        const QColor shade = AppTheme::inkTint(context);
        for (qreal y = box.top(); y < box.bottom(); y += kPictureThumbChequer)
            for (qreal x = box.left(); x < box.right(); x += kPictureThumbChequer)
                if ((int((x - box.left() + y - box.top()) / kPictureThumbChequer)) % 2 == 0)
                    painter.fillRect(QRectF(x, y, kPictureThumbChequer, kPictureThumbChequer).intersected(box), shade);
    }
    const QImage& picture = source.picture();
    if (!picture.isNull()) {
        const QSizeF size = picture.size();
        const bool whole = checkered || fit == Qt::KeepAspectRatio;
        const qreal scale = whole ? std::min(box.width() / size.width(), box.height() / size.height())
                                  : std::max(box.width() / size.width(), box.height() / size.height());
        const QSizeF drawn = size * scale;
        painter.drawImage(QRectF(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), picture);
    } else if (source.failed()) {
        AppIcons::paintGlyph(painter, box, QChar(kPictureThumbGlyph), std::min<qreal>(20, box.height() / 3),
                             AppTheme::txtTertiary(context));
    }
    painter.restore();
}

PictureThumb::PictureThumb(std::optional<QString> url, std::optional<QString> documentId, bool checkered,
                           Qt::AspectRatioMode fit, QWidget* parent)
    : QWidget(parent)
    , source_(new PictureThumbSource(std::move(url), std::move(documentId), this))
    , checkered_(checkered)
    , fit_(fit)
{
    setObjectName(QStringLiteral("pictureThumb"));
    connect(source_, &PictureThumbSource::changed, this, qOverload<>(&QWidget::update));
}

void PictureThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPictureThumb(painter, QRectF(rect()), *source_, checkered_, fit_, this);
}
