#include "widgets/proposals/video_proposal_payload_v1.h"

#include "models/interrupts/why_map.h"
#include "utils/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

// A JSON number to the nearest whole number (halves away from zero), kept within int.
int videoPayloadWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

// A number at `key` rounded, or nothing; a value of another type fails the read.
std::optional<int> videoPayloadOptWhole(StrictJsonReader& r, QStringView key)
{
    if (const auto number = r.optDouble(key))
        return videoPayloadWhole(*number);
    return std::nullopt;
}

bool videoPayloadFail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QString videoSummaryFromScript(const QString& script)
{
    constexpr qsizetype kLength = 60;
    if (script.size() <= kLength)
        return script;
    return script.left(kLength).trimmed() + QChar(0x2026);
}

std::optional<VideoLengthBoundsV1> VideoLengthBoundsV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("lengthSec"));
    VideoLengthBoundsV1 bounds;
    bounds.min = videoPayloadOptWhole(r, u"min").value_or(1);
    bounds.max = videoPayloadOptWhole(r, u"max").value_or(60);
    if (!r.ok()) {
        videoPayloadFail(error, r.error());
        return std::nullopt;
    }
    bounds.max = std::max(bounds.max, bounds.min);
    return bounds;
}

int VideoLengthBoundsV1::clamp(int seconds) const
{
    return std::clamp(seconds, min, max);
}

std::optional<VideoPurposeOptionV1> VideoPurposeOptionV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("purposeOption"));
    VideoPurposeOptionV1 option;
    option.key = r.optString(u"key").value_or(QString());
    option.label = r.optString(u"label").value_or(QString());
    option.means = r.optString(u"means").value_or(QString());
    option.costLine = r.optString(u"costLine").value_or(QString());
    option.kind = r.optString(u"kind");
    option.presenter = r.optString(u"presenter");
    option.footageLine = r.optString(u"footageLine");
    r.optString(u"output");
    option.silent = json.value(QStringLiteral("silent")) == QJsonValue(true);
    if (!r.ok()) {
        videoPayloadFail(error, r.error());
        return std::nullopt;
    }
    const QJsonValue length = json.value(QStringLiteral("lengthSec"));
    if (length.isObject()) {
        option.lengthSec = VideoLengthBoundsV1::fromJson(length.toObject(), error);
        if (!option.lengthSec)
            return std::nullopt;
    }
    return option;
}

std::optional<ArtifactPickV1> ArtifactPickV1::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QJsonValue id = json.value(QStringLiteral("artifactId"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    StrictJsonReader r(json, QStringLiteral("material"));
    ArtifactPickV1 pick;
    pick.artifactId = id.toString();
    pick.label = r.optString(u"label").value_or(QString());
    pick.thumbnailUrl = r.optString(u"thumbnailUrl");
    const QJsonValue role = json.value(QStringLiteral("role"));
    if (role == QJsonValue(QStringLiteral("look")) || role == QJsonValue(QStringLiteral("footage")))
        pick.role = role.toString();
    if (!r.ok()) {
        videoPayloadFail(error, r.error());
        return std::nullopt;
    }
    return pick;
}

OrderedJsonObject ArtifactPickV1::toJson() const
{
    OrderedJsonObject json { { QStringLiteral("artifactId"), artifactId },
                             { QStringLiteral("label"), label },
                             { QStringLiteral("role"), role } };
    json.insertIf(QStringLiteral("thumbnailUrl"), thumbnailUrl);
    return json;
}

std::optional<VideoFrameChoiceV1> VideoFrameChoiceV1::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QJsonValue picked = json.value(QStringLiteral("picked"));
    const QJsonValue options = json.value(QStringLiteral("options"));
    if (!picked.isString() || !options.isArray())
        return std::nullopt;
    StrictJsonReader r(json, QStringLiteral("frameChoice"));
    VideoFrameChoiceV1 choice;
    choice.picked = picked.toString();
    choice.suggested = r.optString(u"suggested");
    if (!r.ok()) {
        videoPayloadFail(error, r.error());
        return std::nullopt;
    }
    choice.options = frameOptionsFromJson(options.toArray());
    return choice;
}

OrderedJsonObject VideoFrameChoiceV1::toJson() const
{
    OrderedJsonArray list;
    for (const PosterFrameOptionV1& option : options)
        list.append(option.toJson());
    return { { QStringLiteral("picked"), picked },
             { QStringLiteral("suggested"), suggested ? OrderedJsonValue(*suggested) : OrderedJsonValue() },
             { QStringLiteral("options"), list } };
}

std::optional<VideoProposalPayloadV1> VideoProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    const QJsonValue scriptValue = json.value(QStringLiteral("script"));
    if (scriptValue.isUndefined() || scriptValue.isNull())
        return std::nullopt;
    StrictJsonReader r(json, QStringLiteral("videoProposal"));
    VideoProposalPayloadV1 p;
    p.script = r.string(u"script");
    p.proposalId = r.optString(u"proposalId").value_or(QString());
    const QString summary = r.optString(u"summary").value_or(QString()).trimmed();
    p.summary = summary.isEmpty() ? videoSummaryFromScript(p.script) : summary;
    const std::optional<QString> style = r.optString(u"style");
    p.style = style.value_or(QStringLiteral("motion"));
    if (const auto presenter = r.optString(u"presenter"))
        p.presenter = *presenter;
    else
        p.presenter = style == QStringLiteral("avatar") ? QStringLiteral("full") : QStringLiteral("none");
    const QJsonValue duration = json.value(QStringLiteral("durationSec"));
    p.durationSec = duration.isDouble() ? videoPayloadWhole(duration.toDouble()) : 15;
    p.aspect = r.optString(u"aspect").value_or(QStringLiteral("16:9"));
    p.quality = r.optString(u"quality").value_or(QStringLiteral("good"));
    p.writingStyle = r.optString(u"writingStyle").value_or(QStringLiteral("straightforward"));
    p.visualStyle = r.optString(u"visualStyle").value_or(QStringLiteral("expressive"));
    p.narrationText = r.optString(u"narrationText");
    p.covers = r.optString(u"covers").value_or(p.script);
    p.scriptIsProse = r.optBool(u"scriptIsProse").value_or(false);
    p.scriptWordCount = videoPayloadOptWhole(r, u"scriptWordCount").value_or(0);
    p.narration = r.optBool(u"narration").value_or(true);
    p.backgroundMusic = r.optBool(u"backgroundMusic").value_or(false);
    p.kind = r.optString(u"kind");
    p.purpose = r.optString(u"purpose");
    p.estimatedUsd = r.optDouble(u"estimatedUsd");
    p.scriptArtifactId = r.optString(u"scriptArtifactId");
    p.scriptTitle = r.optString(u"scriptTitle");
    p.scriptHint = r.optString(u"scriptHint");
    p.voice = r.optString(u"voice");
    p.frameOverrideId = r.optString(u"frameOverrideId");
    p.frameOverrideSet = json.contains(QStringLiteral("frameOverrideId"));
    if (!r.ok()) {
        videoPayloadFail(error, r.error());
        return std::nullopt;
    }

    const QJsonValue purposes = json.value(QStringLiteral("purposeOptions"));
    if (purposes.isArray()) {
        QList<VideoPurposeOptionV1> options;
        for (const QJsonValue& member : purposes.toArray()) {
            if (!member.isObject())
                continue;
            const auto option = VideoPurposeOptionV1::fromJson(member.toObject(), error);
            if (!option)
                return std::nullopt;
            options.append(*option);
        }
        p.purposeOptions = options;
    }
    const QJsonValue materials = json.value(QStringLiteral("materials"));
    if (materials.isArray()) {
        for (const QJsonValue& member : materials.toArray()) {
            QString pickError;
            const auto pick = ArtifactPickV1::fromJson(member, &pickError);
            if (!pickError.isEmpty()) {
                videoPayloadFail(error, pickError);
                return std::nullopt;
            }
            if (pick)
                p.materials.append(*pick);
        }
    }
    const QJsonValue artifact = json.value(QStringLiteral("scriptArtifact"));
    if (artifact.isObject())
        p.scriptArtifact = BoundArtifact::fromJson(artifact.toObject());
    const QJsonValue voices = json.value(QStringLiteral("voiceOptions"));
    if (voices.isArray())
        p.voiceOptions = AudioVoiceOptionV1::listFromJson(voices.toArray());
    QString frameError;
    p.frameChoice = VideoFrameChoiceV1::fromJson(json.value(QStringLiteral("frameChoice")), &frameError);
    if (!frameError.isEmpty()) {
        videoPayloadFail(error, frameError);
        return std::nullopt;
    }
    p.why = whyMapOf(json.value(QStringLiteral("why")));
    return p;
}

OrderedJsonObject VideoProposalPayloadV1::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("proposalId"), proposalId);
    json.insert(QStringLiteral("script"), script);
    json.insert(QStringLiteral("narrationText"), narrationText ? OrderedJsonValue(*narrationText) : OrderedJsonValue());
    json.insert(QStringLiteral("covers"), covers);
    json.insert(QStringLiteral("summary"), summary);
    json.insert(QStringLiteral("style"), style);
    json.insert(QStringLiteral("presenter"), presenter);
    json.insert(QStringLiteral("durationSec"), durationSec);
    json.insert(QStringLiteral("aspect"), aspect);
    json.insert(QStringLiteral("quality"), quality);
    json.insert(QStringLiteral("writingStyle"), writingStyle);
    json.insert(QStringLiteral("visualStyle"), visualStyle);
    json.insert(QStringLiteral("scriptIsProse"), scriptIsProse);
    json.insert(QStringLiteral("scriptWordCount"), scriptWordCount);
    json.insert(QStringLiteral("narration"), narration);
    json.insert(QStringLiteral("backgroundMusic"), backgroundMusic);
    json.insertIf(QStringLiteral("kind"), kind);
    json.insertIf(QStringLiteral("purpose"), purpose);
    OrderedJsonArray picks;
    for (const ArtifactPickV1& pick : materials)
        picks.append(pick.toJson());
    json.insert(QStringLiteral("materials"), picks);
    json.insertIf(QStringLiteral("estimatedUsd"), estimatedUsd);
    json.insertIf(QStringLiteral("scriptArtifactId"), scriptArtifactId);
    json.insertIf(QStringLiteral("scriptTitle"), scriptTitle);
    json.insertIf(QStringLiteral("scriptHint"), scriptHint);
    json.insertIf(QStringLiteral("voice"), voice);
    if (frameOverrideSet)
        json.insert(QStringLiteral("frameOverrideId"), frameOverrideId ? OrderedJsonValue(*frameOverrideId) : OrderedJsonValue());
    return json;
}

QJsonObject VideoProposalPayloadV1::toJsonObject() const
{
    return QJsonDocument::fromJson(toJson().toJson()).object();
}

VideoProposalPayloadV1 VideoProposalPayloadV1::copyWith(const Changes& changes) const
{
    VideoProposalPayloadV1 copy = *this;
    if (changes.aspect)
        copy.aspect = *changes.aspect;
    if (changes.backgroundMusic)
        copy.backgroundMusic = *changes.backgroundMusic;
    if (changes.durationSec)
        copy.durationSec = *changes.durationSec;
    if (changes.kind)
        copy.kind = changes.kind;
    if (changes.materials)
        copy.materials = *changes.materials;
    if (changes.narration)
        copy.narration = *changes.narration;
    if (changes.presenter) {
        copy.presenter = *changes.presenter;
        copy.style = *changes.presenter == QLatin1String("full") ? QStringLiteral("avatar") : QStringLiteral("motion");
    }
    if (changes.purpose)
        copy.purpose = changes.purpose;
    if (changes.quality)
        copy.quality = *changes.quality;
    if (changes.visualStyle)
        copy.visualStyle = *changes.visualStyle;
    if (changes.voice)
        copy.voice = changes.voice;
    if (changes.clearFrameOverride) {
        copy.frameOverrideId.reset();
        copy.frameOverrideSet = true;
    } else if (changes.frameOverrideId) {
        copy.frameOverrideId = changes.frameOverrideId;
        copy.frameOverrideSet = true;
    }
    return copy;
}
