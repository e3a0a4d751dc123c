// The kit's semantic tones and their colours: fills and marks through resolve, text through resolveText.
#pragma once

#include "models/wire_enum.h"

#include <QColor>
#include <QString>

class QWidget;

enum class ElegantTone { critical, warning, action, neutral, info, success };

QString toWire(ElegantTone tone);
template <>
std::optional<ElegantTone> fromWire<ElegantTone>(const QString& wire);
QString label(ElegantTone tone);

class ElegantToneColors {
public:
    ElegantToneColors() = delete;

    // critical 0xFFD9534F, warning the theme's warning colour, action 0xFFD97548; info, success and
    // neutral the primary text colour.
    static QColor resolve(const QWidget* context, ElegantTone tone);
    // critical the error text colour, action the action text colour, every other tone as resolve.
    static QColor resolveText(const QWidget* context, ElegantTone tone);
};
