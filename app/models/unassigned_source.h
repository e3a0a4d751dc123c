// A source the user has connected but not yet placed on the business map.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct UnassignedSource {
    QString streamId;
    QString label;
    std::optional<QString> detail; // trimmed; none when blank

    // Text forms of the keys; never fails.
    static UnassignedSource fromJson(const QJsonObject& json);
};
