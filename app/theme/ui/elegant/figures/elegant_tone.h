// The kit's semantic tones and their colours: fills and marks through resolve, text through resolveText.
//
// `ElegantTone` / `ElegantToneColors::resolve`, `resolveText`: the tone scale and its colours.
//
// Kit: `ElegantTone` / `ElegantToneColors`, `ElegantDivider`, `ElegantSectionLabel`, `ElegantBulletRow`,
// `ElegantHitlCard`, `ElegantEmptyState({icon, svgAsset, title, message, action})` (banded only when bare),
// `FriendlyErrorView` (below), `ElegantRowSkeleton(lines, widths, margin)`, `LoadingIndicator`,
// `PaginationLoadingIndicator`, `ElegantToneDot`, `ElegantToneChip`, `ElegantTagChip`, `ElegantAdvisoryCard`,
// `ReadingBody` (the reading card's body). The card itself stays `ElegantCard`.
//
// Stateless controls: each takes a params struct (or plain values), paints itself from the tokens and reports input
// through callbacks; the page keeps the value and passes it back.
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

    // critical the toneCritical token, warning the theme's warning colour, action the accent; info, success and
    // neutral the primary text colour.
    static QColor resolve(const QWidget* context, ElegantTone tone);
    // critical the error text colour, action the action text colour, every other tone as resolve.
    static QColor resolveText(const QWidget* context, ElegantTone tone);
};
