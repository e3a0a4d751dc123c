#include "services/studio/speech_voice_client.h"

#include "services/artifact_panel/artifact_io_internal.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "utils/json_writer.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace artifact_io;

namespace {

const QString kSeparator = QStringLiteral(" — ");

std::optional<QString> textOrNone(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

HttpRequestOptions speechOptions(qint64 receiveTimeoutMs)
{
    HttpRequestOptions options = quietOptions(true);
    options.receiveTimeoutMs = receiveTimeoutMs;
    return options;
}

void raiseIfFailed(const HttpResponse& answer)
{
    if (!answer.isSuccess())
        AudioOrloDoors::raiseRefusalOr(answer);
}

} // namespace

QString SpeechVoiceRow::shortName() const
{
    const qsizetype at = display.indexOf(kSeparator);
    return at > 0 ? display.left(at) : display;
}

std::optional<SpeechVoiceRow> SpeechVoiceRow::fromJson(const QJsonObject& json)
{
    const std::optional<QString> id = textOrNone(json, QLatin1StringView("id"));
    const std::optional<QString> display = textOrNone(json, QLatin1StringView("display"));
    if (!id || !display)
        return std::nullopt;
    SpeechVoiceRow row;
    row.id = *id;
    row.display = *display;
    row.languageName = textOrNone(json, QLatin1StringView("languageName")).value_or(QString());
    row.language = textOrNone(json, QLatin1StringView("language")).value_or(QString());
    for (const QJsonValue& style : json.value(QLatin1StringView("delivery")).toArray()) {
        if (style.isString())
            row.delivery.append(style.toString());
    }
    row.description = textOrNone(json, QLatin1StringView("description"));
    row.character = textOrNone(json, QLatin1StringView("character"));
    row.featured = json.value(QLatin1StringView("featured")) == QJsonValue(true);
    row.sampleUrl = textOrNone(json, QLatin1StringView("sampleUrl"));
    row.pinned = json.value(QLatin1StringView("pinned")) == QJsonValue(true);
    return row;
}

QJsonObject SpeechDeliveryChoice::toJson(const SpeechVoiceRow& voice) const
{
    QJsonObject delivery;
    if (voice.honours(QStringLiteral("pace")) && std::abs(pace - 1.0) > 0.001)
        delivery.insert(QStringLiteral("pace"), pace);
    const auto chosen = [&](const char* style, const std::optional<QString>& value) {
        if (value && voice.honours(QLatin1String(style)))
            delivery.insert(QLatin1String(style), *value);
    };
    chosen("warmth", warmth);
    chosen("emphasis", emphasis);
    chosen("pauses", pauses);
    return delivery;
}

int AudioOrloDoors::compareVoices(const SpeechVoiceRow& a, const SpeechVoiceRow& b)
{
    if (a.pinned != b.pinned)
        return a.pinned ? -1 : 1;
    if (a.featured != b.featured)
        return a.featured ? -1 : 1;
    return a.display.compare(b.display, Qt::CaseSensitive);
}

void AudioOrloDoors::raiseRefusalOr(const HttpResponse& failed)
{
    if (failed.status == 400 || failed.status == 413 || failed.status == 422) {
        const QJsonValue body = failed.data();
        if (body.isObject()) {
            const QJsonObject object = body.toObject();
            QJsonValue reason = object.value(QLatin1StringView("reason"));
            if (reason.isUndefined() || reason.isNull())
                reason = object.value(QLatin1StringView("error"));
            if (reason.isString() && !reason.toString().trimmed().isEmpty())
                throw AudioDoorRefused(reason.toString().trimmed());
        }
    }
    throw HttpFailure(failed);
}

QCoro::Task<QList<SpeechVoiceRow>> AudioOrloDoors::voices()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/media/speech/voices")),
                                                                   speechOptions(kVoicesReceiveTimeoutMs));
    raiseIfFailed(answer);
    QList<SpeechVoiceRow> rows;
    const QJsonValue data = dataOf(answer);
    if (data.isObject()) {
        const QJsonValue list = data.toObject().value(QLatin1StringView("voices"));
        if (!list.isUndefined() && !list.isNull() && !list.isArray())
            throw ArtifactIOError(QStringLiteral("The voice list could not be read."));
        for (const QJsonValue& element : list.toArray()) {
            if (!element.isObject())
                continue;
            if (const std::optional<SpeechVoiceRow> row = SpeechVoiceRow::fromJson(element.toObject()))
                rows.append(*row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SpeechVoiceRow& a, const SpeechVoiceRow& b) { return compareVoices(a, b) < 0; });
    co_return rows;
}

QCoro::Task<std::optional<QString>> AudioOrloDoors::pinVoice(std::optional<SpeechDeliveryChoice> choice,
                                                             std::optional<SpeechVoiceRow> voice)
{
    OrderedJsonObject body;
    if (voice)
        body.insert(QStringLiteral("voiceId"), voice->id);
    else
        body.insert(QStringLiteral("voiceId"), nullptr);
    if (voice && choice)
        body.insert(QStringLiteral("delivery"), choice->toJson(*voice));
    const HttpResponse answer = co_await ApiHttpClient::http().put(ApiHttpClient::url(QStringLiteral("/media/speech/pinned-voice")),
                                                                   body, speechOptions(kVoicesReceiveTimeoutMs));
    raiseIfFailed(answer);
    const QJsonValue data = dataOf(answer);
    if (!data.isObject())
        co_return std::nullopt;
    const QJsonValue pinned = data.toObject().value(QLatin1StringView("pinnedVoiceId"));
    co_return pinned.isString() ? std::optional<QString>(pinned.toString()) : std::nullopt;
}

QCoro::Task<SpokenAudio> AudioOrloDoors::speak(SpeechDeliveryChoice choice, QString text, SpeechVoiceRow voice)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("text"), text);
    body.insert(QStringLiteral("voice"), voice.id);
    body.insert(QStringLiteral("language"), voice.language);
    body.insert(QStringLiteral("delivery"), choice.toJson(voice));
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/media/speech/speak")),
                                                                    body, speechOptions(kSpeakReceiveTimeoutMs));
    raiseIfFailed(answer);
    const QJsonObject data = dataOf(answer).toObject();
    const QJsonValue audio = data.value(QLatin1StringView("audioBase64"));
    if (!audio.isString() || audio.toString().isEmpty())
        throw ArtifactIOError(QStringLiteral("Nothing came back to hear."));
    const QJsonValue duration = data.value(QLatin1StringView("durationSec"));
    if (!duration.isUndefined() && !duration.isNull() && !duration.isDouble())
        throw ArtifactIOError(QStringLiteral("The spoken audio's length could not be read."));
    SpokenAudio spoken;
    spoken.bytes = QByteArray::fromBase64(audio.toString().toLatin1());
    if (const std::optional<QString> type = textOrNone(data, QLatin1StringView("contentType")))
        spoken.contentType = *type;
    co_return spoken;
}

QCoro::Task<std::optional<QString>> AudioOrloDoors::script(QString documentId)
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(documentPath(documentId)),
                                                                   speechOptions(kScriptReceiveTimeoutMs));
    raiseIfFailed(answer);
    const QJsonObject body = answer.object();
    const QJsonValue data = body.value(QLatin1StringView("data"));
    const QJsonObject document = data.isObject() ? data.toObject() : body;
    const QJsonValue script = document.value(QLatin1StringView("metadata")).toObject().value(QLatin1StringView("script"));
    if (!script.isString() || script.toString().trimmed().isEmpty())
        co_return std::nullopt;
    co_return script.toString().trimmed();
}
