// A stream visual as a 16:9 poster: the poster picture (or an accent gradient placeholder), a shade, a play
// button and metric chips; a tap (or Return / Space) opens the stream in the system browser, for http and
// https addresses only (any other scheme, or an address that does not parse, does nothing). The caption
// sits under it.
#pragma once

#include "models/home/widget_visual.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class HighlightedText;

class StreamPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit StreamPlaceholder(QColor accent, QWidget* parent = nullptr);
    // The diagonal accent gradient with the stream glyph centred, in `box`.
    static void paint(QPainter& painter, const QRectF& box, const QColor& accent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
};

class StreamOverlayChip : public QWidget {
    Q_OBJECT
public:
    explicit StreamOverlayChip(HomeWidgetStreamOverlayMetric metric, QWidget* parent = nullptr);

    QString text() const;
    QColor borderColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeWidgetStreamOverlayMetric metric_;
};

// The 16:9 poster itself: one button.
class StreamPosterFace : public PressableWidget {
    Q_OBJECT
public:
    StreamPosterFace(QColor accent, std::function<void()> onOpen, QWidget* parent = nullptr);

    bool showsPlaceholder() const { return image_.isNull(); }
    void setImage(const QImage& image);
    QWidget* chipHolder() const { return chips_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    qreal focusRingRadius() const override { return 6; }

private:
    void placeChips();

    QColor accent_;
    std::function<void()> onOpen_;
    QImage image_;
    QWidget* chips_ = nullptr;
    friend class StreamPoster;
};

class StreamPoster : public QWidget {
    Q_OBJECT
public:
    StreamPoster(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent = nullptr);

    // Opens the stream; true when a web address was handed to the system.
    bool open();
    StreamPosterFace* poster() const { return poster_; }
    QList<StreamOverlayChip*> chips() const { return chips_; }
    HighlightedText* captionLabel() const { return caption_; }

private:
    HomeWidgetPreviewVisual visual_;
    StreamPosterFace* poster_ = nullptr;
    QList<StreamOverlayChip*> chips_;
    HighlightedText* caption_ = nullptr;
};
