#include "widgets/proposals/audio_voice_option_v1.h"

#include "utils/json_read.h"

#include <QJsonArray>

std::optional<AudioVoiceOptionV1> AudioVoiceOptionV1::fromJson(const QJsonObject& json)
{
    const QString id = json::readString(json, u"id");
    if (id.isEmpty())
        return std::nullopt;
    AudioVoiceOptionV1 option;
    option.id = id;
    const QString label = json::readString(json, u"label").trimmed();
    option.label = label.isEmpty() ? id : label;
    option.description = json::readString(json, u"description");
    option.sampleUrl = json::optString(json, u"sampleUrl");
    return option;
}

QList<AudioVoiceOptionV1> AudioVoiceOptionV1::listFromJson(const QJsonArray& list)
{
    QList<AudioVoiceOptionV1> options;
    for (const QJsonValue& member : list) {
        if (!member.isObject())
            continue;
        if (auto option = fromJson(member.toObject()))
            options.append(*option);
    }
    return options;
}
