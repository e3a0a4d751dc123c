#include "controller_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_uploads.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/read_only_artifacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An edited audio clip whose rendered bytes are fixed.
class CopiesEditableAudio final : public EditableAudio {
public:
    CopiesEditableAudio()
        : EditableAudio(DocumentFormat::audio)
    {
    }
    QString fingerprint() const override { return QStringLiteral("editable-audio"); }
    QByteArray serialize() const override { return QByteArrayLiteral("rendered-m4a"); }
    QString sourceFilePath() const override { return {}; }
    QString originalUrl() const override { return {}; }
    void resetAfterSave() override { }
};

QStringList copiesTempLeftovers()
{
    return QDir::temp().entryList({ QStringLiteral("saveasnew_*") }, QDir::Files);
}

} // namespace

class ArtifactControllerCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ArtifactIO::setSaveFileDialog({});
    }

    void anEditedAudioCopyGoesUpAsMpeg4AudioAndLeavesNoTemporaryFile()
    {
        ControllerFixture f;
        seedUploads(f.fx.service, LocalHost::General);
        const QStringList before = copiesTempLeftovers();
        auto audio = std::make_shared<CopiesEditableAudio>();
        auto result = f.finish(f.c().saveArtifactAsNewDocument(audio, DocumentFormat::audio, QStringLiteral("Voice"),
                                                               QStringLiteral("doc-7")));
        QVERIFY2(!result->failure, qPrintable(controllerFailureText(result->failure)));
        QCOMPARE(*result->value, QStringLiteral("Voice (copy).m4a"));

        const auto request = f.fx.service.lastRequest("POST", "/upload/multiple");
        QVERIFY(request);
        const QList<UploadsSeedPart> parts = uploadsSeedParts(request->header("content-type"), request->body);
        const auto file = std::find_if(parts.begin(), parts.end(), [](const UploadsSeedPart& part) { return part.name == "files"; });
        QVERIFY(file != parts.end());
        QCOMPARE(file->fileName, QByteArray("Voice (copy).m4a"));
        QCOMPARE(file->contentType, QByteArray("audio/mp4"));
        QCOMPARE(file->body, QByteArray("rendered-m4a"));
        const auto derived = std::find_if(parts.begin(), parts.end(), [](const UploadsSeedPart& part) { return part.name == "derivedFromFileId"; });
        QVERIFY(derived != parts.end());
        QCOMPARE(derived->body, QByteArray("doc-7"));
        QCOMPARE(copiesTempLeftovers(), before);
    }

    void copyingNeedsSomethingEditableOpen()
    {
        ControllerFixture f;
        auto none = f.finish(f.c().saveAsNewDocument());
        QCOMPARE(controllerFailureText(none->failure), QStringLiteral("No document is open."));
        f.c().openVideo(f.url(QStringLiteral("/media/v.mp4")));
        auto video = f.finish(f.c().saveAsNewDocument());
        QCOMPARE(controllerFailureText(video->failure), QStringLiteral("This artifact has no editable content to copy."));
    }

    void aPdfIsDownloadedWithoutCredentialsAndSavedAsPdf()
    {
        ControllerFixture f;
        QTemporaryDir folder;
        QString askedExtension;
        const QString target = QDir(folder.path()).filePath(QStringLiteral("out.pdf"));
        ArtifactIO::setSaveFileDialog([&](QString, QString, QString extension) -> QCoro::Task<std::optional<QString>> {
            askedExtension = extension;
            co_return target;
        });
        f.fx.service.route("GET", "/files/report.pdf", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "%PDF-1.7 body", "application/pdf");
        });
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/report.pdf"))));
        QVERIFY(dynamic_cast<PdfArtifact*>(f.c().current()->artifact.get()));

        auto saved = f.finish(f.c().exportAs(DocumentFormat::markdown));
        QVERIFY2(!saved->failure, qPrintable(controllerFailureText(saved->failure)));
        QCOMPARE(saved->value->value_or(QString()), target);
        QCOMPARE(askedExtension, QStringLiteral("pdf"));
        QVERIFY(!f.fx.service.lastRequest("GET", "/files/report.pdf")->hasHeader("authorization"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.7 body"));
    }

    void aSecondConversionWhileOneRunsGivesNothing()
    {
        ControllerFixture f;
        f.serveText(QStringLiteral("/files/notes.md"), "# Notes");
        f.fx.service.route("POST", "/documents/convert", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(40, [](StandInReply& later) { later.send(200, "%PDF-1.7", "application/pdf"); });
        });
        ArtifactIO::setSaveFileDialog([](QString, QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        f.finish(f.c().openFromUrl(f.url(QStringLiteral("/files/notes.md"))));

        auto first = startAsync(f.c().exportMarkdownConverted(QStringLiteral("pdf")));
        QVERIFY(f.c().isConverting());
        auto second = f.finish(f.c().exportMarkdownConverted(QStringLiteral("pdf")));
        QVERIFY(!second->failure);
        QVERIFY(!second->value->has_value());
        QTRY_VERIFY(first->done);
        QVERIFY(!f.c().isConverting());
        QCOMPARE(f.fx.service.requestsTo("POST", "/documents/convert").size(), 1);
    }
};

QUENBY_TEST(ArtifactControllerCopiesTest)

#include "controller_copies_test.moc"
