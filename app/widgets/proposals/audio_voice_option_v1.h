// One voice that a spoken clip or a video can use, as a proposal offers it: its id, what the user reads
// (label and description) and, when there is one, the address of a short sample to hear it by.
//
// Reading is tolerant: a member of another JSON type counts as absent. An option without a non-empty
// text `id` is no option. The label is the trimmed `label` when that is not blank, else the id.
// `languageCode` may come along; it is not kept.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct AudioVoiceOptionV1 {
    QString id;
    QString label;
    QString description;
    std::optional<QString> sampleUrl;

    static std::optional<AudioVoiceOptionV1> fromJson(const QJsonObject& json);
    // The maps of `list` that read as options, in order; other members are skipped.
    static QList<AudioVoiceOptionV1> listFromJson(const QJsonArray& list);

    friend bool operator==(const AudioVoiceOptionV1&, const AudioVoiceOptionV1&) = default;
};
