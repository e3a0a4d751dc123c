// The kit's scale of emphasis and the colours that paint it (chips, dots, stat tiles, advisory cards).
#pragma once

#include <QColor>

class QWidget;

enum class ElegantTone { critical, warning, action, neutral, info, success };

class ElegantToneColors {
public:
    ElegantToneColors() = delete;

    // The fill or ink colour of a tone: critical 0xFFD9534F and action the accent in both themes, warning
    // the theme's warning colour, every other tone the primary text colour.
    static QColor resolve(const QWidget* context, ElegantTone tone);
    // A colour of the tone that is safe for text on the theme's surfaces.
    static QColor resolveText(const QWidget* context, ElegantTone tone);
};
