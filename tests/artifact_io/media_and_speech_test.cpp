#include "test_registry.h"

#include "artifact_io_testing.h"
#include "services/artifact_panel/artifact_io.h"
#include "services/studio/speech_voice_client.h"

#include <QTest>

namespace {

void mediaTestAnswer(StandInService& service, const QByteArray& method, const QString& path, int status, const QJsonObject& body)
{
    service.route(method, path, [status, body](const StandInRequest&, StandInReply& reply) { reply.sendJson(body, status); });
}

SpeechVoiceRow speechTestVoice(const QString& display, bool featured = false, bool pinned = false)
{
    SpeechVoiceRow voice;
    voice.id = display.toLower();
    voice.display = display;
    voice.featured = featured;
    voice.pinned = pinned;
    return voice;
}

} // namespace

class MediaAndSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void init() { io_ = std::make_unique<ArtifactIoFixture>(); }
    void cleanup() { io_.reset(); }

    void extendSendsOnlyWhatIsGiven()
    {
        const ExtendResult extended = QCoro::waitFor(ArtifactIO::extendBytes(QStringLiteral("AAAA"), 640, 480, QStringLiteral("r1"),
                                                                             QStringLiteral("centre"), std::nullopt, QStringLiteral("   ")));
        QCOMPARE(extended.w, 640);
        QVERIFY(!extended.imageBase64.isEmpty());
        QCOMPARE(io_->fx.service.lastRequest("POST", QStringLiteral("/media/extend"))->body,
                 QByteArray("{\"imageBase64\":\"AAAA\",\"target\":{\"w\":640,\"h\":480},\"anchor\":\"centre\",\"requestId\":\"r1\"}"));
        mediaTestAnswer(io_->fx.service, "POST", QStringLiteral("/media/extend"), 200,
                        QJsonObject { { "status", "success" }, { "data", QJsonObject { { "imageBase64", "BBBB" } } } });
        const ExtendResult sizeless = QCoro::waitFor(ArtifactIO::extendBytes(QStringLiteral("AAAA"), 1, 1, QStringLiteral("r2")));
        QCOMPARE(sizeless.w + sizeless.h, 0);
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    // A refusal the user should read becomes ImageEditRejectedException; other failures a plain error.
    void pictureEditFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("extend 409 with words") << "/media/extend" << 409 << QJsonObject { { "message", "Too big" } } << "rejected:Too big";
        QTest::newRow("extend 500 with words") << "/media/extend" << 500 << QJsonObject { { "message", "Too big" } } << "plain:Too big";
        QTest::newRow("extend 500 with a reason") << "/media/extend" << 500 << QJsonObject { { "message", "No room" }, { "reason", "size" } }
                                                  << "rejected:No room";
        QTest::newRow("extend 500 bare") << "/media/extend" << 500 << QJsonObject {} << "plain:Couldn't extend the picture.";
        QTest::newRow("repair 400 bare") << "/media/repair" << 400 << QJsonObject {} << "rejected:The repair engine is unavailable right now.";
        QTest::newRow("repair 422 with words") << "/media/repair" << 422 << QJsonObject { { "error", "Mask empty" } } << "rejected:Mask empty";
        QTest::newRow("background 502") << "/media/remove-background-bytes" << 502 << QJsonObject {}
                                        << "unavailable:Could not remove the background right now. Please try again.";
        QTest::newRow("background 500") << "/media/remove-background-bytes" << 500 << QJsonObject {} << "plain:Could not remove the background.";
        QTest::newRow("route pick not a text") << "/media/modify-route" << 200
                                               << QJsonObject { { "status", "success" }, { "data", QJsonObject { { "pick", 3 } } } }
                                               << "plain:The route reply was empty.";
        QTest::newRow("derived reply wrapped in data") << "/documents/d1/image" << 200
                                                       << QJsonObject { { "status", "success" }, { "data", QJsonObject { { "boundArtifact", QJsonObject {} } } } }
                                                       << "plain:Response missing boundArtifact.";
        QTest::newRow("video save refused") << "/documents/d1/derived-video-version" << 409 << QJsonObject { { "message", "Busy" }, { "reason", "x" } }
                                            << "plain:Busy";
    }
    void pictureEditFailures()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, outcome);
        const QByteArray method = path.endsWith(QLatin1String("/image")) ? "PUT" : "POST";
        mediaTestAnswer(io_->fx.service, method, path, status, body);
        std::exception_ptr failure;
        if (path == QLatin1String("/media/extend"))
            failure = artifactIoFailure(ArtifactIO::extendBytes(QStringLiteral("AAAA"), 2, 2, QStringLiteral("r")));
        else if (path == QLatin1String("/media/repair"))
            failure = artifactIoFailure(ArtifactIO::repairBytes(QStringLiteral("AAAA"), QStringLiteral("BBBB"), QStringLiteral("r")));
        else if (path == QLatin1String("/media/remove-background-bytes"))
            failure = artifactIoFailure(ArtifactIO::removeBackgroundBytes(QStringLiteral("AAAA")));
        else if (path == QLatin1String("/media/modify-route"))
            failure = artifactIoFailure(ArtifactIO::modifyRoute(QStringLiteral("brighter"), false, {}));
        else if (path.endsWith(QLatin1String("/image")))
            failure = artifactIoFailure(ArtifactIO::replaceImageRender("png", std::nullopt, QStringLiteral("d1"), QStringLiteral("a.png"), std::nullopt, std::nullopt));
        else
            failure = artifactIoFailure(ArtifactIO::saveVideoDerivedVersion(std::nullopt, QStringLiteral("d1"), {}, std::nullopt, QStringLiteral("u1")));
        QString seen = QStringLiteral("<none>");
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const ImageEditRejectedException& rejected) {
            seen = QStringLiteral("rejected:") + rejected.message();
        } catch (const BackgroundRemovalUnavailableException& unavailable) {
            seen = QStringLiteral("unavailable:") + unavailable.message();
        } catch (const ArtifactIOError& plain) {
            seen = QStringLiteral("plain:") + plain.message();
        } catch (const std::exception& other) {
            seen = QStringLiteral("other:") + QString::fromUtf8(other.what());
        }
        QCOMPARE(seen, outcome);
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    void derivedVersionsAreSavedAndRestored()
    {
        const ImageDerivedVersionResult saved = QCoro::waitFor(ArtifactIO::replaceImageRender(
            "png-bytes", QStringLiteral("c1"), QStringLiteral("a/b"), QStringLiteral("a.png"), QJsonObject { { "crop", 1 } }, QStringLiteral(" New crop ")));
        QCOMPARE(saved.boundArtifact.artifactId, QStringLiteral("v3"));
        QCOMPARE(saved.recipeFileId, std::optional<QString>(QStringLiteral("recipe-3")));
        const StandInRequest put = *io_->fx.service.lastRequest("PUT");
        QCOMPARE(put.rawPath, QByteArray("/documents/a%2Fb/image"));
        const QJsonObject body = put.json().toObject();
        QCOMPARE(QByteArray::fromBase64(body.value("imageBase64").toString().toLatin1()), QByteArray("png-bytes"));
        QCOMPARE(body.value("summary").toString(), QStringLiteral("New crop"));
        QCOMPARE(body.value("conversationId").toString(), QStringLiteral("c1"));
        QCOMPARE(QCoro::waitFor(ArtifactIO::restoreImageRender(QStringLiteral("d1"), QStringLiteral("renders/1.png"))).boundArtifact.artifactId,
                 QStringLiteral("v3"));
        const QJsonObject route = QCoro::waitFor(ArtifactIO::modifyRoute(QStringLiteral("fix"), true,
                                                                         { { QStringLiteral("story"), QStringLiteral("Phone story") }, { QStringLiteral("x"), QString() } }));
        QCOMPARE(route.value("pick").toString(), QStringLiteral("repair"));
        QCOMPARE(io_->fx.service.lastRequest("POST", QStringLiteral("/media/modify-route"))->json().toObject().value("placements").toArray().size(), 1);
    }

    void voicesComePinnedThenFeaturedThenByName()
    {
        const QList<SpeechVoiceRow> voices = QCoro::waitFor(AudioOrloDoors::voices());
        QStringList ids;
        for (const SpeechVoiceRow& voice : voices)
            ids << voice.id;
        QCOMPARE(ids, (QStringList { "ben", "ava", "cleo" }));
        QCOMPARE(voices.at(1).shortName(), QStringLiteral("Ava"));
        QVERIFY(AudioOrloDoors::compareVoices(speechTestVoice("B"), speechTestVoice("b")) < 0);
        QCOMPARE(speechTestVoice(QStringLiteral(" — x")).shortName(), QStringLiteral(" — x"));
        QVERIFY(!SpeechVoiceRow::fromJson(QJsonObject { { "id", "v" }, { "display", "V" }, { "featured", "true" } })->featured);
        QVERIFY(!SpeechVoiceRow::fromJson(QJsonObject { { "id", 1 }, { "display", "V" } }));
    }

    void pinningWithoutAVoiceClearsThePin()
    {
        QCOMPARE(QCoro::waitFor(AudioOrloDoors::pinVoice(SpeechDeliveryChoice {}, std::nullopt)), std::optional<QString>());
        QCOMPARE(io_->fx.service.lastRequest("PUT")->body, QByteArray("{\"voiceId\":null}"));
        SpeechDeliveryChoice choice;
        choice.pace = 1.2;
        choice.warmth = QStringLiteral("warm");
        choice.emphasis = QStringLiteral("strong");   // not honoured by the voice
        SpeechVoiceRow voice = speechTestVoice(QStringLiteral("Ben"));
        voice.delivery = QStringList { "pace", "warmth" };
        QCOMPARE(QCoro::waitFor(AudioOrloDoors::pinVoice(choice, voice)), std::optional<QString>(QStringLiteral("ben")));
        QCOMPARE(io_->fx.service.lastRequest("PUT")->json().toObject().value("delivery").toObject(),
                 (QJsonObject { { "pace", 1.2 }, { "warmth", "warm" } }));
    }

    void speakingGivesAudioOrTheRefusalsReason()
    {
        const SpokenAudio spoken = QCoro::waitFor(AudioOrloDoors::speak({}, QStringLiteral("Hello"), speechTestVoice(QStringLiteral("Ava"))));
        QCOMPARE(spoken.bytes, QByteArray("ID3 spoken"));
        QCOMPARE(spoken.contentType, QStringLiteral("audio/mpeg"));
        QCOMPARE(artifactIoMessage<AudioDoorRefused>(
                     artifactIoFailure(AudioOrloDoors::speak({}, QString(600, QLatin1Char('a')), speechTestVoice(QStringLiteral("Ava"))))),
                 QStringLiteral("That text is too long to speak."));
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    void refusalsNeedAReasonAndARefusingStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("422 error text") << 422 << QJsonObject { { "reason", QJsonValue::Null }, { "error", " Too long " } } << "refused:Too long";
        QTest::newRow("422 blank reason") << 422 << QJsonObject { { "reason", "  " } } << "http:422";
        QTest::newRow("500 with a reason") << 500 << QJsonObject { { "reason", "Down" } } << "http:500";
    }
    void refusalsNeedAReasonAndARefusingStatus()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, outcome);
        mediaTestAnswer(io_->fx.service, "POST", QStringLiteral("/media/speech/speak"), status, body);
        const std::exception_ptr failure = artifactIoFailure(AudioOrloDoors::speak({}, QStringLiteral("x"), speechTestVoice(QStringLiteral("Ava"))));
        QString seen;
        try {
            std::rethrow_exception(failure);
        } catch (const AudioDoorRefused& refused) {
            seen = QStringLiteral("refused:") + refused.message();
        } catch (const HttpFailure& http) {
            seen = QStringLiteral("http:") + QString::number(http.status());
        }
        QCOMPARE(seen, outcome);
    }

    void scriptsAreTrimmedAndBlankIsNone()
    {
        QCOMPARE(QCoro::waitFor(AudioOrloDoors::script(QString::fromLatin1(kArtifactSeedNotesDocument))),
                 std::optional<QString>(QStringLiteral("Welcome to the spring launch.")));
        io_->fx.service.route("GET", "/documents/blank", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "metadata", QJsonObject { { "script", "   " } } } });
        });
        QCOMPARE(QCoro::waitFor(AudioOrloDoors::script(QStringLiteral("blank"))), std::optional<QString>());
    }

private:
    std::unique_ptr<ArtifactIoFixture> io_;
};

QUENBY_TEST(MediaAndSpeechTest)
#include "media_and_speech_test.moc"
