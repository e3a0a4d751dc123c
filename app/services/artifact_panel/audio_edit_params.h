// `AudioEditParams`: the immutable description of every edit the audio editor applies to one clip (cut,
// gain, fades, evening out of loudness, reversal, the level and fade of a music bed under the voice), and
// `buildAudioFfmpegArgs`, which turns one value into the complete argument list of one ffmpeg run. Pure: no
// files, no players.
//
//     const AudioEditParams edit = AudioEditParams().copyWith({ .trimStartMs = 1000, .gainDb = 3.0 });
//     const QStringList args = buildAudioFfmpegArgs(info, input, std::nullopt, output, edit);
//
// A default-constructed value is the one default (`AudioEditParams::defaults()`); a reset anywhere replaces
// the current value with it. The type clamps nothing (the editor's controls do). Two values are the same edit
// exactly when their `canonical` texts are equal (gains compared at four decimals).
//
// Times are milliseconds; a `trimEndMs` of 0 or less, or past the source's end, means the end of the source.
//
// Tests: tests/audio_edit/audio_edit_params_test.cpp (golden argument lists).
#pragma once

#include "services/media_tools/ffmpeg_service.h"

#include <QString>
#include <QStringList>

#include <optional>

class AudioEditParams {
public:
    // The named arguments of `copyWith`; an absent one keeps the current value.
    struct Changes {
        std::optional<qint64> trimStartMs;
        std::optional<qint64> trimEndMs;
        std::optional<double> gainDb;
        std::optional<qint64> fadeInMs;
        std::optional<qint64> fadeOutMs;
        std::optional<bool> normalize;
        std::optional<bool> reverse;
        std::optional<double> musicGainDb;
        std::optional<qint64> musicFadeMs;
    };

    static constexpr qint64 kReverseLimitMs = 600000;

    AudioEditParams() = default;
    static const AudioEditParams& defaults();

    qint64 trimStartMs() const { return trimStartMs_; }
    qint64 trimEndMs() const { return trimEndMs_; }
    double gainDb() const { return gainDb_; }
    qint64 fadeInMs() const { return fadeInMs_; }
    qint64 fadeOutMs() const { return fadeOutMs_; }
    bool normalize() const { return normalize_; }
    bool reverse() const { return reverse_; }
    double musicGainDb() const { return musicGainDb_; }
    qint64 musicFadeMs() const { return musicFadeMs_; }

    AudioEditParams copyWith(const Changes& changes) const;
    // Start and end both 0 ("Whole clip").
    AudioEditParams withoutTrim() const;

    // `trimEndMs` when above 0 and not past `durationMs`, else `durationMs`.
    qint64 effectiveEndMs(qint64 durationMs) const;
    // Effective end minus start, or 0.
    qint64 trimmedDurationMs(qint64 durationMs) const;
    // Trimmed duration minus the fade-out, or 0 (a position inside the cut).
    qint64 fadeOutStartMs(qint64 durationMs) const;
    // The cut is longer than 10 minutes: reversal is refused.
    bool reverseTooLongFor(qint64 durationMs) const;
    // Nothing audible changes in the voice (the music fields are not looked at).
    bool isIdentity(qint64 durationMs) const;
    // {"fadeInMs":..,"fadeOutMs":..,"gainDb":..,"musicFadeMs":..,"musicGainDb":..,"normalize":..,"reverse":..,
    //  "trimEndMs":..,"trimStartMs":..} without spaces; gains at four decimals, always with a decimal point.
    QString canonical() const;
    bool sameEditAs(const AudioEditParams& other) const { return canonical() == other.canonical(); }

private:
    qint64 trimStartMs_ = 0;
    qint64 trimEndMs_ = 0;
    double gainDb_ = 0.0;
    qint64 fadeInMs_ = 0;
    qint64 fadeOutMs_ = 0;
    bool normalize_ = false;
    bool reverse_ = false;
    double musicGainDb_ = -14.0;
    qint64 musicFadeMs_ = 1500;
};

// The ordered arguments of one ffmpeg run: the input (and the bed as the second input), the voice filters (or
// the voice and music graph), no picture or metadata, AAC at 192 kbit/s, and last `outputPath` (an ".m4a").
QStringList buildAudioFfmpegArgs(const AudioSourceInfo& input, const QString& inputPath,
                                 const std::optional<QString>& bedPath, const QString& outputPath,
                                 const AudioEditParams& params);
