// Box shadows and box decorations (fill, border, radius, shadows) and their painting.
#pragma once

#include <QImage>

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;

    bool operator==(const BoxShadow&) const = default;
};

struct BoxDecoration {
    QColor fill;                 // may be transparent
    QColor borderColor;          // ignored when borderWidth is 0
    qreal borderWidth = 0;
    qreal radius = 0;
    QList<BoxShadow> shadows;

    bool operator==(const BoxDecoration&) const = default;
};

class BoxPainter {
public:
    // How far the shadows reach outside the box on each side; a widget that paints a shadowed surface
    // keeps this much room around it.
    static QMarginsF shadowExtent(const QList<BoxShadow>& shadows);

    // Paints the shadows (blurred, cached by shape), then the fill, then the border inside the box.
    static void paint(QPainter& painter, const QRectF& box, const BoxDecoration& decoration);
    static void paintShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows);

    // The blurred alpha of a rounded `shape` drawn at (pad, pad) on a picture `pad` larger on each side
    // (the blur's reach); `pad` is set to that margin.
    static QImage shadowMask(const QSizeF& shape, qreal radius, qreal blurRadius, int* pad);
};
