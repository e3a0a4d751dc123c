// An operator whom the signed-in user supports (one entry of the session's supporterOf list).
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

struct SupporterOf {
    QString operatorId;

    // `operatorId` must be a text when present (else ModelReadError).
    static SupporterOf fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};
