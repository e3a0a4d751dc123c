// The digest settings: whether digests are mailed and the three hours they are put together.
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>

struct DigestPrefs {
    bool emailEnabled = true;
    int morningHour = 8;
    int middayHour = 13;
    int eveningHour = 19;

    // Each key absent takes its default; hours take a number's integer part. A value of the wrong
    // type fails the read.
    static std::optional<DigestPrefs> fromJson(const QJsonObject& json, QString* error = nullptr);
    // emailEnabled, morningHour, middayHour, eveningHour.
    OrderedJsonObject toJson() const;

    friend bool operator==(const DigestPrefs&, const DigestPrefs&) = default;
};
