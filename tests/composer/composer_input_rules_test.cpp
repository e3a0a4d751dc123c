#include "test_registry.h"

#include "view_models/composer_input_rules.h"

#include <QTest>

namespace {

Attachment composerRulesStaged(UploadStatus status)
{
    Attachment a = Attachment::fromLocalFile(QStringLiteral("a.pdf"), QStringLiteral("a"), QStringLiteral("/tmp/a.pdf"),
                                             QStringLiteral("application/pdf"), 3);
    a.uploadStatus = status;
    return a;
}

} // namespace

class ComposerInputRulesTest : public QObject {
    Q_OBJECT

private slots:
    void decidesTheButton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("staged"); // -1: nothing staged, else an UploadStatus
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<int>("dictation");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("content");
        const int idle = int(TranscriptionState::idle);
        QTest::newRow("only spaces: the microphone starts dictation")
            << "   " << -1 << true << false << false << idle << int(ComposerTapAction::startDictation) << int(ComposerButtonContent::microphone);
        QTest::newRow("text: send")
            << "hi" << -1 << true << false << false << idle << int(ComposerTapAction::send) << int(ComposerButtonContent::send);
        QTest::newRow("uploading with text: dimmed spinner, no action")
            << "hi" << int(UploadStatus::uploading) << true << false << false << idle << int(ComposerTapAction::none)
            << int(ComposerButtonContent::dimSpinner);
        QTest::newRow("a duplicate blocks the send")
            << "" << int(UploadStatus::duplicate) << true << false << false << idle << int(ComposerTapAction::none)
            << int(ComposerButtonContent::dimSpinner);
        QTest::newRow("a failed file: the tap sends (and is refused there)")
            << "" << int(UploadStatus::error) << true << false << false << idle << int(ComposerTapAction::send) << int(ComposerButtonContent::send);
        QTest::newRow("streaming while busy: stop")
            << "hi" << -1 << true << true << true << idle << int(ComposerTapAction::stop) << int(ComposerButtonContent::stop);
        QTest::newRow("busy: spinner")
            << "hi" << -1 << true << true << false << idle << int(ComposerTapAction::none) << int(ComposerButtonContent::spinner);
        QTest::newRow("disabled and empty: nothing")
            << "" << -1 << false << false << false << idle << int(ComposerTapAction::none) << int(ComposerButtonContent::microphone);
        QTest::newRow("recording: stop dictation")
            << "" << -1 << true << false << false << int(TranscriptionState::recording) << int(ComposerTapAction::stopDictation)
            << int(ComposerButtonContent::stopDictation);
        QTest::newRow("connecting: spinner, the tap stops it")
            << "" << -1 << true << false << false << int(TranscriptionState::connecting) << int(ComposerTapAction::stopDictation)
            << int(ComposerButtonContent::spinner);
    }
    void decidesTheButton()
    {
        QFETCH(QString, text);
        QFETCH(int, staged);
        QFETCH(bool, enabled);
        QFETCH(bool, busy);
        QFETCH(bool, streaming);
        QFETCH(int, dictation);
        QFETCH(int, action);
        QFETCH(int, content);
        ComposerInputState state;
        state.text = text;
        if (staged >= 0)
            state.staged << composerRulesStaged(UploadStatus(staged));
        state.enabled = enabled;
        state.busy = busy;
        state.streaming = streaming;
        state.dictation = TranscriptionState(dictation);
        QCOMPARE(int(composerTapAction(state)), action);
        QCOMPARE(int(composerButtonContent(state)), content);
    }

    void desktopTooltip()
    {
        ComposerInputState state;
        state.staged << composerRulesStaged(UploadStatus::pending);
        QCOMPARE(composerDesktopTooltip(state).value_or(QString()), QStringLiteral("Waiting for uploads to complete..."));
        state.streaming = true;
        QCOMPARE(composerDesktopTooltip(state).value_or(QString()), QStringLiteral("Stop"));
        QVERIFY(!composerDesktopTooltip(ComposerInputState {}));
    }
};

QUENBY_TEST(ComposerInputRulesTest)

#include "composer_input_rules_test.moc"
