// The assistant's plan for a video (payload kind "video-proposal-v1"), or for one part of a video in
// several parts: what it covers or the exact words it speaks, the kind of film, length, shape, quality,
// look, sound and voice, the pictures and clips to use, a script document and, for a filmed piece, the
// frame. The video cards edit a copy through `copyWith`; the host writes each edited part with `toJson`.
//
// Reading rejects the payload (nothing returned) when `script` is absent or null, and when a key read as
// a text, a flag or a number holds another JSON type; nothing is repaired or skipped in its place.
// Tolerant: `durationSec` (anything but a number gives 15), the lists `purposeOptions`, `materials` and
// `voiceOptions` (bad members are skipped), the objects `scriptArtifact`, `frameChoice` and `lengthSec`,
// a purpose's `silent` (only true counts), a pick's `artifactId` (the pick is dropped) and `role` ("subject").
//
// Writing sends the choices, not the menus: the option lists, the frame choice, the script artifact and
// `why` never go back. `frameOverrideId` goes back only when the payload carried the key (even as null) or
// the user picked or cleared a frame since (`frameOverrideSet`), and then as null for no frame.
#pragma once

#include "models/bound_artifact.h"
#include "utils/json_writer.h"
#include "widgets/proposals/audio_voice_option_v1.h"
#include "widgets/proposals/poster_choices.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// An allowed length range in whole seconds; `min` <= `max` always holds.
struct VideoLengthBoundsV1 {
    int min = 1;
    int max = 60;

    // Reads `min` and `max` (numbers, rounded); another type fails the read and names the key in `error`.
    static std::optional<VideoLengthBoundsV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    int clamp(int seconds) const;
    friend bool operator==(const VideoLengthBoundsV1&, const VideoLengthBoundsV1&) = default;
};

// One kind of film on offer.
struct VideoPurposeOptionV1 {
    QString key;
    QString label;
    QString means;
    QString costLine;
    std::optional<QString> kind;
    std::optional<QString> presenter;
    std::optional<QString> footageLine;
    bool silent = false;
    std::optional<VideoLengthBoundsV1> lengthSec;

    // Never rejects an option on its own; a text key holding another type fails the read (`error` set).
    static std::optional<VideoPurposeOptionV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    friend bool operator==(const VideoPurposeOptionV1&, const VideoPurposeOptionV1&) = default;
};

// One picture or clip offered as material; `role` is "subject", "look" or "footage".
struct ArtifactPickV1 {
    QString artifactId;
    QString label;
    QString role = QStringLiteral("subject");
    std::optional<QString> thumbnailUrl;

    // Nothing when the value is not an object or has no non-empty text `artifactId`; a `label` or
    // `thumbnailUrl` of another type fails the read (`error` set).
    static std::optional<ArtifactPickV1> fromJson(const QJsonValue& value, QString* error = nullptr);
    OrderedJsonObject toJson() const;
    friend bool operator==(const ArtifactPickV1&, const ArtifactPickV1&) = default;
};

// The frames offered for a filmed video; `picked` is carried, not shown.
struct VideoFrameChoiceV1 {
    QString picked;
    std::optional<QString> suggested;
    QList<PosterFrameOptionV1> options;

    // Nothing unless the value is an object with a text `picked` and a list `options`; then a
    // `suggested` of another type fails the read (`error` set).
    static std::optional<VideoFrameChoiceV1> fromJson(const QJsonValue& value, QString* error = nullptr);
    OrderedJsonObject toJson() const;
};

struct VideoProposalPayloadV1 {
    QString proposalId;
    std::optional<QString> frameOverrideId;
    bool frameOverrideSet = false;
    std::optional<VideoFrameChoiceV1> frameChoice;
    std::optional<QString> voice;
    std::optional<QList<AudioVoiceOptionV1>> voiceOptions;
    std::optional<QString> purpose;
    std::optional<QList<VideoPurposeOptionV1>> purposeOptions;
    QList<ArtifactPickV1> materials;
    std::optional<QString> scriptArtifactId;
    std::optional<QString> scriptTitle;
    std::optional<QString> scriptHint;
    std::optional<BoundArtifact> scriptArtifact;
    QString script;
    std::optional<QString> narrationText;
    QString covers;
    QString summary;
    QString style = QStringLiteral("motion");
    QString presenter = QStringLiteral("none");
    int durationSec = 15;
    QString aspect = QStringLiteral("16:9");
    QString quality = QStringLiteral("good");
    QString writingStyle = QStringLiteral("straightforward");
    QString visualStyle = QStringLiteral("expressive");
    bool scriptIsProse = false;
    int scriptWordCount = 0;
    bool narration = true;
    bool backgroundMusic = false;
    std::optional<QString> kind;
    std::optional<double> estimatedUsd;
    std::optional<QMap<QString, QString>> why;

    // `error` (when given) names the first key of the wrong type.
    static std::optional<VideoProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toJson() const;
    // toJson as a QJsonObject (the host's answer is built from those).
    QJsonObject toJsonObject() const;

    struct Changes {
        std::optional<QString> aspect;
        std::optional<bool> backgroundMusic;
        bool clearFrameOverride = false;
        std::optional<int> durationSec;
        std::optional<QString> frameOverrideId;
        std::optional<QString> kind;
        std::optional<QList<ArtifactPickV1>> materials;
        std::optional<bool> narration;
        std::optional<QString> presenter; // also sets `style`: "avatar" for "full", else "motion"
        std::optional<QString> purpose;
        std::optional<QString> quality;
        std::optional<QString> visualStyle;
        std::optional<QString> voice;
    };
    VideoProposalPayloadV1 copyWith(const Changes& changes) const;

    bool hasScriptDocument() const { return scriptArtifactId && !scriptArtifactId->isEmpty(); }
};

// The summary read for a payload without a usable `summary`: the script itself up to 60 characters,
// else its first 60 characters trimmed and an ellipsis.
QString videoSummaryFromScript(const QString& script);
