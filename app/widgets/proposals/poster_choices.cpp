#include "widgets/proposals/poster_choices.h"

#include "widgets/proposals/proposal_json_read.h"

#include <QJsonArray>

std::optional<PosterFrameOptionV1> PosterFrameOptionV1::fromJson(const QJsonObject& object, bool& bad)
{
    const std::optional<QString> id = proposal_json::strictString(object, QStringLiteral("id"), bad);
    PosterFrameOptionV1 option;
    option.thumbnailUrl = proposal_json::strictString(object, QStringLiteral("thumbnailUrl"), bad);
    option.line = proposal_json::strictString(object, QStringLiteral("line"), bad);
    option.shape = proposal_json::strictString(object, QStringLiteral("shape"), bad).value_or(QString());
    option.shapeLabel = proposal_json::strictString(object, QStringLiteral("shapeLabel"), bad).value_or(QString());
    option.shapeFits = object.value(QStringLiteral("shapeFits")) == QJsonValue(true);
    if (!id || id->isEmpty())
        return std::nullopt;
    option.id = *id;
    return option;
}

std::optional<PosterFrameOptionV1> PosterFrameOptionV1::fromJson(const QJsonObject& object)
{
    bool bad = false;
    auto option = fromJson(object, bad);
    if (bad)
        return std::nullopt;
    return option;
}

QJsonObject PosterFrameOptionV1::toJson() const
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("thumbnailUrl"), proposal_json::stringOrNull(thumbnailUrl) },
             { QStringLiteral("line"), proposal_json::stringOrNull(line) },
             { QStringLiteral("shape"), shape },
             { QStringLiteral("shapeLabel"), shapeLabel },
             { QStringLiteral("shapeFits"), shapeFits } };
}

QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonValue& list, bool& bad)
{
    return proposal_json::objectList<PosterFrameOptionV1>(
        list, [](const QJsonObject& object, bool& flag) { return PosterFrameOptionV1::fromJson(object, flag); }, bad);
}

QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonValue& list)
{
    // Each option on its own: one that does not read is left out, the others stay.
    QList<PosterFrameOptionV1> options;
    for (const QJsonValue& member : list.toArray()) {
        if (!member.isObject())
            continue;
        if (auto option = PosterFrameOptionV1::fromJson(member.toObject()))
            options.append(*option);
    }
    return options;
}

std::optional<PosterFrameChoiceV1> PosterFrameChoiceV1::fromJson(const QJsonValue& value, bool& bad)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> picked = proposal_json::strictString(object, QStringLiteral("picked"), bad);
    PosterFrameChoiceV1 choice;
    choice.suggested = proposal_json::strictString(object, QStringLiteral("suggested"), bad);
    const QJsonValue options = object.value(QStringLiteral("options"));
    choice.options = frameOptionsFromJson(options, bad);
    choice.unframed = proposal_json::stringMembers(object.value(QStringLiteral("unframed")));
    if (!picked || !options.isArray())
        return std::nullopt;
    choice.picked = *picked;
    return choice;
}

QJsonObject PosterFrameChoiceV1::toJson() const
{
    return { { QStringLiteral("picked"), picked },
             { QStringLiteral("suggested"), proposal_json::stringOrNull(suggested) },
             { QStringLiteral("options"), proposal_json::toJsonList(options) },
             { QStringLiteral("unframed"), QJsonArray::fromStringList(unframed) } };
}

std::optional<PosterPictureOptionV1> PosterPictureOptionV1::fromJson(const QJsonObject& object, bool& bad)
{
    const std::optional<QString> id = proposal_json::strictString(object, QStringLiteral("id"), bad);
    PosterPictureOptionV1 option;
    option.thumbnailUrl = proposal_json::strictString(object, QStringLiteral("thumbnailUrl"), bad);
    option.line = proposal_json::strictString(object, QStringLiteral("line"), bad);
    const QJsonValue probability = object.value(QStringLiteral("probability"));
    if (probability.isDouble())
        option.probability = probability.toDouble();
    if (!id || id->isEmpty())
        return std::nullopt;
    option.id = *id;
    return option;
}

QJsonObject PosterPictureOptionV1::toJson() const
{
    QJsonObject out { { QStringLiteral("id"), id },
                      { QStringLiteral("thumbnailUrl"), proposal_json::stringOrNull(thumbnailUrl) },
                      { QStringLiteral("line"), proposal_json::stringOrNull(line) } };
    if (probability)
        out.insert(QStringLiteral("probability"), *probability);
    return out;
}

std::optional<PosterPictureChoiceV1> PosterPictureChoiceV1::fromJson(const QJsonValue& value, bool& bad)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> source = proposal_json::strictString(object, QStringLiteral("source"), bad);
    const std::optional<QString> picked = proposal_json::strictString(object, QStringLiteral("picked"), bad);
    const QJsonValue options = object.value(QStringLiteral("options"));
    PosterPictureChoiceV1 choice;
    choice.options = proposal_json::objectList<PosterPictureOptionV1>(
        options, [](const QJsonObject& member, bool& flag) { return PosterPictureOptionV1::fromJson(member, flag); }, bad);
    if (!source || !picked || !options.isArray())
        return std::nullopt;
    choice.source = *source;
    choice.picked = *picked;
    return choice;
}

QJsonObject PosterPictureChoiceV1::toJson() const
{
    return { { QStringLiteral("source"), source },
             { QStringLiteral("picked"), picked },
             { QStringLiteral("options"), proposal_json::toJsonList(options) } };
}
