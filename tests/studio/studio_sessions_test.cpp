// The edit sessions over the panel controller's buffers: the markdown buffer's dirty flag and revert, and
// an edited audio saved as a new document (never over the original) against the stand-in service.
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_uploads.h"
#include "task_outcome.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/studio/manuscript_editor_session.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class SessionsEditedAudio final : public EditableAudio {
public:
    int resets = 0;
    SessionsEditedAudio()
        : EditableAudio(DocumentFormat::audio)
    {
    }
    QString fingerprint() const override { return QStringLiteral("edited-audio"); }
    QByteArray serialize() const override { return QByteArrayLiteral("rendered-m4a"); }
    QString sourceFilePath() const override { return {}; }
    QString originalUrl() const override { return {}; }
    void resetAfterSave() override { ++resets; }
};

} // namespace

class StudioSessionsTest : public QObject {
    Q_OBJECT
private slots:
    void manuscriptSessionFollowsTheBufferAndRevertsOnDiscard()
    {
        auto buffer = MarkdownBuffer::fromBytes(QByteArrayLiteral("# Chapter one"));
        ArtifactPanelController controller;
        ManuscriptEditorSession session(buffer, &controller);
        QSignalSpy dirty(&session, &EditorSessionContract::dirtySignal);
        QVERIFY(!session.isDirty());
        buffer->setText(QStringLiteral("# Chapter one\n\nIt was late."));
        QVERIFY(session.isDirty());
        QCOMPARE(dirty.count(), 1);
        QCOMPARE(dirty.last().first().toBool(), true);

        auto discarded = startVoidTaskOutcome(session.discard());
        QTRY_VERIFY(discarded->done);
        QCOMPARE(buffer->text(), QStringLiteral("# Chapter one"));
        QVERIFY(!session.isDirty());
        QCOMPARE(dirty.last().first().toBool(), false);

        session.dispose();
        const int seen = dirty.count();
        buffer->setText(QStringLiteral("changed after"));
        QCOMPARE(dirty.count(), seen);
    }

    // Saving an audio edit uploads a copy with the narration script and leaves the edit clean; nothing is
    // written over the original document.
    void audioSessionSavesACopyAndEndsClean()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedUploads(fx.service, LocalHost::General);
        ArtifactPanelController controller;
        controller.setClock(&fx.clock);
        auto audio = std::make_shared<SessionsEditedAudio>();
        audio->markDirty();
        int scriptReads = 0;
        AudioEditorSession session(audio, &controller, [&scriptReads] {
            ++scriptReads;
            return QStringLiteral("Welcome to the spring sale.");
        }, QStringLiteral("Voice"));
        QSignalSpy dirty(&session, &EditorSessionContract::dirtySignal);
        QVERIFY(session.isDirty());

        auto saved = startVoidTaskOutcome(session.save());
        QTRY_VERIFY_WITH_TIMEOUT(saved->done, 10000);
        QVERIFY2(saved->error.isEmpty(), qPrintable(saved->error));
        QVERIFY(fx.service.lastRequest("POST", QStringLiteral("/upload/multiple")));
        QCOMPARE(scriptReads, 1);
        QVERIFY(!session.isDirty());
        QCOMPARE(dirty.last().first().toBool(), false);
        for (const StandInRequest& request : fx.service.requests())
            QVERIFY2(request.method != "PUT", qPrintable(request.path));

        audio->markDirty();
        auto discarded = startVoidTaskOutcome(session.discard());
        QTRY_VERIFY(discarded->done);
        QCOMPARE(audio->resets, 1);
        QVERIFY(!session.isDirty());
    }
};

QUENBY_TEST(StudioSessionsTest)

#include "studio_sessions_test.moc"
