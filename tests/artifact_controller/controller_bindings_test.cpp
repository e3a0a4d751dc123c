#include "controller_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"

#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "toolkit/completer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

BoundArtifact bindingsMake(const QString& id, const QString& kind = QStringLiteral("image"),
                           std::optional<QString> url = std::nullopt)
{
    BoundArtifact artifact;
    artifact.artifactId = id;
    artifact.kind = kind;
    artifact.fileName = id + QStringLiteral(".png");
    artifact.downloadUrl = std::move(url);
    return artifact;
}

// An editable audio over a local file, enough for the panel's hand-over.
class BindingsEditableAudio final : public EditableAudio {
public:
    BindingsEditableAudio(QString path, QString url)
        : EditableAudio(DocumentFormat::audio)
        , path_(std::move(path))
        , url_(std::move(url))
    {
    }
    QString fingerprint() const override { return QStringLiteral("editable-audio:") + path_; }
    QString sourceFilePath() const override { return path_; }
    QString originalUrl() const override { return url_; }
    void resetAfterSave() override { }
    void dispose() override
    {
        disposed = true;
        EditableAudio::dispose();
    }
    bool disposed = false;

private:
    QString path_;
    QString url_;
};

// Media tools whose probe waits for the test; records the files it was given.
class BindingsGatedTools final : public AudioEditTools {
public:
    Completer<bool> gate;
    QStringList probed;
    QCoro::Task<bool> locate() override { co_return true; }
    QCoro::Task<QVariant> probeAudio(QString path) override
    {
        probed << path;
        const bool go = co_await gate.wait();
        co_return QVariant(go);
    }
    QCoro::Task<QList<double>> decodePeaks(QString) override { co_return QList<double> { 0.5 }; }
    std::shared_ptr<EditableAudio> makeEditable(const QVariant&, const QString& path, const QList<double>&,
                                                const QString& originalUrl) override
    {
        return std::make_shared<BindingsEditableAudio>(path, originalUrl);
    }
};

} // namespace

class ArtifactControllerBindingsTest : public QObject {
    Q_OBJECT
private slots:
    void bindingTwiceOrUnbindingTheUnknownChangesNothing()
    {
        ControllerFixture f;
        f.fx.service.route("POST", "/conversations/c1/artifacts", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        f.fx.service.route("DELETE", "/conversations/c1/artifacts/:id", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        QSignalSpy changes(f.controller.get(), &ChangeNotifier::changed);

        f.c().bindToConversation(QStringLiteral("c1"), bindingsMake(QStringLiteral("a1")));
        f.c().bindToConversation(QStringLiteral("c1"), bindingsMake(QStringLiteral("a1")));
        f.c().unbindFromConversation(QStringLiteral("c1"), QStringLiteral("zz"));
        f.c().unbindFromConversation(QStringLiteral("nope"), QStringLiteral("a1"));
        QVERIFY(f.fx.service.waitForRequest("POST", "/conversations/c1/artifacts"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(f.fx.service.requestsTo("POST", "/conversations/c1/artifacts").size(), 1);
        QCOMPARE(f.c().boundFor(QStringLiteral("c1")).size(), 1);

        f.c().unbindFromConversation(QStringLiteral("c1"), QStringLiteral("a1"));
        QVERIFY(f.fx.service.waitForRequest("DELETE", "/conversations/c1/artifacts/a1"));
        QCOMPARE(changes.size(), 2);
        QVERIFY(f.c().boundFor(QStringLiteral("c1")).isEmpty());
    }

    void hydratingReplacesUnlessTheListIsEmpty()
    {
        ControllerFixture f;
        f.c().bindToConversation(QStringLiteral("c1"), bindingsMake(QStringLiteral("local")), false);
        f.c().hydrateBindings(QStringLiteral("c1"), {});
        QCOMPARE(f.c().boundFor(QStringLiteral("c1")).size(), 1);
        f.c().hydrateBindings(QStringLiteral("c1"), { bindingsMake(QStringLiteral("s1")), bindingsMake(QStringLiteral("s2")) });
        const QList<BoundArtifact> bound = f.c().boundFor(QStringLiteral("c1"));
        QCOMPARE(bound.size(), 2);
        QCOMPARE(bound.at(0).artifactId, QStringLiteral("s1"));
        QVERIFY(f.c().boundFor(QStringLiteral("other")).isEmpty());
    }

    void concurrentLinkRefreshesShareOneRequestSequence()
    {
        ControllerFixture f;
        const QString fresh = f.url(QStringLiteral("/signed/v1.png?sig=1"));
        f.fx.service.route("GET", "/documents/d1/versions", [fresh](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(30, [fresh](StandInReply& later) {
                later.sendData(QJsonArray { QJsonObject { { "artifactId", "r0" }, { "kind", "image" }, { "fileName", "old.png" },
                                                          { "downloadUrl", "https://old" } },
                                            QJsonObject { { "artifactId", "d1" }, { "kind", "image" }, { "fileName", "v1.png" },
                                                          { "downloadUrl", fresh }, { "isCurrent", true } } });
            });
        });
        auto one = startAsync(f.c().refreshSignedUrl(QStringLiteral("d1")));
        auto two = startAsync(f.c().refreshSignedUrl(QStringLiteral("d1")));
        QTRY_VERIFY(one->done && two->done);
        QCOMPARE(one->value->value_or(QString()), fresh);
        QCOMPARE(two->value->value_or(QString()), fresh);
        QCOMPARE(f.fx.service.requestsTo("GET", "/documents/d1/versions").size(), 1);

        auto three = f.finish(f.c().refreshSignedUrl(QStringLiteral("d1")));
        QCOMPARE(three->value->value_or(QString()), fresh);
        QCOMPARE(f.fx.service.requestsTo("GET", "/documents/d1/versions").size(), 2);
    }

    void aFreshLinkArrivingAfterTheUserMovedOnIsDropped()
    {
        ControllerFixture f;
        Completer<bool> gate;
        f.fx.service.route("GET", "/conversations/c1/artifacts", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(30, [](StandInReply& later) { later.sendData(QJsonObject { { "artifacts", QJsonArray {} } }); });
        });
        f.fx.service.route("GET", "/documents/p1/versions", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonArray {}); });
        f.c().openVideo(f.url(QStringLiteral("/media/v.mp4")));

        auto pending = startAsync(f.c().withFreshUrl(bindingsMake(QStringLiteral("p1")), QStringLiteral("c1")));
        f.c().close();
        QTRY_VERIFY(pending->done);
        QVERIFY(!pending->value->has_value());

        // A binding with its own refresh URL comes back as it is, without a request.
        BoundArtifact vendor = bindingsMake(QStringLiteral("p2"));
        vendor.refreshUrl = QStringLiteral("https://vendor/refresh");
        auto same = f.finish(f.c().withFreshUrl(vendor, QStringLiteral("c1")));
        QCOMPARE(same->value->value(), vendor);
        QCOMPARE(f.fx.service.requestsTo("GET", "/conversations/c1/artifacts").size(), 1);
    }

    void aDerivedImageVersionReplacesTheOpenPictureUnderTheSameShowing()
    {
        ControllerFixture f;
        QStringList evicted;
        f.c().setImageCacheEvictor([&](const QString& url) { evicted << url; });
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/media/p.png")), ArtifactOpenOptions { .backendArtifactId = QStringLiteral("doc") }));
        const QString id = f.c().current()->id;
        const int generation = f.c().loadGeneration();
        QSignalSpy ticks(&f.c().artifactsRefresh(), &ChangeNotifier::changed);

        f.c().applyImageDerivedVersion(bindingsMake(QStringLiteral("v2"), QStringLiteral("image"), QStringLiteral("https://cdn/v2.png")),
                                       QStringLiteral("c1"), QStringLiteral("doc"), false);
        QVERIFY(f.c().boundFor(QStringLiteral("c1")).isEmpty()); // not added without addIfAbsent
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(f.c().lastRefreshedConversationId(), QStringLiteral("c1"));
        QCOMPARE(f.c().current()->id, id);
        QCOMPARE(f.c().loadGeneration(), generation);
        auto* image = dynamic_cast<ImageArtifact*>(f.c().current()->artifact.get());
        QVERIFY(image);
        QCOMPARE(image->url(), QStringLiteral("https://cdn/v2.png"));
        QVERIFY(evicted.contains(f.url(QStringLiteral("/media/p.png"))));
        QVERIFY(evicted.contains(QStringLiteral("https://cdn/v2.png")));

        // A video binding arriving in the chat touches nothing.
        evicted.clear();
        f.c().noteIncomingImageArtifact(QStringLiteral("c1"), bindingsMake(QStringLiteral("doc"), QStringLiteral("video"), QStringLiteral("https://x")));
        QVERIFY(evicted.isEmpty());
    }

    void leavingAudioEditDisposesTheEditorsAudioAndDeletesItsSourceLater()
    {
        ControllerFixture f;
        QTemporaryDir folder;
        const QString source = QDir(folder.path()).filePath(QStringLiteral("src"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pcm");
        file.close();
        auto editable = std::make_shared<BindingsEditableAudio>(source, f.url(QStringLiteral("/media/a.mp3")));
        OpenArtifact record;
        record.id = OpenArtifact::newId();
        record.title = QStringLiteral("Voice");
        record.formatHint = DocumentFormat::audio;
        record.artifact = editable;
        f.c().open(record);

        // Opening something else leaves the editor's audio alive.
        f.c().openVideo(f.url(QStringLiteral("/media/v.mp4")));
        QVERIFY(testing_kit::drainEvents());
        f.fx.clock.advance(ArtifactPanelController::kDeferredDisposeMs);
        QVERIFY(!editable->disposed);

        f.c().exitAudioEditMode(editable);
        QVERIFY(testing_kit::drainEvents());
        f.fx.clock.advance(ArtifactPanelController::kDeferredDisposeMs);
        QVERIFY(editable->disposed);
        QVERIFY(QFile::exists(source));
        f.fx.clock.advance(ArtifactPanelController::kAudioSourceDeleteMs - ArtifactPanelController::kDeferredDisposeMs);
        QVERIFY(!QFile::exists(source));
    }

    void enteringAudioEditWithoutToolsSaysSo()
    {
        ControllerFixture f;
        f.c().open(OpenArtifact { OpenArtifact::newId(), QStringLiteral("Clip"), std::nullopt,
                                  UrlSource { f.url(QStringLiteral("/media/a.mp3")), std::nullopt }, DocumentFormat::audio,
                                  std::make_shared<AudioArtifact>(f.url(QStringLiteral("/media/a.mp3"))) });
        f.finish(f.c().enterAudioEditMode());
        QCOMPARE(f.c().error(), QStringLiteral("This computer isn't set up to edit audio yet."));
        QVERIFY(dynamic_cast<AudioArtifact*>(f.c().current()->artifact.get()));
        QVERIFY(!f.c().isEnteringAudioEdit());
    }

    void enteringAudioEditSwapsInTheEditableAudioUnlessOvertaken()
    {
        ControllerFixture f;
        f.fx.service.route("GET", "/media/a.mp3", [](const StandInRequest&, StandInReply& reply) { reply.send(200, "ID3 bytes", "audio/mpeg"); });
        auto tools = std::make_shared<BindingsGatedTools>();
        f.c().setAudioEditTools(tools);
        const auto openAudio = [&] {
            f.finish(f.c().openFromUrl(f.url(QStringLiteral("/media/a.mp3")), ArtifactOpenOptions { .backendArtifactId = QStringLiteral("aud") }));
        };

        // Another document opened while the probe runs: the copy is deleted and nothing is said.
        openAudio();
        auto overtaken = startAsync(f.c().enterAudioEditMode());
        QTRY_COMPARE(tools->probed.size(), 1);
        QVERIFY(QFile::exists(tools->probed.at(0)));
        f.c().openVideo(f.url(QStringLiteral("/media/v.mp4")));
        tools->gate.complete(true);
        QTRY_VERIFY(overtaken->done);
        QVERIFY(!QFile::exists(tools->probed.at(0)));
        QVERIFY(!f.c().error());
        QVERIFY(dynamic_cast<VideoArtifact*>(f.c().current()->artifact.get()));

        // The same document opened again meanwhile: the user hears that it got interrupted.
        tools->gate = Completer<bool>();
        openAudio();
        auto interrupted = startAsync(f.c().enterAudioEditMode());
        QTRY_COMPARE(tools->probed.size(), 2);
        openAudio();
        tools->gate.complete(true);
        QTRY_VERIFY(interrupted->done);
        QCOMPARE(f.c().error(), QStringLiteral("Opening the editor got interrupted. Please try again."));

        // Undisturbed: the editable audio takes the same showing, over a file in the temporary folder.
        tools->gate = Completer<bool>();
        const QString id = f.c().current()->id;
        auto entered = startAsync(f.c().enterAudioEditMode());
        tools->gate.complete(true);
        QTRY_VERIFY(entered->done);
        auto* editable = dynamic_cast<BindingsEditableAudio*>(f.c().current()->artifact.get());
        QVERIFY(editable);
        QCOMPARE(f.c().current()->id, id);
        QCOMPARE(QFileInfo(editable->sourceFilePath()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(QFileInfo(editable->sourceFilePath()).fileName().startsWith(QStringLiteral("quenby_audio_src_")));
        QFile source(editable->sourceFilePath());
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), QByteArray("ID3 bytes"));
        source.close();
        QVERIFY(!f.c().error());
        QVERIFY(!f.c().isEnteringAudioEdit());

        f.c().exitAudioEditMode(std::static_pointer_cast<EditableAudio>(f.c().current()->artifact));
        QVERIFY(dynamic_cast<AudioArtifact*>(f.c().current()->artifact.get()));
        QVERIFY(testing_kit::drainEvents());
        f.fx.clock.advance(ArtifactPanelController::kAudioSourceDeleteMs);
        QVERIFY(!QFile::exists(tools->probed.at(2)));
    }
};

QUENBY_TEST(ArtifactControllerBindingsTest)

#include "controller_bindings_test.moc"
