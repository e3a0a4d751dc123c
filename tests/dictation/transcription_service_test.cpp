#include "test_registry.h"

#include "dictation_fixture.h"
#include "event_helpers.h"
#include "log_capture.h"
#include "seed_dictation.h"
#include "local_service_seeds.h"

#include "services/dictation/transcription_service.h"
#include "services/http/api_http_client.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/voice_dictation_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace dictation_fixture;
using testing_kit::drainEvents;

class TranscriptionServiceTest : public QObject {
    Q_OBJECT
private slots:
    // Against the local service's transcription socket: the words are appended to what the field held,
    // another composer's field is left alone, and the token never reaches a log line.
    void dictatesIntoAFieldThatHoldsAWord()
    {
        DictationRig rig;
        seedDictation(rig.fx.service, LocalHost::Assistant);
        LogCapture log;
        TextEditingController field(QStringLiteral("Hello"));
        TextEditingController otherField(QStringLiteral("typed elsewhere"));
        VoiceDictationController voice(&field, rig.dictation);
        VoiceDictationController otherVoice(&otherField, rig.dictation);
        QSignalSpy otherNotified(&otherVoice, &ChangeNotifier::changed);

        voice.toggle();
        QCOMPARE(voice.state(), TranscriptionState::connecting);
        QVERIFY(voice.isActive());
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);
        QVERIFY(rig.microphone && rig.microphone->recording);

        rig.microphone->feed(loud());
        QTRY_COMPARE(field.text(), QStringLiteral("Hello ") + QLatin1String(kDictationSeedPartial));
        QCOMPARE(field.selectionStart(), field.text().size());
        QCOMPARE(field.selectionEnd(), field.text().size());

        voice.toggle();
        QCOMPARE(rig.dictation.state(), TranscriptionState::stopping);
        QCOMPARE(rig.microphone->recording, false);
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::idle);
        QCOMPARE(field.text(), QStringLiteral("Hello ") + QLatin1String(kDictationSeedFinal));
        QCOMPARE(rig.dictation.errorMessage(), std::nullopt);

        QCOMPARE(otherField.text(), QStringLiteral("typed elsewhere"));
        QVERIFY(otherNotified.count() >= 4); // connecting, recording, partial, stopping, ...

        bool connectLogged = false;
        for (const CapturedLogMessage& message : log.messages()) {
            QVERIFY2(!message.text.contains(QLatin1String(kSignInDemoAccessToken)), qPrintable(message.text));
            if (message.text.contains(QLatin1String("start: connecting WS to ws://127.0.0.1:")))
                connectLogged = message.text.endsWith(QLatin1String(TranscriptionService::kSocketPath));
        }
        QVERIFY(connectLogged);

        // The next dictation starts from the field as it is now.
        voice.toggle();
        QCOMPARE(voice.prefix(), QStringLiteral("Hello ") + QLatin1String(kDictationSeedFinal));
        QCOMPARE(rig.dictation.committedTranscript(), QString());
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);
    }

    void joinsTheTranscriptToThePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word") << "Hello" << "world" << "Hello world";
        QTest::newRow("ends with a space") << "Hello " << "world" << "Hello world";
        QTest::newRow("ends with a line feed") << "Hello\n" << "world" << "Hello\nworld";
        QTest::newRow("ends with a tab") << "Hello\t" << "world" << "Hello\tworld";
        QTest::newRow("empty field") << "" << "world" << "world";
        QTest::newRow("nothing heard yet") << "Hello" << "" << "Hello";
    }
    void joinsTheTranscriptToThePrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, transcript);
        QFETCH(QString, expected);
        QCOMPARE(VoiceDictationController::joined(prefix, transcript), expected);
    }

    void socketAddressFollowsTheAssistantHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https") << "https://ai.example.com"
                               << "wss://ai.example.com/fennwick/ws/transcribe?token=a%20b%2Fc%2B%3D%26";
        QTest::newRow("http") << "http://localhost:9996"
                              << "ws://localhost:9996/fennwick/ws/transcribe?token=a%20b%2Fc%2B%3D%26";
    }
    void socketAddressFollowsTheAssistantHost()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        const QUrl url = TranscriptionService::socketUrl(base, QStringLiteral("a b/c+=&"));
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QStringLiteral("a b/c+=&"));
    }

    // A server that never says "ready" fails the attempt after exactly 6 s on the service's clock.
    void noReadyFailsAfterSixSeconds()
    {
        DictationRig rig;
        ScriptedTranscriber server;
        server.sendReady = false;
        server.install(rig.fx.service);

        rig.dictation.start();
        QTRY_VERIFY(server.socket);
        QVERIFY(drainEvents());
        rig.fx.clock.advance(TranscriptionService::kReadyTimeoutMs - 1);
        QCOMPARE(rig.dictation.state(), TranscriptionState::connecting);
        rig.fx.clock.advance(1);
        QCOMPARE(rig.dictation.state(), TranscriptionState::error);
        QCOMPARE(rig.dictation.errorMessage(), QStringLiteral("Did not receive ready from server within 6000ms"));
        QCOMPARE(rig.microphone->starts, 0);
        QTRY_VERIFY(!server.socket); // the client closed it
    }

    // The first attempt's wait for "ready" must not fail a second attempt that is still reading its token
    // when that wait would have ended. The first is refused by the server (bad token).
    void aFailedAttemptsReadyTimerSparesTheNextAttempt()
    {
        DictationRig rig;
        seedDictation(rig.fx.service, LocalHost::Assistant);
        Completer<bool> gate;
        int reads = 0;
        rig.dictation.setAccessTokenSource([&reads, gate]() -> QCoro::Task<std::optional<QString>> {
            if (reads++ == 0)
                return gatedToken(openGate(), QStringLiteral("stale-token"));
            return gatedToken(gate, QLatin1String(kSignInDemoAccessToken));
        });

        rig.dictation.start();
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::error);
        QCOMPARE(rig.dictation.errorMessage(),
                 QStringLiteral("WS closed during handshake (code=%1 reason=\"%2\"). Likely an auth or backend routing problem.")
                     .arg(kDictationSeedRefusedCode)
                     .arg(QLatin1String(kDictationSeedRefusedReason)));

        rig.fx.clock.advance(TranscriptionService::kReadyTimeoutMs - 1000);
        rig.dictation.start();
        QCOMPARE(rig.dictation.state(), TranscriptionState::connecting);
        rig.fx.clock.advance(1000); // where the first attempt's wait would have ended
        QCOMPARE(rig.dictation.state(), TranscriptionState::connecting);
        QCOMPARE(rig.dictation.errorMessage(), std::nullopt);

        gate.complete(true);
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);
    }

    void failuresEndInErrorAndAllowANewStart_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("permission") << "permission" << "Microphone permission denied";
        QTest::newRow("no token") << "no token" << "No auth token available";
        QTest::newRow("token read hangs") << "token hangs" << "getAccessToken hung: no answer within 3000ms";
        QTest::newRow("closed before ready, no reason")
            << "closed" << "WS closed during handshake (code=1000 reason=\"\"). Likely an auth or backend routing problem.";
        QTest::newRow("server error without fields") << "server error" << "Unknown error";
        QTest::newRow("server error") << "server quota" << "Quota used up";
        QTest::newRow("recorder cannot start") << "recorder" << "No microphone is available";
        QTest::newRow("nothing listens") << "dead host" << "Connection refused";
    }
    void failuresEndInErrorAndAllowANewStart()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        DictationRig rig;
        ScriptedTranscriber server;
        server.install(rig.fx.service);
        Completer<bool> late; // opened at the end, so that no read is left waiting
        if (failure == QLatin1String("permission"))
            rig.permission = false;
        if (failure == QLatin1String("no token"))
            rig.dictation.setAccessTokenSource([] { return gatedToken(openGate(), QString()); });
        if (failure == QLatin1String("token hangs"))
            rig.dictation.setAccessTokenSource([late] { return gatedToken(late, QStringLiteral("late")); });
        if (failure == QLatin1String("closed"))
            rig.fx.service.routeWebSocket(QString::fromLatin1(TranscriptionService::kSocketPath),
                                          [](QWebSocket* socket, const StandInRequest&) { socket->close(); });
        if (failure == QLatin1String("recorder"))
            rig.startError = QStringLiteral("No microphone is available");
        if (failure == QLatin1String("dead host"))
            ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Ai, ApiSessionFixture::deadAddress());

        rig.dictation.start();
        QVERIFY(drainEvents());
        if (failure == QLatin1String("token hangs")) {
            rig.fx.clock.advance(TranscriptionService::kAccessTokenTimeoutMs - 1);
            QVERIFY(drainEvents());
            QCOMPARE(rig.dictation.state(), TranscriptionState::connecting);
            rig.fx.clock.advance(1);
        }
        if (failure.startsWith(QLatin1String("server"))) {
            QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);
            if (failure == QLatin1String("server quota"))
                server.send(QJsonObject {{QStringLiteral("type"), QStringLiteral("error")},
                                         {QStringLiteral("code"), QStringLiteral("quota")},
                                         {QStringLiteral("message"), QStringLiteral("Quota used up")}});
            else
                server.send(QJsonObject {{QStringLiteral("type"), QStringLiteral("error")}});
        }
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::error);
        QCOMPARE(rig.dictation.errorMessage(), message);
        QVERIFY(!rig.microphone || !rig.microphone->recording);

        // Everything was released (the socket too), and the error state takes a new start.
        QTRY_VERIFY(!server.socket);
        const quint64 first = rig.dictation.dictationId();
        QCOMPARE(rig.dictation.start(), first + 1);
        late.complete(true);
        QVERIFY(drainEvents());
    }

    // Each chunk is sent as it comes; its level joins the last 32; 2 s after the last loud chunk the
    // recording stops by itself, while silence before any speech never stops it.
    void levelsAndTheStopAfterSilence()
    {
        DictationRig rig;
        ScriptedTranscriber server;
        server.install(rig.fx.service);
        rig.dictation.start();
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);

        rig.microphone->feed(QByteArray(1, '\x7f'));
        for (int i = 0; i < TranscriptionService::kLevelHistory; ++i)
            rig.microphone->feed(quiet());
        QTRY_COMPARE(server.frames.size(), 1 + TranscriptionService::kLevelHistory);
        QCOMPARE(server.frames.first(), QByteArray(1, '\x7f'));
        QCOMPARE(rig.dictation.levels().value().size(), TranscriptionService::kLevelHistory);

        rig.fx.clock.advance(10 * TranscriptionService::kSilenceTimeoutMs);
        QCOMPARE(rig.dictation.state(), TranscriptionState::recording);

        rig.microphone->feed(loud());
        const QList<double> levels = rig.dictation.levels().value();
        QCOMPARE(levels.size(), TranscriptionService::kLevelHistory); // the oldest went out
        QVERIFY(qAbs(levels.last() - 8000.0 / 32768.0) < 1e-9);
        QVERIFY(levels.first() < TranscriptionService::kSpeechThreshold);

        rig.fx.clock.advance(TranscriptionService::kSilenceTimeoutMs - 1);
        rig.microphone->feed(quiet()); // quiet chunks do not hold the recording open
        rig.fx.clock.advance(1);
        QCOMPARE(rig.dictation.state(), TranscriptionState::stopping);
        QCOMPARE(rig.microphone->recording, false);
        QTRY_COMPARE(server.texts, QStringList {QStringLiteral(R"({"type":"stop"})")});
    }

    void levelOfAChunk_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<double>("expected"); // -1: no level
        QTest::newRow("one byte") << QByteArray(1, '\x10') << -1.0;
        QTest::newRow("silence") << pcm(0) << 0.0;
        QTest::newRow("full scale negative") << pcm(-32768) << 1.0;
        QTest::newRow("odd byte ignored") << pcm(16384, 1) + QByteArray(1, '\x7f') << 0.5;
        QTest::newRow("alternating") << pcm(16384, 1) + pcm(-16384, 1) << 0.5;
    }
    void levelOfAChunk()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(double, expected);
        const std::optional<double> level = TranscriptionService::levelOf(chunk);
        if (expected < 0) {
            QCOMPARE(level, std::nullopt);
            return;
        }
        QVERIFY(level);
        QVERIFY2(qAbs(*level - expected) < 1e-9, qPrintable(QString::number(*level)));
    }

    // Final segments are trimmed and joined by one space; a blank final only clears the partial text.
    void finalSegmentsJoinWithOneSpace()
    {
        DictationRig rig;
        ScriptedTranscriber server;
        server.install(rig.fx.service);
        rig.dictation.start();
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);

        server.send(QStringLiteral("partial"), QStringLiteral("first"));
        QTRY_COMPARE(rig.dictation.liveTranscript(), QStringLiteral("first"));
        server.send(QStringLiteral("final"), QStringLiteral("first segment"));
        server.send(QStringLiteral("partial"), QStringLiteral("sec"));
        QTRY_COMPARE(rig.dictation.liveTranscript(), QStringLiteral("first segment sec"));
        server.send(QStringLiteral("final"), QStringLiteral("  second one \n"));
        server.send(QStringLiteral("partial"), QStringLiteral("thi"));
        server.socket->sendTextMessage(QStringLiteral("{not json"));
        server.send(QJsonObject {{QStringLiteral("type"), QStringLiteral("speech_stop")}});
        server.send(QStringLiteral("final"), QStringLiteral("   "));
        QTRY_COMPARE(rig.dictation.partialText(), QString());
        QCOMPARE(rig.dictation.committedTranscript(), QStringLiteral("first segment second one"));
        QCOMPARE(rig.dictation.state(), TranscriptionState::recording);

        // Binary frames of UTF-8 text count as messages too; the server's close ends it keeping the words.
        server.socket->sendBinaryMessage(QByteArrayLiteral(R"({"type":"transcribing"})"));
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::transcribing);
        server.socket->close();
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::idle);
        QCOMPARE(rig.dictation.liveTranscript(), QStringLiteral("first segment second one"));
    }

    // start() while a dictation runs is ignored and logged; stop() while stopping does nothing; a stop
    // before the connection exists ends at once; a server that never closes after the stop frame is given
    // up on after 10 s, keeping the words.
    void startAndStopOutsideTheirStates()
    {
        DictationRig rig;
        ScriptedTranscriber server;
        server.install(rig.fx.service);
        TextEditingController field;
        VoiceDictationController voice(&field, rig.dictation);

        Completer<bool> gate;
        rig.dictation.setAccessTokenSource([gate] { return gatedToken(gate, QLatin1String(kSignInDemoAccessToken)); });
        voice.toggle();
        QVERIFY(drainEvents());
        voice.toggle(); // still reading the token
        QCOMPARE(rig.dictation.state(), TranscriptionState::idle);
        gate.complete(true);
        QVERIFY(drainEvents());
        QCOMPARE(rig.dictation.state(), TranscriptionState::idle);
        QVERIFY(!server.socket);

        voice.toggle();
        QTRY_COMPARE(rig.dictation.state(), TranscriptionState::recording);
        {
            LogCapture log(QStringLiteral("quenby.dictation"));
            QCOMPARE(rig.dictation.start(), quint64(0));
            QVERIFY(log.texts().contains(QStringLiteral("[TranscriptionService] start() ignored (state=recording)")));
        }
        server.send(QStringLiteral("final"), QStringLiteral("kept words"));
        QTRY_COMPARE(field.text(), QStringLiteral("kept words"));
        voice.toggle();
        QCOMPARE(rig.dictation.state(), TranscriptionState::stopping);
        voice.toggle(); // stop() while stopping: nothing
        QCOMPARE(rig.dictation.state(), TranscriptionState::stopping);
        QTRY_COMPARE(server.texts.size(), 1);

        rig.fx.clock.advance(TranscriptionService::kFinishTimeoutMs - 1);
        QCOMPARE(rig.dictation.state(), TranscriptionState::stopping);
        rig.fx.clock.advance(1);
        QCOMPARE(rig.dictation.state(), TranscriptionState::idle);
        QCOMPARE(field.text(), QStringLiteral("kept words"));
        QTRY_VERIFY(!server.socket);
    }
};

QUENBY_TEST(TranscriptionServiceTest)

#include "transcription_service_test.moc"
