// What the dictation tests share: a recorder the test feeds by hand, a transcription socket the test
// scripts message by message, and a service wired to both on the fixture's fake clock.
#pragma once

#include "api_session_fixture.h"
#include "seed_sign_in.h"

#include "platform/audio_recorder.h"
#include "services/dictation/transcription_service.h"
#include "toolkit/completer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebSocket>
#include <QtEndian>

#include <memory>

namespace dictation_fixture {

// A microphone that delivers what the test hands it.
class FakeAudioRecorder : public AudioRecorder {
public:
    bool permission = true;
    std::optional<QString> startError;
    int starts = 0;
    int stops = 0;
    bool recording = false;

    QCoro::Task<bool> requestPermission() override { co_return permission; }
    std::optional<QString> start(const AudioRecordingSettings&) override
    {
        ++starts;
        if (startError)
            return startError;
        recording = true;
        return std::nullopt;
    }
    void stop() override
    {
        if (recording)
            ++stops;
        recording = false;
    }
    bool isRecording() const override { return recording; }

    void feed(const QByteArray& pcm) { emit chunk(pcm); }
};

// `count` samples of the same value, little-endian.
inline QByteArray pcm(qint16 sample, int count = 160)
{
    QByteArray bytes(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(sample, bytes.data() + 2 * i);
    return bytes;
}
inline QByteArray loud() { return pcm(8000); }  // level ~0.244
inline QByteArray quiet() { return pcm(100); }  // level ~0.003

// A transcription socket route that records what the client sends and lets the test answer.
struct ScriptedTranscriber {
    QPointer<QWebSocket> socket;
    QList<QByteArray> frames;
    QStringList texts;
    QStringList tokens;
    bool sendReady = true;

    void install(StandInService& service)
    {
        service.routeWebSocket(QString::fromLatin1(TranscriptionService::kSocketPath),
                               [this](QWebSocket* upgraded, const StandInRequest& upgrade) {
                                   socket = upgraded;
                                   tokens << upgrade.queryItem(QStringLiteral("token"));
                                   QObject::connect(upgraded, &QWebSocket::binaryMessageReceived, upgraded,
                                                    [this](const QByteArray& frame) { frames << frame; });
                                   QObject::connect(upgraded, &QWebSocket::textMessageReceived, upgraded,
                                                    [this](const QString& text) { texts << text; });
                                   if (sendReady)
                                       send(QJsonObject {{QStringLiteral("type"), QStringLiteral("ready")}});
                               });
    }
    void send(const QJsonObject& message)
    {
        if (socket)
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    void send(const QString& type, const QString& text)
    {
        send(QJsonObject {{QStringLiteral("type"), type}, {QStringLiteral("text"), text}});
    }
};

// A gate that is open already.
inline Completer<bool> openGate()
{
    Completer<bool> gate;
    gate.complete(true);
    return gate;
}

// A token source's answer that waits for `gate`.
inline QCoro::Task<std::optional<QString>> gatedToken(Completer<bool> gate, QString token)
{
    co_await gate.wait();
    co_return token;
}

// The service under test with its fake recorder, on the session fixture (stand-in service for every host,
// fake clock, in-memory secure store holding the sign-in seed's access token).
struct DictationRig {
    ApiSessionFixture fx;
    TranscriptionService dictation;
    FakeAudioRecorder* microphone = nullptr;
    bool permission = true;
    std::optional<QString> startError;

    DictationRig()
    {
        fx.storeTokens(QLatin1String(kSignInDemoAccessToken), QStringLiteral("refresh"), 3600 * 1000);
        dictation.setClock(&fx.clock);
        dictation.setRecorderFactory([this] {
            auto recorder = std::make_unique<FakeAudioRecorder>();
            recorder->permission = permission;
            recorder->startError = startError;
            microphone = recorder.get();
            return recorder;
        });
    }
};

} // namespace dictation_fixture
