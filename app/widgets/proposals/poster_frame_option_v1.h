// One frame of the brand kit that a proposal offers (stand-in until the shared frame model lands).
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct PosterFrameOptionV1 {
    QString id;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> line;
    QString shape;
    QString shapeLabel;
    bool shapeFits = false;

    static std::optional<PosterFrameOptionV1> fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonArray& list);
