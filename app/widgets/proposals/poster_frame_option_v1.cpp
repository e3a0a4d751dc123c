#include "widgets/proposals/poster_frame_option_v1.h"

#include "utils/json_read.h"

#include <QJsonArray>

std::optional<PosterFrameOptionV1> PosterFrameOptionV1::fromJson(const QJsonObject& json)
{
    StrictJsonReader r(json);
    PosterFrameOptionV1 option;
    option.id = r.string(u"id");
    option.thumbnailUrl = r.optString(u"thumbnailUrl");
    option.line = r.optString(u"line");
    option.shape = r.optString(u"shape").value_or(QString());
    option.shapeLabel = r.optString(u"shapeLabel").value_or(QString());
    option.shapeFits = json.value(QStringLiteral("shapeFits")) == QJsonValue(true);
    if (!r.ok() || option.id.isEmpty())
        return std::nullopt;
    return option;
}

OrderedJsonObject PosterFrameOptionV1::toJson() const
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("thumbnailUrl"), thumbnailUrl ? OrderedJsonValue(*thumbnailUrl) : OrderedJsonValue() },
             { QStringLiteral("line"), line ? OrderedJsonValue(*line) : OrderedJsonValue() },
             { QStringLiteral("shape"), shape },
             { QStringLiteral("shapeLabel"), shapeLabel },
             { QStringLiteral("shapeFits"), shapeFits } };
}

QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonArray& list)
{
    QList<PosterFrameOptionV1> options;
    for (const QJsonValue& member : list)
        if (member.isObject())
            if (auto option = PosterFrameOptionV1::fromJson(member.toObject()))
                options.append(*option);
    return options;
}
