// A grey placeholder shape with a light band sweeping across it once per 1500 ms.
#pragma once

#include "theme/orlo_tokens.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class AnimatedValue;

enum class ShimmerShape { rectangle, circle };

struct ShimmerLoaderParams {
    std::optional<int> width;    // absent: as wide as the layout gives
    std::optional<int> height;
    qreal radius = OrloRadius::kSm;            // rectangles only
    ShimmerShape shape = ShimmerShape::rectangle;
    QMargins margin;
};

class ShimmerLoader : public QWidget {
    Q_OBJECT
public:
    explicit ShimmerLoader(ShimmerLoaderParams params = {}, QWidget* parent = nullptr);

    const ShimmerLoaderParams& params() const { return params_; }
    // The box painted, inside the margin (and narrowed to the widget).
    QRectF shapeRect() const;
    // The band position p in −2..2 (sine ease-in-out of the 1500 ms clock).
    qreal bandPosition() const;
    void setBandPosition(qreal p);
    bool isRunning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ShimmerLoaderParams params_;
    AnimatedValue* clock_ = nullptr;
    qreal manualPosition_ = -2;
};
