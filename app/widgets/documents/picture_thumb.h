// The picture inside a picture tile, and where it comes from. `PictureThumbSource` holds the address in
// use and recovers once when it is missing or stops working: with a library document id it asks the
// library for the document (`DocumentService::getDocumentById`) and takes its thumbnail address, else its
// file address. So a thumbnail asks for a fresh address at most once per address and document id; when there is
// no usable address after that, or the fresh one fails too, the source is `failed` and the view draws the
// placeholder. It never reports an error to its tile.
//
// - On creation, and whenever `setTarget` gives another address or document id, the state starts over
//   (`refetched` and `failed` false) and, without an address, a document id leads to the refetch at once.
// - A picture that fails to load asks for the refetch; without a document id, or once refetched, it fails.
//
// `PictureThumb` is the widget (brand kit thumbnails, grids); `PictureTile` draws a source of its own with
// `paintPictureThumb`. Placeholders: a quiet fill while an address is awaited or loading, a picture glyph
// once failed; `checkered` paints the transparency backdrop behind the picture.
//
// Tests: tests/picture_tiles/picture_tile_test.cpp (against the stand-in service).
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

class PictureThumbSource : public QObject {
    Q_OBJECT
public:
    PictureThumbSource(std::optional<QString> url, std::optional<QString> documentId, QObject* parent = nullptr);

    void setTarget(std::optional<QString> url, std::optional<QString> documentId);

    const std::optional<QString>& url() const { return url_; }
    const std::optional<QString>& documentId() const { return documentId_; }
    bool refetched() const { return refetched_; }
    bool failed() const { return failed_; }
    const QImage& picture() const { return picture_; }

signals:
    void changed();

private:
    void start();
    void loadPicture();
    void refetch();

    std::optional<QString> url_;
    std::optional<QString> documentId_;
    bool refetched_ = false;
    bool failed_ = false;
    QImage picture_;
    int generation_ = 0;
};

// Draws `source` into `box`: the picture (covering the box, or whole inside it when `checkered`), else
// the placeholder.
void paintPictureThumb(QPainter& painter, const QRectF& box, const PictureThumbSource& source, bool checkered,
                       Qt::AspectRatioMode fit, const QWidget* context);

class PictureThumb : public QWidget {
    Q_OBJECT
public:
    PictureThumb(std::optional<QString> url, std::optional<QString> documentId, bool checkered = false,
                 Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding, QWidget* parent = nullptr);

    PictureThumbSource& source() { return *source_; }
    void setTarget(std::optional<QString> url, std::optional<QString> documentId) { source_->setTarget(std::move(url), std::move(documentId)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureThumbSource* source_;
    bool checkered_;
    Qt::AspectRatioMode fit_;
};
