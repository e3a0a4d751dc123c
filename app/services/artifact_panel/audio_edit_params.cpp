#include "services/artifact_panel/audio_edit_params.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Seconds with exactly three decimals ("1.500").
QString audioParamsSec(double ms)
{
    return QString::number(ms / 1000.0, 'f', 3);
}

// Three decimals with trailing zeros and a trailing point removed ("3", "-2.5", "0.001").
QString audioParamsNum(double value)
{
    QString text = QString::number(value, 'f', 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// A gain as the canonical text writes it: rounded to four decimals, read back, and written as a JSON number that
// keeps its decimal point (0.0, -14.0, 2.5).
QString audioParamsCanonicalDouble(double value)
{
    double rounded = QString::number(value, 'f', 4).toDouble();
    if (rounded == 0.0)
        rounded = 0.0; // no negative zero
    QString text = QString::number(rounded, 'g', 17);
    // The shortest form that reads back to the same double.
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(rounded, 'g', precision);
        if (candidate.toDouble() == rounded) {
            text = candidate;
            break;
        }
    }
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString audioParamsBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

const AudioEditParams& AudioEditParams::defaults()
{
    static const AudioEditParams value;
    return value;
}

AudioEditParams AudioEditParams::copyWith(const Changes& changes) const
{
    AudioEditParams next = *this;
    if (changes.trimStartMs)
        next.trimStartMs_ = *changes.trimStartMs;
    if (changes.trimEndMs)
        next.trimEndMs_ = *changes.trimEndMs;
    if (changes.gainDb)
        next.gainDb_ = *changes.gainDb;
    if (changes.fadeInMs)
        next.fadeInMs_ = *changes.fadeInMs;
    if (changes.fadeOutMs)
        next.fadeOutMs_ = *changes.fadeOutMs;
    if (changes.normalize)
        next.normalize_ = *changes.normalize;
    if (changes.reverse)
        next.reverse_ = *changes.reverse;
    if (changes.musicGainDb)
        next.musicGainDb_ = *changes.musicGainDb;
    if (changes.musicFadeMs)
        next.musicFadeMs_ = *changes.musicFadeMs;
    return next;
}

AudioEditParams AudioEditParams::withoutTrim() const
{
    return copyWith({ .trimStartMs = 0, .trimEndMs = 0 });
}

qint64 AudioEditParams::effectiveEndMs(qint64 durationMs) const
{
    return trimEndMs_ > 0 && trimEndMs_ <= durationMs ? trimEndMs_ : durationMs;
}

qint64 AudioEditParams::trimmedDurationMs(qint64 durationMs) const
{
    return std::max<qint64>(effectiveEndMs(durationMs) - trimStartMs_, 0);
}

qint64 AudioEditParams::fadeOutStartMs(qint64 durationMs) const
{
    return std::max<qint64>(trimmedDurationMs(durationMs) - fadeOutMs_, 0);
}

bool AudioEditParams::reverseTooLongFor(qint64 durationMs) const
{
    return trimmedDurationMs(durationMs) > kReverseLimitMs;
}

bool AudioEditParams::isIdentity(qint64 durationMs) const
{
    return trimStartMs_ == 0 && effectiveEndMs(durationMs) == durationMs && std::abs(gainDb_) < 0.001 && fadeInMs_ == 0
        && fadeOutMs_ == 0 && !normalize_ && !reverse_;
}

QString AudioEditParams::canonical() const
{
    return QStringLiteral("{\"fadeInMs\":%1,\"fadeOutMs\":%2,\"gainDb\":%3,\"musicFadeMs\":%4,\"musicGainDb\":%5,"
                          "\"normalize\":%6,\"reverse\":%7,\"trimEndMs\":%8,\"trimStartMs\":%9}")
        .arg(QString::number(fadeInMs_), QString::number(fadeOutMs_), audioParamsCanonicalDouble(gainDb_),
             QString::number(musicFadeMs_), audioParamsCanonicalDouble(musicGainDb_), audioParamsBool(normalize_),
             audioParamsBool(reverse_), QString::number(trimEndMs_), QString::number(trimStartMs_));
}

QStringList buildAudioFfmpegArgs(const AudioSourceInfo& input, const QString& inputPath,
                                 const std::optional<QString>& bedPath, const QString& outputPath,
                                 const AudioEditParams& params)
{
    const qint64 duration = input.durationMs;
    const qint64 end = params.effectiveEndMs(duration);
    const qint64 trimmed = params.trimmedDurationMs(duration);
    const double trimmedSeconds = double(trimmed) / 1000.0;

    QStringList args { QStringLiteral("-y"), QStringLiteral("-hide_banner"), QStringLiteral("-i"), inputPath };
    if (bedPath)
        args << QStringLiteral("-i") << *bedPath;

    QStringList voice;
    if (params.trimStartMs() > 0 || end < duration) {
        voice << QStringLiteral("atrim=start=") + audioParamsSec(double(params.trimStartMs())) + QStringLiteral(":end=")
                + audioParamsSec(double(end));
        voice << QStringLiteral("asetpts=PTS-STARTPTS");
    }
    if (params.reverse())
        voice << QStringLiteral("areverse");
    if (std::abs(params.gainDb()) >= 0.001)
        voice << QStringLiteral("volume=") + audioParamsNum(params.gainDb()) + QStringLiteral("dB");
    if (params.fadeInMs() > 0)
        voice << QStringLiteral("afade=t=in:st=0:d=") + audioParamsSec(double(params.fadeInMs()));
    if (params.fadeOutMs() > 0 && trimmed > 0) {
        const double length = trimmed < params.fadeOutMs() ? trimmedSeconds : double(params.fadeOutMs()) / 1000.0;
        voice << QStringLiteral("afade=t=out:st=") + audioParamsSec(double(params.fadeOutStartMs(duration)))
                + QStringLiteral(":d=") + QString::number(length, 'f', 3);
    }
    if (params.normalize())
        voice << QStringLiteral("loudnorm=I=-16:TP=-1.5:LRA=11");

    if (bedPath) {
        QStringList music { QStringLiteral("aloop=loop=-1:size=2000000000"),
                            QStringLiteral("atrim=start=0:end=") + audioParamsSec(double(trimmed)),
                            QStringLiteral("asetpts=PTS-STARTPTS") };
        if (std::abs(params.musicGainDb()) >= 0.001)
            music << QStringLiteral("volume=") + audioParamsNum(params.musicGainDb()) + QStringLiteral("dB");
        const double fade = std::clamp(double(params.musicFadeMs()) / 1000.0, 0.0, std::max(trimmedSeconds / 2.0, 0.0));
        if (fade > 0) {
            music << QStringLiteral("afade=t=in:st=0:d=") + QString::number(fade, 'f', 3);
            music << QStringLiteral("afade=t=out:st=") + QString::number(trimmedSeconds - fade, 'f', 3)
                    + QStringLiteral(":d=") + QString::number(fade, 'f', 3);
        }
        const QString graph = QStringLiteral("[0:a]") + (voice.isEmpty() ? QStringLiteral("anull") : voice.join(QLatin1Char(',')))
            + QStringLiteral("[v];[1:a]") + music.join(QLatin1Char(','))
            + QStringLiteral("[m];[v][m]amix=inputs=2:duration=first:dropout_transition=0:normalize=0[out]");
        args << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map") << QStringLiteral("[out]");
    } else if (!voice.isEmpty()) {
        args << QStringLiteral("-af") << voice.join(QLatin1Char(','));
    }

    args << QStringLiteral("-vn") << QStringLiteral("-map_metadata") << QStringLiteral("-1") << QStringLiteral("-c:a")
         << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("192k") << outputPath;
    return args;
}
