// The speech service client of the audio editor: lists the voices, pins the preferred voice and delivery,
// speaks a text into audio bytes and reads a document's narration script. Every request suppresses the
// client's error toast; a refusal with a reason (400, 413, 422) raises AudioDoorRefused, other HTTP
// failures pass on as HttpFailure.
#pragma once

#include "services/artifact_panel/artifact_io_errors.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

struct HttpResponse;

struct SpeechVoiceRow {
    QString id;
    QString display;
    QString languageName;
    QString language;
    // "pace", "warmth", "emphasis", "pauses": the delivery controls the voice honours.
    QStringList delivery;
    std::optional<QString> description;
    std::optional<QString> character;
    bool featured = false;
    std::optional<QString> sampleUrl;
    bool pinned = false;

    // `display` before the first " — " when that comes after the first character, else the whole display.
    QString shortName() const;
    bool honours(const QString& style) const { return delivery.contains(style); }
    // Nothing when id or display is not a text.
    static std::optional<SpeechVoiceRow> fromJson(const QJsonObject& json);
};

// The user's delivery choice for a voice.
struct SpeechDeliveryChoice {
    double pace = 1.0;
    std::optional<QString> warmth;
    std::optional<QString> emphasis;
    std::optional<QString> pauses;
    // Only what the voice honours: pace when it differs from 1 by more than 0.001, the others when chosen.
    QJsonObject toJson(const SpeechVoiceRow& voice) const;
};

struct SpokenAudio {
    QByteArray bytes;
    QString contentType = QStringLiteral("audio/mpeg");
};

// The service refused with a reason; the message is the trimmed reason.
class AudioDoorRefused : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

class AudioOrloDoors {
public:
    static constexpr qint64 kVoicesReceiveTimeoutMs = 30000;
    static constexpr qint64 kSpeakReceiveTimeoutMs = 130000;
    static constexpr qint64 kScriptReceiveTimeoutMs = 20000;

    // Sorted by compareVoices.
    static QCoro::Task<QList<SpeechVoiceRow>> voices();
    // The pinned voice id now in force; no voice clears the pin.
    static QCoro::Task<std::optional<QString>> pinVoice(std::optional<SpeechDeliveryChoice> choice,
                                                        std::optional<SpeechVoiceRow> voice);
    static QCoro::Task<SpokenAudio> speak(SpeechDeliveryChoice choice, QString text, SpeechVoiceRow voice);
    // The trimmed narration script stored with an audio document; none when absent or blank.
    static QCoro::Task<std::optional<QString>> script(QString documentId);
    // Pinned first, then featured, then display names by character code.
    static int compareVoices(const SpeechVoiceRow& a, const SpeechVoiceRow& b);
    // Throws AudioDoorRefused for a refusal with a reason, else HttpFailure of the reply.
    [[noreturn]] static void raiseRefusalOr(const HttpResponse& failed);
};
