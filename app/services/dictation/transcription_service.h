// Dictation: the one process-wide client of the assistant host's transcription socket. It records the
// microphone, streams the audio live over a WebSocket and collects the partial and final transcripts the
// server sends back; `VoiceDictationController` (widgets/chat) ties a text field to it. One dictation runs
// at a time because there is one service.
//
//     TranscriptionService& dictation = TranscriptionService::instance();
//     connect(&dictation, &ChangeNotifier::changed, ...);   // every state change, partial and final
//     dictation.start();          // idle/error -> connecting -> (server "ready") recording
//     dictation.stop();           // recording/connecting -> stopping; the server's close -> idle
//     dictation.liveTranscript(); dictation.levels().value();
//
// The socket: ws(s)://<assistant host>/fennwick/ws/transcribe?token=<access token, query-encoded>. Binary
// frames carry the audio exactly as the recorder delivers it (16 kHz mono s16le); `{"type":"stop"}` ends
// it. The server answers JSON objects (text frames, or binary frames of UTF-8 text): "ready", "partial"
// {text}, "final" {text}, "transcribing", "error" {code, message}; other types are ignored. It closes the
// socket after the last result.
//
// Rules:
// - start() acts only in idle or error: it clears the transcript, the error and the levels, asks the
//   recorder for permission, reads the stored access token (no refresh; at most 3 s), connects and waits
//   at most 6 s for "ready". Each failure ends in `error` with its message (the table in
//   transcription_service.cpp); everything is released and start() may run again.
// - Every chunk sent while recording adds its level (root mean square, 0..1) to `levels` (at most 32,
//   oldest first). After the first chunk above 0.01, 2 s without another stops the recording by itself;
//   silence before any speech never does.
// - stop() acts in recording or connecting. With an open socket it sends the stop frame and waits for the
//   server to close; without one (the connection was still being made) it ends at once. A server that
//   says nothing for 10 s while stopping or transcribing is given up on: the socket is closed and the
//   state returns to idle, keeping what was transcribed.
// - Only the latest attempt's timers count: tear-down and a new start cancel the wait for "ready" and the
//   silence timer, so a timer of a failed attempt never fails the next one.
// - The committed transcript stays after the socket closes (the field keeps the words) until the next start.
// - The token is a secret: the address is logged without its query, and the token is masked in any text
//   the socket reports. Diagnostic lines go to the debug console only (debug level, "quenby.dictation").
//
// Seams: setRecorderFactory (tests pass a fake recorder; the default loads the platform recorder on the
// first start, never before), setAccessTokenSource (default AuthService::getAccessToken), setClock. The
// assistant host is ApiHttpClient::baseUrlFor(MicroserviceHost::Ai). Tests: tests/dictation/.
#pragma once

#include "platform/audio_recorder.h"
#include "toolkit/change_notifier.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

enum class TranscriptionState { idle, connecting, recording, stopping, transcribing, error };
// The member's name ("recording").
QString toWire(TranscriptionState state);

class TranscriptionService : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kReadyTimeoutMs = 6000;
    static constexpr qint64 kAccessTokenTimeoutMs = 3000;
    static constexpr qint64 kSilenceTimeoutMs = 2000;
    // How long the service waits for the server while stopping or transcribing before it closes itself.
    static constexpr qint64 kFinishTimeoutMs = 10000;
    static constexpr double kSpeechThreshold = 0.01;
    static constexpr int kLevelHistory = 32;
    static constexpr const char* kSocketPath = "/fennwick/ws/transcribe";

    using RecorderFactory = std::function<std::unique_ptr<AudioRecorder>()>;
    using AccessTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    // The process-wide service, made on first use and never freed.
    static TranscriptionService& instance();

    explicit TranscriptionService(QObject* parent = nullptr);
    ~TranscriptionService() override;

    // ---- seams ----
    // The recorder is made by `factory` on the next start that needs one (a recorder made before is dropped).
    void setRecorderFactory(RecorderFactory factory);
    void setAccessTokenSource(AccessTokenSource source);
    // nullptr: the system clock.
    void setClock(Clock* clock);

    // The number of the dictation it started (dictationId()), or 0 when it was ignored.
    quint64 start();
    void stop();

    TranscriptionState state() const { return state_; }
    // Connecting, recording, stopping or transcribing.
    bool isActive() const;
    std::optional<QString> errorMessage() const { return errorMessage_; }
    QString partialText() const { return partialText_; }
    QString committedTranscript() const { return committed_; }
    // The committed transcript, a space and the partial text (either alone when the other is empty).
    QString liveTranscript() const;
    // The latest input levels, oldest first.
    ValueNotifier<QList<double>>& levels() { return levels_; }
    // Counts the dictations started: a controller knows by it whether the running one is its own.
    quint64 dictationId() const { return dictationId_; }

    // The socket address for an assistant host base URL ("https" -> "wss", else "http" -> "ws").
    static QUrl socketUrl(const QString& aiBaseUrl, const QString& accessToken);
    // Root mean square of the chunk's whole 16-bit little-endian samples, over 32768; nothing below 2 bytes.
    static std::optional<double> levelOf(const QByteArray& chunk);

private:
    QCoro::Task<> runStart(quint64 dictation);
    QCoro::Task<std::optional<QString>> readAccessToken(bool* timedOut);
    bool isCurrent(quint64 dictation) const { return dictation == dictationId_ && state_ == TranscriptionState::connecting; }
    void openSocket(const QString& token);
    void onSocketMessage(const QByteArray& payload);
    void onSocketClosed();
    void onReady();
    void onChunk(const QByteArray& chunk);
    void armFinishTimer();
    void fail(const QString& code, const QString& message);
    void tearDown();
    void setState(TranscriptionState next);
    // `text` with the current token masked.
    QString masked(QString text) const;
    AudioRecorder* recorder();

    Clock* clock_;
    RecorderFactory recorderFactory_;
    AccessTokenSource tokenSource_;
    std::unique_ptr<AudioRecorder> recorder_;
    QPointer<QWebSocket> socket_;
    QMetaObject::Connection audioConnection_;
    QMetaObject::Connection audioErrorConnection_;
    ClockTimer silenceTimer_;
    ClockTimer readyTimer_;
    ClockTimer finishTimer_;
    bool speechDetected_ = false;
    ValueNotifier<QList<double>> levels_;
    TranscriptionState state_ = TranscriptionState::idle;
    QString partialText_;
    QString committed_;
    std::optional<QString> errorMessage_;
    QString token_; // of the running dictation, only to mask it
    quint64 dictationId_ = 0;
};
