// An operator whom the signed-in user supports (one entry of the session's supporterOf list).
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct SupporterOf {
    QString operatorId;

    // `operatorId` must be a text when present (else the read fails).
    static std::optional<SupporterOf> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toJson() const;

    bool operator==(const SupporterOf&) const = default;
};
