#include "widgets/composer/attachment_preview_strip.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char16_t kPreviewImageGlyph = 0xE0F6;    // image
constexpr char16_t kPreviewVideoGlyph = 0xE1A5;    // video
constexpr char16_t kPreviewDocumentGlyph = 0xE0CC; // file-text
constexpr char16_t kPreviewAudioGlyph = 0xE122;    // music
constexpr char16_t kPreviewAlertGlyph = 0xE077;    // circle-alert
constexpr char16_t kPreviewDuplicateGlyph = 0xE09E; // copy
constexpr char16_t kPreviewCloseGlyph = 0xE1B2;    // x

QChar previewGlyph(AttachmentFileType type)
{
    switch (type) {
    case AttachmentFileType::IMAGE:
        return QChar(kPreviewImageGlyph);
    case AttachmentFileType::VIDEO:
        return QChar(kPreviewVideoGlyph);
    case AttachmentFileType::AUDIO:
        return QChar(kPreviewAudioGlyph);
    case AttachmentFileType::DOCUMENT:
        break;
    }
    return QChar(kPreviewDocumentGlyph);
}

OrloColor previewGlyphColor(AttachmentFileType type)
{
    switch (type) {
    case AttachmentFileType::IMAGE:
        return OrloColor::fileTypeImage;
    case AttachmentFileType::VIDEO:
        return OrloColor::fileTypeVideo;
    case AttachmentFileType::AUDIO:
        return OrloColor::fileTypeAudio;
    case AttachmentFileType::DOCUMENT:
        break;
    }
    return OrloColor::fileTypeDocument;
}

QImage previewPicture(const QString& path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(side * 2, side * 2, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

} // namespace

// The cross in a tile's corner.
class AttachmentPreviewRemove : public PressableWidget {
public:
    AttachmentPreviewRemove(int side, QString name, std::function<void()> onRemove, QWidget* parent)
        : PressableWidget(parent)
        , onRemove_(std::move(onRemove))
    {
        setFixedSize(side, side);
        setAccessibleName(QStringLiteral("Remove ") + name);
    }

protected:
    void trigger() override { onRemove_(); }
    qreal focusRingRadius() const override { return width() / 2.0; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::color(this, OrloColor::shadowInk, 128));
        painter.drawEllipse(QRectF(rect()));
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kPreviewCloseGlyph), width() * 0.6,
                             AppTheme::color(this, OrloColor::inkOnMedia));
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onRemove_;
};

// One staged attachment.
class AttachmentPreviewTile : public PressableWidget {
public:
    AttachmentPreviewTile(AttachmentPreviewStrip::Style style, Attachment attachment, std::function<void()> onOpen,
                          std::function<void()> onRemove, QWidget* parent)
        : PressableWidget(parent)
        , style_(style)
        , attachment_(std::move(attachment))
        , onOpen_(std::move(onOpen))
    {
        const bool home = style_ == AttachmentPreviewStrip::Style::home;
        const int side = home ? 72 : 56;
        setFixedSize(side + 4, side + 4); // room for the cross beyond the corner
        const bool picture = home ? attachment_.fileType == AttachmentFileType::IMAGE
                                  : attachment_.mimeType.startsWith(QLatin1String("image/"));
        if (picture && attachment_.localPath)
            picture_ = previewPicture(*attachment_.localPath, side);
        setAccessibleName(attachment_.fileName);
        remove_ = new AttachmentPreviewRemove(home ? 20 : 18, attachment_.fileName, std::move(onRemove), this);
        remove_->move(width() - remove_->width(), 0);
    }
    QWidget* removeButton() const { return remove_; }
    const Attachment& attachment() const { return attachment_; }

protected:
    bool acceptsPress() const override { return attachment_.uploadStatus == UploadStatus::duplicate; }
    void trigger() override { onOpen_(); }
    QRectF focusRingRect() const override { return tileRect(); }
    qreal focusRingRadius() const override { return OrloRadius::kMd; }

    QRectF tileRect() const
    {
        const int side = style_ == AttachmentPreviewStrip::Style::home ? 72 : 56;
        return QRectF(0, 4, side, side);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool home = style_ == AttachmentPreviewStrip::Style::home;
        const QRectF tile = tileRect();
        QPainterPath clip;
        clip.addRoundedRect(tile, OrloRadius::kMd, OrloRadius::kMd);
        painter.fillPath(clip, home ? AppTheme::bgSecondary(this) : AppTheme::subtleOverlay(this, 0.06));
        const UploadStatus status = attachment_.uploadStatus;
        if (!picture_.isNull()) {
            painter.save();
            painter.setClipPath(clip);
            const QSizeF drawn = QSizeF(picture_.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(tile.center().x() - drawn.width() / 2, tile.center().y() - drawn.height() / 2,
                                     drawn.width(), drawn.height()),
                              picture_);
            painter.restore();
        }
        const QString extension = attachment_.extension().toUpper();
        if (home) {
            if (picture_.isNull()) {
                AppIcons::paintGlyph(painter, QRectF(tile.left(), tile.top() + 10, tile.width(), 28), previewGlyph(attachment_.fileType),
                                     28, AppTheme::color(this, previewGlyphColor(attachment_.fileType)));
                painter.setFont(AppTheme::labelSmall().withWeight(700).font());
                painter.setPen(AppTheme::txtSecondary(this));
                painter.drawText(QRectF(tile.left() + 4, tile.top() + 42, tile.width() - 8, 16), Qt::AlignCenter,
                                 painter.fontMetrics().elidedText(extension, Qt::ElideRight, int(tile.width()) - 8));
            }
            if (status == UploadStatus::uploading) {
                painter.fillPath(clip, AppTheme::color(this, OrloColor::shadowInk, 128));
                paintRing(painter, tile.center(), 24, AppTheme::color(this, OrloColor::inkOnMedia));
            }
            const QColor border = status == UploadStatus::error ? AppTheme::color(this, OrloColor::signInErrorBorder, 128)
                : status == UploadStatus::duplicate           ? AppTheme::selectedBorder(this)
                                                              : AppTheme::bdrLight(this);
            painter.setPen(QPen(status == UploadStatus::error ? QColor(AppTheme::danger().red(), AppTheme::danger().green(),
                                                                       AppTheme::danger().blue(), 128)
                                                              : border,
                                1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
            if (status == UploadStatus::error || status == UploadStatus::duplicate) {
                const QRectF badge(tile.left(), tile.bottom() - 18, tile.width(), 18);
                painter.save();
                painter.setClipPath(clip);
                painter.fillRect(badge, status == UploadStatus::error ? AppTheme::danger() : AppTheme::selectedBorder(this));
                painter.restore();
                painter.setFont(AppTheme::labelSmall().withWeight(600).font());
                painter.setPen(AppTheme::color(this, OrloColor::inkOnAccent));
                painter.drawText(badge, Qt::AlignCenter,
                                 status == UploadStatus::error ? QStringLiteral("Failed") : QStringLiteral("On file"));
            }
        } else {
            const bool picture = attachment_.mimeType.startsWith(QLatin1String("image/"));
            if (status == UploadStatus::error) {
                AppIcons::paintGlyph(painter, tile, QChar(kPreviewAlertGlyph), 20, AppTheme::danger());
            } else if (status == UploadStatus::duplicate) {
                AppIcons::paintGlyph(painter, tile, QChar(kPreviewDuplicateGlyph), 20, AppTheme::txtSecondary(this));
            } else if (!picture) {
                const qsizetype dot = attachment_.fileName.lastIndexOf(u'.');
                const QString label = (dot >= 0 ? attachment_.fileName.mid(dot + 1) : attachment_.fileName).toUpper();
                painter.setFont(AppTheme::labelSmall().withSize(10).withWeight(700).font());
                painter.setPen(AppTheme::txtSecondary(this));
                painter.drawText(tile.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                                 painter.fontMetrics().elidedText(label, Qt::ElideRight, int(tile.width()) - 8));
            } else if (status == UploadStatus::uploading) {
                paintRing(painter, tile.center(), 20, AppTheme::color(this, OrloColor::inkOnMedia));
            }
        }
        PressableWidget::paintEvent(event);
    }

    void paintRing(QPainter& painter, const QPointF& centre, qreal side, const QColor& color)
    {
        const QRectF ring(centre.x() - side / 2, centre.y() - side / 2, side, side);
        QColor track = color;
        track.setAlphaF(0.3);
        painter.setPen(QPen(track, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        const int progress = attachment_.uploadProgress;
        QPen pen(color, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        if (progress >= 1)
            painter.drawArc(ring, 90 * 16, -int(360 * 16 * std::min(progress, 100) / 100.0));
        else if (style_ == AttachmentPreviewStrip::Style::home)
            painter.drawArc(ring, 90 * 16, -90 * 16); // no value yet: a short arc
    }

private:
    AttachmentPreviewStrip::Style style_;
    Attachment attachment_;
    std::function<void()> onOpen_;
    QImage picture_;
    AttachmentPreviewRemove* remove_;
};

AttachmentPreviewStrip::AttachmentPreviewStrip(Style style, QWidget* parent)
    : QScrollArea(parent)
    , style_(style)
    , row_(new QWidget())
    , layout_(new QHBoxLayout(row_))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedHeight(style_ == Style::home ? 76 + 4 : 60 + 4);
    viewport()->setAutoFillBackground(false);
    row_->setAutoFillBackground(false);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(OrloSpacing::kSm - 4);
    setWidget(row_);
    row_->setAutoFillBackground(false); // setWidget turns it on
}

void AttachmentPreviewStrip::setAttachments(const QList<Attachment>& attachments)
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const Attachment& attachment : attachments) {
        const QString id = attachment.id;
        auto* tile = new AttachmentPreviewTile(
            style_, attachment,
            [this, attachment] {
                if (onOpenDuplicate_)
                    onOpenDuplicate_(attachment);
            },
            [this, id] {
                if (onRemove_)
                    onRemove_(id);
            },
            row_);
        tile->setObjectName(id);
        // Shown now, so the row's size below counts it when the strip is already on screen.
        tile->show();
        layout_->addWidget(tile);
    }
    row_->adjustSize();
}

QWidget* AttachmentPreviewStrip::tileFor(const QString& id) const
{
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        if (widget && widget->objectName() == id)
            return widget;
    }
    return nullptr;
}

QWidget* AttachmentPreviewStrip::removeButtonFor(const QString& id) const
{
    auto* tile = static_cast<AttachmentPreviewTile*>(tileFor(id));
    return tile ? tile->removeButton() : nullptr;
}

int AttachmentPreviewStrip::tileCount() const
{
    return layout_->count();
}
