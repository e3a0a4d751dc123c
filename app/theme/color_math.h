// Colour arithmetic shared by the design tokens: alpha replacement, ARGB interpolation, compositing and
// the dark-theme accent adaptation.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace ColorMath {

// 8-bit alpha for a fraction: a × 255 to the nearest integer, halves away from zero, held within 0..255.
int alphaByte(qreal fraction);

// `color` with its alpha replaced (never multiplied) by `fraction`.
QColor withAlpha(const QColor& color, qreal fraction);

// Linear interpolation of each ARGB channel at t (0 gives `a`, 1 gives `b`).
QColor lerp(const QColor& a, const QColor& b, qreal t);

// Source-over compositing of `top` on `ground` (the result is as opaque as the two together).
QColor compositeOver(const QColor& top, const QColor& ground);

// Dark-theme adaptation of an accent colour through hue, saturation and lightness.
QColor adaptForDark(const QColor& color);

// 0xAARRGGBB written as text, for test messages and logs.
QString hex(const QColor& color);

} // namespace ColorMath
