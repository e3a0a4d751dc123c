// What the server answers about one input stream's settings after a change, as far as the client reads
// it: the cadence it applied and, when that differs from what was asked, its note on why.
//
// Both readers are lenient: numbers are taken as whole minutes (a fraction is cut off), a missing or
// mistyped field gives its default.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The server's note on a changed cadence.
struct CadenceAdjustment {
    std::optional<int> requested;
    int applied = 0;
    QString reason;
    QString message;

    static CadenceAdjustment fromJson(const QJsonObject& json);
    friend bool operator==(const CadenceAdjustment&, const CadenceAdjustment&) = default;
};

struct ConnectionStreamSettings {
    int cadenceMinutes = 60;
    std::optional<CadenceAdjustment> cadenceAdjustment; // when the answer's member is an object

    // The bare settings object (not inside an answer envelope).
    static ConnectionStreamSettings fromJson(const QJsonObject& json);
};
