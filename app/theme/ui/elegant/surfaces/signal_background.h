// The textured ground behind most pages: the `bg` colour with a very faint repeating pattern over it,
// and one child painted above. The pattern tile is rasterised once per display scale for the whole
// process and anchored to the window's origin, so neighbouring backgrounds line up.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// The rasterisation of one tile, pending or finished. Shared by every background of its scale key.
class SignalTileJob : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return done_; }
    bool failed() const { return done_ && image_.isNull(); }
    const QImage& image() const { return image_; }
    const QString& error() const { return error_; }
    void finish(QImage image, QString error);

signals:
    void finished();

private:
    bool done_ = false;
    QImage image_;
    QString error_;
};

class SignalBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileLogicalSide = 600;
    static constexpr auto kAssetPath = "assets/patterns/signal-meadow.svg";

    explicit SignalBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

    // The display scale a tile is made for: the device pixel ratio held within 1..2.
    static qreal scaleOf(qreal devicePixelRatio);
    // Scale s → s × 10 to the nearest integer (1.25 and 1.3 share 13).
    static int tileKey(qreal scale);
    // The pattern's alpha: 0.011 on dark, 0.015 on light.
    static qreal opacityFor(bool dark);
    // The pending or finished tile of the scale's key; a key is rasterised at most once per process.
    static SignalTileJob* tileFor(qreal scale);
    // The finished tile of the scale's key, if any.
    static std::optional<QImage> readyTile(qreal scale);
    // Number of rasterisations started so far (one per key).
    static int rasterisationCount();
    // Uses another vector asset (a resource or file path) and forgets every tile; for tests.
    static void resetTilesForTesting(const QString& assetResource);

    // What this background draws with.
    QColor ground() const;
    QColor ink() const;
    qreal scale() const { return scale_; }
    bool hasTile() const { return !tile_.isNull(); }
    bool isLoading() const { return loading_; }
    // The window origin in this widget's coordinates: where the tile's origin is placed.
    QPoint screenOrigin() const;
    // Applies a display scale: takes the ready tile of the new scale (or none); equal values change nothing.
    void setScale(qreal scale);

signals:
    // A tile arrived and was taken into use.
    void tileReady();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startLoading();
    const QImage& tintedTile();

    QPointer<QWidget> child_;
    qreal scale_ = 0;
    QImage tile_;
    bool loading_ = false;
    QImage tinted_;
    QColor tintedInk_;
};
