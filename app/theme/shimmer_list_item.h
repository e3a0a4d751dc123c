// Card-shaped loading skeletons for lists: ShimmerListItem (avatar circle, title bar and text lines) and
// TrackerItemSkeleton (the tracker list's loading row).
#pragma once

#include "theme/orlo_tokens.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class ShimmerLoader;

// Where one placeholder sits, relative to the card's content box.
struct ShimmerBar {
    QRectF rect;
    bool circle = false;
};

class ShimmerListItem : public QWidget {
    Q_OBJECT
public:
    // `height`, `spacing` and `avatar` are accepted like the others but the drawn placeholder does not
    // consult them.
    explicit ShimmerListItem(int lines = 3, QWidget* parent = nullptr, int height = 120, int spacing = OrloSpacing::kLg, bool avatar = true);

    // The placeholders for `lines` text lines, with W the window width and `contentWidth` the room the
    // card's content box has (bars wider than the room left are narrowed to fit it).
    static QList<ShimmerBar> bars(int lines, qreal windowWidth, qreal contentWidth);
    QList<ShimmerBar> currentBars() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF contentBox() const;
    qreal windowWidth() const;

    int lines_;
    QList<ShimmerLoader*> loaders_;
};

class TrackerItemSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit TrackerItemSkeleton(QWidget* parent = nullptr);

    static QList<ShimmerBar> bars(qreal windowWidth, qreal contentWidth);
    QList<ShimmerBar> currentBars() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF contentBox() const;
    qreal windowWidth() const;

    QList<ShimmerLoader*> loaders_;
};
