#include "widgets/proposals/video_proposal_rules.h"

#include "utils/url_helpers.h"

#include <algorithm>
#include <limits>

namespace video_proposal_rules {

std::optional<QString> spokenWords(const VideoProposalPayloadV1& payload)
{
    if (!payload.narrationText)
        return std::nullopt;
    const QString words = payload.narrationText->trimmed();
    if (words.isEmpty() || words.size() > 5000)
        return std::nullopt;
    return words;
}

const VideoPurposeOptionV1* purposeRow(const VideoProposalPayloadV1& payload)
{
    if (!payload.purpose || !payload.purposeOptions)
        return nullptr;
    for (const VideoPurposeOptionV1& option : *payload.purposeOptions)
        if (option.key == *payload.purpose)
            return &option;
    return nullptr;
}

bool isSilent(const VideoProposalPayloadV1& payload)
{
    const VideoPurposeOptionV1* row = purposeRow(payload);
    return row && row->silent;
}

int lengthStep(qint64 width)
{
    static const int steps[] = { 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600 };
    for (int step : steps)
        if (width / step + 1 <= kMaxLengthChips)
            return step;
    // Wider than 29 hours: whole hours, as many as it takes to stay within the list's size.
    const qint64 hours = (width / 3600 + kMaxLengthChips - 2) / (kMaxLengthChips - 1);
    return int(std::min<qint64>(hours * 3600, std::numeric_limits<int>::max() / 2));
}

LengthChoices lengthChoices(const VideoProposalPayloadV1& payload)
{
    LengthChoices choices;
    if (spokenWords(payload)) {
        choices.control = LengthControl::none;
        return choices;
    }
    const VideoPurposeOptionV1* row = purposeRow(payload);
    QList<int> seconds;
    if (row && row->lengthSec) {
        const VideoLengthBoundsV1 bounds = *row->lengthSec;
        const qint64 width = qint64(bounds.max) - bounds.min;
        const int step = lengthStep(width);
        choices.control = step == 1 ? LengthControl::chips : LengthControl::select;
        for (qint64 value = bounds.min; value < bounds.max; value += step)
            seconds.append(int(value));
        seconds.append(bounds.max);
    } else {
        seconds = { 15, 30, 45, 60 };
    }
    if (!seconds.contains(payload.durationSec))
        seconds.append(payload.durationSec);
    std::sort(seconds.begin(), seconds.end());
    seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
    if (!(row && row->lengthSec))
        choices.control = seconds.size() > 4 ? LengthControl::select : LengthControl::segmented;
    choices.seconds = seconds;
    return choices;
}

QString totalLabel(const QList<VideoProposalPayloadV1>& parts)
{
    qint64 total = 0;
    for (const VideoProposalPayloadV1& part : parts)
        total += part.durationSec;
    if (total < 60)
        return QString::number(total) + QStringLiteral(" seconds in total");
    const qint64 minutes = total / 60;
    const qint64 rest = total % 60;
    QString line = minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes");
    if (rest != 0)
        line += QLatin1Char(' ') + QString::number(rest) + QStringLiteral(" seconds");
    return line + QStringLiteral(" in total");
}

QString partsLine(const QList<VideoProposalPayloadV1>& parts)
{
    return QString::number(parts.size()) + QStringLiteral(" parts \u2014 ") + totalLabel(parts) + QLatin1Char('.');
}

VideoProposalPayloadV1 choosePurpose(const VideoProposalPayloadV1& payload, const QString& key)
{
    const VideoPurposeOptionV1* option = nullptr;
    if (payload.purposeOptions)
        for (const VideoPurposeOptionV1& candidate : *payload.purposeOptions)
            if (candidate.key == key) {
                option = &candidate;
                break;
            }
    const bool wasSilent = isSilent(payload);
    const bool nowSilent = option && option->silent;
    VideoProposalPayloadV1::Changes changes;
    if (option && option->presenter)
        changes.presenter = option->presenter;
    if (option && option->kind)
        changes.kind = option->kind;
    if ((option && option->presenter == QStringLiteral("full")) || (wasSilent && !nowSilent))
        changes.narration = true;
    else if (nowSilent)
        changes.narration = false;
    if (nowSilent)
        changes.backgroundMusic = false;
    if (option && option->lengthSec)
        changes.durationSec = option->lengthSec->clamp(payload.durationSec);
    else if (wasSilent && payload.durationSec < 15)
        changes.durationSec = 15;
    changes.purpose = key;
    return payload.copyWith(changes);
}

QString soundHint(const VideoProposalPayloadV1& payload)
{
    if (isSilent(payload))
        return QStringLiteral("This one has no sound.");
    if (payload.presenter == QLatin1String("full"))
        return QStringLiteral("The presenter speaks the words. Add music underneath if you want it.");
    if (payload.narration && payload.backgroundMusic)
        return QStringLiteral("Voice-over and music, on separate tracks \u2014 music sits under the voice.");
    if (payload.narration)
        return QStringLiteral("A voice reads it out over the animation.");
    if (payload.backgroundMusic)
        return QStringLiteral("Music only \u2014 no one speaks.");
    return QStringLiteral("Silent. The animation carries it on its own.");
}

std::optional<QString> qualityHint(const QString& quality)
{
    if (quality == QLatin1String("regular"))
        return QStringLiteral("Fastest, and uses the least of your allowance. Good for a first pass or something internal.");
    if (quality == QLatin1String("good"))
        return QStringLiteral("The balance most work wants \u2014 noticeably better design, still quick.");
    if (quality == QLatin1String("best"))
        return QStringLiteral("The most care taken over the design, and the slowest. Worth it when the result really matters.");
    return std::nullopt;
}

std::optional<QString> lookHint(const QString& visualStyle)
{
    if (visualStyle == QLatin1String("restrained"))
        return QStringLiteral("Typographic and calm \u2014 tight palette, generous space, motion that eases. Right for corporate or instructional work.");
    if (visualStyle == QLatin1String("expressive"))
        return QStringLiteral("Designed and animated \u2014 confident colour, diagrams that build as they are explained. The house style.");
    if (visualStyle == QLatin1String("bold"))
        return QStringLiteral("Dramatic scale, full-bleed colour, type used as image. Striking, and less predictable.");
    return std::nullopt;
}

std::optional<QString> shapeHint(const QString& aspect)
{
    if (aspect == QLatin1String("16:9"))
        return QStringLiteral("Wide \u2014 YouTube, a website, a screen in the room.");
    if (aspect == QLatin1String("9:16"))
        return QStringLiteral("Tall \u2014 Reels, Stories, TikTok.");
    if (aspect == QLatin1String("1:1"))
        return QStringLiteral("Square \u2014 feed posts.");
    return std::nullopt;
}

QString shapeLabel(const QString& aspect)
{
    if (aspect == QLatin1String("16:9"))
        return QStringLiteral("Wide");
    if (aspect == QLatin1String("9:16"))
        return QStringLiteral("Tall");
    if (aspect == QLatin1String("1:1"))
        return QStringLiteral("Square");
    return aspect;
}

QString onScreenHint(const VideoProposalPayloadV1& payload)
{
    if (payload.presenter == QLatin1String("full"))
        return QStringLiteral("A presenter reads the words to camera.");
    if (payload.kind == QStringLiteral("cinematic"))
        return QStringLiteral("Filmed scenes and pictures. No one on screen.");
    return QStringLiteral("Animated graphics and type. No one on screen.");
}

std::optional<QString> lengthHint(const VideoProposalPayloadV1& payload)
{
    if (spokenWords(payload))
        return QStringLiteral("Set by the script \u2014 the video runs as long as its words take to say.");
    if (payload.durationSec > 30)
        return QStringLiteral("Longer videos have less happening on screen. Under 30 seconds is the sweet spot.");
    return std::nullopt;
}

QString purposeHint(const VideoProposalPayloadV1& payload, bool multiPart)
{
    QStringList pieces;
    if (multiPart && payload.purposeOptions && !payload.purposeOptions->isEmpty())
        pieces << QStringLiteral("Applies to the whole video.");
    if (const VideoPurposeOptionV1* row = purposeRow(payload)) {
        if (!row->means.isEmpty())
            pieces << row->means;
        if (row->footageLine && !row->footageLine->isEmpty())
            pieces << *row->footageLine;
        if (row->lengthSec)
            pieces << QStringLiteral("%1 to %2 seconds.").arg(row->lengthSec->min).arg(row->lengthSec->max);
        if (!row->costLine.isEmpty())
            pieces << row->costLine;
    }
    return pieces.join(QLatin1Char(' '));
}

QList<std::pair<QString, QString>> purposeChoices(const VideoProposalPayloadV1& payload, bool multiPart,
                                                  const std::optional<QString>& received)
{
    QList<std::pair<QString, QString>> choices;
    bool current = false;
    if (payload.purposeOptions) {
        for (const VideoPurposeOptionV1& option : *payload.purposeOptions) {
            current = current || option.key == payload.purpose;
            if (multiPart && option.silent && option.key != received)
                continue;
            choices.append({ option.key, option.label.isEmpty() ? option.key : option.label });
        }
    }
    if (payload.purpose && !current)
        choices.append({ *payload.purpose, *payload.purpose });
    return choices;
}

std::optional<QString> scriptSaveAddress(const BoundArtifact& script, const QList<BoundArtifact>& boundToConversation)
{
    // The conversation's own binding decides, not what the payload says of the artifact.
    if (script.artifactId.isEmpty())
        return std::nullopt;
    const auto bound = std::find_if(boundToConversation.begin(), boundToConversation.end(),
                                    [&script](const BoundArtifact& artifact) { return artifact.artifactId == script.artifactId; });
    if (bound == boundToConversation.end())
        return std::nullopt;
    if (bound->role != BoundArtifactRole::created && bound->role != BoundArtifactRole::derived)
        return std::nullopt;
    return QStringLiteral("/documents/") + url::pathSegment(script.artifactId) + QStringLiteral("/content");
}

} // namespace video_proposal_rules
