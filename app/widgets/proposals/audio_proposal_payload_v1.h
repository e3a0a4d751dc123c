// The assistant's plan for a spoken clip (payload kind "audio-proposal-v1"): the words, how they are to
// be said and the voice, with the voices to choose from and the card's own summary and estimate.
//
// Reading: `proposalId`, `text` (required), `direction` (trimmed), `voice`, `languageCode` and `summary`
// (trimmed) must be texts or absent/null; any other type rejects the whole payload. `voiceOptions`,
// `estimatedSec` (any number, rounded) and `why` are tolerant: another type counts as absent. Without
// `voice` the first voice option's id is the voice.
//
// Writing sends back only what the user may change: `proposalId`, `text`, `direction` ("" for none),
// `voice`, then `languageCode` when it came. The options, the estimate, the summary and the reasons stay
// on the client.
#pragma once

#include "utils/json_writer.h"
#include "widgets/proposals/audio_voice_option_v1.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct AudioProposalPayloadV1 {
    QString proposalId;
    QString text;
    std::optional<QString> direction;
    QString voice;
    QList<AudioVoiceOptionV1> voiceOptions;
    std::optional<QString> languageCode;
    std::optional<int> estimatedSec;
    QString summary;
    std::optional<QMap<QString, QString>> why;

    static std::optional<AudioProposalPayloadV1> fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<QString> direction;
        std::optional<QString> text;
        std::optional<QString> voice;
    };
    // The payload with each given value in place of the old one.
    AudioProposalPayloadV1 copyWith(const Changes& changes) const;

    // The first voice option with `voice` as its id, else nothing.
    const AudioVoiceOptionV1* currentVoiceOption() const;
};
