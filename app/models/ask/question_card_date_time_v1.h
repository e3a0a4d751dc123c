// The date-and-time specification of a question: the proposed moment, the zone it is shown and picked
// in, whether only a day is asked for, which parts the assistant suggests, the bounds and the labels.
// It is read from the "spec" member of an ask's date-time step and the `dateTime` of an older question card, and
// built by other callers from their own data (the editable times of a pending action).
//
// Reading never throws: `value` and `timeZone` must be texts (neither is trimmed nor checked here; the
// date-time question handles a value that does not parse or a zone it does not know), everything else
// of a wrong type counts as absent.
#pragma once

#include "models/wire_enum.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

enum class QuestionCardDateTimePart { date, time };

inline size_t qHash(QuestionCardDateTimePart part, size_t seed = 0) noexcept { return ::qHash(static_cast<int>(part), seed); }

QString toWire(QuestionCardDateTimePart part);
template <>
std::optional<QuestionCardDateTimePart> fromWire<QuestionCardDateTimePart>(const QString& wire);

struct QuestionCardDateTimeV1 {
    QString value;    // ISO-8601; with an offset or "Z" an instant, without one wall-clock time in the zone
    QString timeZone; // IANA zone name
    bool dateOnly = false; // "mode" is exactly "date"
    QSet<QuestionCardDateTimePart> suggested;
    std::optional<QString> min;
    std::optional<QString> max;
    std::optional<QString> hint;
    std::optional<QString> confirmLabel;
    std::optional<QString> cancelLabel;

    static std::optional<QuestionCardDateTimeV1> fromJson(const QJsonObject& json);
    friend bool operator==(const QuestionCardDateTimeV1&, const QuestionCardDateTimeV1&) = default;
};
