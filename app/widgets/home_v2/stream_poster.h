// A stream visual as a 16:9 poster: the poster picture (or an accent gradient placeholder), a shade, a play
// button and metric chips; a tap opens the stream in the system browser, for http and https addresses
// only (any other scheme, or an address that does not parse, does nothing). The caption sits under it.
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class StreamPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit StreamPlaceholder(QColor accent, QWidget* parent = nullptr);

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

class StreamPoster : public QWidget {
    Q_OBJECT
public:
    StreamPoster(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent = nullptr);

    // Opens the stream; true when an address was handed to the system.
    bool open();
    QWidget* poster() const { return poster_; }
    QWidget* placeholder() const { return placeholder_; }
    QList<StreamOverlayChip*> chips() const { return chips_; }
    QWidget* captionLabel() const { return caption_; }

private:
    void showPicture(const QImage& image);

    HomeWidgetPreviewVisual visual_;
    QColor accent_;
    QWidget* poster_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QList<StreamOverlayChip*> chips_;
    QWidget* caption_ = nullptr;
};
