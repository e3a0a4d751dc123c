// Text measuring and painting shared by the kit's figures: lines laid out at a style's line height, cut
// to a number of lines with an ellipsis.
#pragma once

#include "theme/text_style.h"

#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace FigureText {

// Width of `text` on one line in `style`.
qreal width(const TextStyle& style, const QString& text);
// Height of one line of `style`: size × line height (the font's spacing when the style sets none).
qreal lineHeight(const TextStyle& style);
// `text` wrapped at `maxWidth`; with maxLines > 0 the lines past it are dropped and the last kept line
// ends in an ellipsis. maxWidth <= 0 keeps each paragraph on one line.
QStringList lines(const TextStyle& style, const QString& text, qreal maxWidth, int maxLines = 0);
// `text` on one line, cut with an ellipsis at `maxWidth`.
QString elided(const TextStyle& style, const QString& text, qreal maxWidth);
// Paints `lines` from the top of `box`, one line height apart, each centred in its line box; `align`
// takes Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
void paint(QPainter& painter, const QRectF& box, const TextStyle& style, const QColor& color,
           const QStringList& lines, Qt::Alignment align = Qt::AlignLeft);

} // namespace FigureText
