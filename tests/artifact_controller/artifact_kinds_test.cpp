#include "event_helpers.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/buffer_registry.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/read_only_artifacts.h"

#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A video player the test answers for.
class KindsFakeVideoPlayer final : public ArtifactVideoPlayer {
public:
    using ArtifactVideoPlayer::ArtifactVideoPlayer;
    QString url;
    bool playing = false;
    bool completed = false;
    void initialize(const QString& address) override { url = address; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    bool isPlaying() const override { return playing; }
    bool hasCompleted() const override { return completed; }
};

QList<QPointer<KindsFakeVideoPlayer>>& kindsPlayers()
{
    static QList<QPointer<KindsFakeVideoPlayer>> players;
    return players;
}

} // namespace

class ArtifactKindsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        kindsPlayers().clear();
        ArtifactPlayers::setVideoFactory([](QObject* parent) -> ArtifactVideoPlayer* {
            auto* player = new KindsFakeVideoPlayer(parent);
            kindsPlayers().append(player);
            return player;
        });
    }
    void cleanup() { ArtifactPlayers::setVideoFactory({}); }

    void aVideoRecoversFromAnExpiredLinkAndIgnoresItsOldPlayer()
    {
        VideoArtifact video(QStringLiteral("https://cdn/v.mp4?sig=old"));
        QCOMPARE(kindsPlayers().size(), 1);
        QPointer<KindsFakeVideoPlayer> first = kindsPlayers().at(0);
        emit first->initFailed(QStringLiteral("403"));
        QVERIFY(video.hasError());
        QVERIFY(!video.isInitialized());

        video.reloadFrom(QStringLiteral("https://cdn/v.mp4?sig=new"));
        QVERIFY(video.isReloading());
        QVERIFY(video.hasError());
        QCOMPARE(kindsPlayers().size(), 2);
        KindsFakeVideoPlayer* second = kindsPlayers().at(1);
        QCOMPARE(second->url, QStringLiteral("https://cdn/v.mp4?sig=new"));
        if (first)
            emit first->initialized(); // a late answer of the replaced player
        QVERIFY(!video.isInitialized());

        emit second->initialized();
        QVERIFY(video.isInitialized());
        QVERIFY(!video.hasError());
        QVERIFY(!video.isReloading());
        QVERIFY(second->playing);
        QCOMPARE(video.fingerprint(), QStringLiteral("video:https://cdn/v.mp4?sig=old"));
        QCOMPARE(video.currentUrl(), QStringLiteral("https://cdn/v.mp4?sig=new"));
    }

    void aVideoPausesWhenHiddenAndIgnoresAnErrorAfterItsEnd()
    {
        VideoArtifact video(QStringLiteral("https://cdn/v.mp4"));
        KindsFakeVideoPlayer* player = kindsPlayers().at(0);
        emit player->initialized();
        video.onVisibilityChanged(false);
        QVERIFY(!player->playing);
        video.onVisibilityChanged(true);
        QVERIFY(!player->playing);

        player->completed = true;
        emit player->playbackError(QStringLiteral("end of stream"));
        QVERIFY(!video.hasError());
        player->completed = false;
        emit player->playbackError(QStringLiteral("decoder"));
        QVERIFY(video.hasError());
    }

    void disposedKindsIgnoreReloads()
    {
        ImageArtifact image(QStringLiteral("https://cdn/p.png"));
        VideoArtifact video(QStringLiteral("https://cdn/v.mp4"));
        QSignalSpy imageChanges(&image, &Artifact::changed);
        image.dispose();
        video.dispose();
        image.reloadFrom(QStringLiteral("https://cdn/p2.png"));
        video.reloadFrom(QStringLiteral("https://cdn/v2.mp4"));
        QCOMPARE(image.currentUrl(), QStringLiteral("https://cdn/p.png"));
        QCOMPARE(video.currentUrl(), QStringLiteral("https://cdn/v.mp4"));
        QCOMPARE(imageChanges.size(), 0);
        QCOMPARE(kindsPlayers().size(), 1);
    }

    void withoutAPlayerLibraryAudioFails()
    {
        AudioArtifact audio(QStringLiteral("https://cdn/a.mp3"));
        QSignalSpy changes(&audio, &Artifact::changed);
        QVERIFY(changes.wait());
        QVERIFY(audio.hasError());
        QCOMPARE(audio.fingerprint(), QStringLiteral("audio:https://cdn/a.mp3"));
    }

    void fingerprintsOfStoredDocuments()
    {
        DeckArtifact deck(QStringLiteral("k1"), QStringLiteral("Pitch"), QStringLiteral("https://h/k1.vuvoz.html"), std::nullopt);
        QCOMPARE(deck.fingerprint(), QStringLiteral("deck:k1:unknown"));
        deck.updateAfterSave(QStringLiteral("f9"), QStringLiteral("https://h/k1v2.vuvoz.html"));
        QCOMPARE(deck.fingerprint(), QStringLiteral("deck:k1:f9"));
        QCOMPARE(deck.downloadUrl(), QStringLiteral("https://h/k1v2.vuvoz.html"));
        deck.forgetFingerprint();
        QCOMPARE(deck.fingerprint(), QStringLiteral("deck:k1:unknown"));
        QCOMPARE(PdfArtifact(QStringLiteral("https://h/a.pdf")).fingerprint(), QStringLiteral("pdf:https://h/a.pdf"));
    }

    void theMarkdownBufferTracksEdits()
    {
        auto buffer = MarkdownBuffer::fromBytes("# Title");
        QSignalSpy changes(buffer.get(), &Artifact::changed);
        const QString cleanPrint = buffer->fingerprint();
        QVERIFY(!buffer->isDirty());

        buffer->setText(QStringLiteral("# Title\nmore"));
        QVERIFY(buffer->isDirty());
        QVERIFY(buffer->fingerprint() != cleanPrint);
        QCOMPARE(buffer->serialize(), QByteArray("# Title\nmore"));
        buffer->setText(QStringLiteral("# Title"));
        QVERIFY(!buffer->isDirty()); // typed back to the saved text
        QCOMPARE(buffer->fingerprint(), cleanPrint);

        buffer->setText(QStringLiteral("v2"));
        buffer->recordSaved("v2");
        QVERIFY(!buffer->isDirty());
        QCOMPARE(buffer->lastSavedText(), QStringLiteral("v2"));
        QCOMPARE(*buffer->originalBytes(), QByteArray("v2"));
        buffer->setText(QStringLiteral("v3"));
        buffer->revertToClean();
        QCOMPARE(buffer->text(), QStringLiteral("v2"));
        QVERIFY(!buffer->isDirty());
        QVERIFY(changes.size() >= 5);

        buffer->dispose();
        const int before = int(changes.size());
        buffer->setText(QStringLiteral("after"));
        QCOMPARE(changes.size(), before);
    }

    void theMarkdownBufferShowsJsonIndentedOnRequest()
    {
        auto pretty = MarkdownBuffer::fromBytes(R"({"a":1})", true, QStringLiteral("json"));
        QCOMPARE(pretty->text(), QStringLiteral("{\n  \"a\": 1\n}"));
        QCOMPARE(*pretty->originalBytes(), QByteArray(R"({"a":1})"));
        QCOMPARE(pretty->sourceLanguage(), QStringLiteral("json"));
        QCOMPARE(MarkdownBuffer::fromBytes("{broken", true)->text(), QStringLiteral("{broken"));
    }

    void theRegistryBuildsOnlyRegisteredFormats()
    {
        QVERIFY(BufferRegistry::build(DocumentFormat::markdown, "x"));
        QVERIFY(!BufferRegistry::build(DocumentFormat::pdf, "x"));
        QVERIFY(!BufferRegistry::has(DocumentFormat::xlsx));
        BufferRegistry::registerBuilder(DocumentFormat::xlsx, [](const QByteArray& bytes, const BufferOptions&) {
            return std::static_pointer_cast<EditableArtifact>(MarkdownBuffer::fromBytes(bytes));
        });
        QVERIFY(BufferRegistry::build(DocumentFormat::xlsx, "x"));
        BufferRegistry::registerBuilder(DocumentFormat::xlsx, {});
        QVERIFY(!BufferRegistry::has(DocumentFormat::xlsx));
    }
};

QUENBY_TEST(ArtifactKindsTest)

#include "artifact_kinds_test.moc"
