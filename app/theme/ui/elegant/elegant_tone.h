// Semantic tones of the kit and their colours: how much attention a thing deserves, and the fill and text
// colour each tone draws with in the current theme.
#pragma once

#include <QColor>

class QWidget;

enum class ElegantTone { critical, warning, action, neutral, info, success };

class ElegantToneColors {
public:
    ElegantToneColors() = delete;

    // Fills and marks: critical 0xFFD9534F, warning warningClr, action 0xFFD97548, else txtPrimary.
    static QColor resolve(const QWidget* context, ElegantTone tone);
    // Text: critical errorTextClr, action actionTextClr, else as resolve().
    static QColor resolveText(const QWidget* context, ElegantTone tone);
};
