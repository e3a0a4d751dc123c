#include "services/studio/speech_voice_client.h"

#include "services/http/http_failure.h"

QString SpeechVoiceRow::shortName() const { return display; }
std::optional<SpeechVoiceRow> SpeechVoiceRow::fromJson(const QJsonObject&) { return std::nullopt; }
QJsonObject SpeechDeliveryChoice::toJson(const SpeechVoiceRow&) const { return {}; }
QCoro::Task<QList<SpeechVoiceRow>> AudioOrloDoors::voices() { co_return {}; }
QCoro::Task<std::optional<QString>> AudioOrloDoors::pinVoice(std::optional<SpeechDeliveryChoice>, std::optional<SpeechVoiceRow>) { co_return std::nullopt; }
QCoro::Task<SpokenAudio> AudioOrloDoors::speak(SpeechDeliveryChoice, QString, SpeechVoiceRow) { co_return SpokenAudio {}; }
QCoro::Task<std::optional<QString>> AudioOrloDoors::script(QString) { co_return std::nullopt; }
int AudioOrloDoors::compareVoices(const SpeechVoiceRow&, const SpeechVoiceRow&) { return 0; }
void AudioOrloDoors::raiseRefusalOr(const HttpResponse& failed) { throw HttpFailure(failed); }
