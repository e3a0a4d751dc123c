#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/toast.h"
#include "toolkit/completer.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/video_header_actions.h"
#include "widgets/artifact_panel/video_tools_setup.h"

#include <QTest>

namespace {

// A tools download the test finishes by hand.
struct VideoTestDownload {
    int runs = 0;
    int resets = 0;
    std::shared_ptr<Completer<int>> gate; // 0 success, 1 cancelled, 2 tools failure, 3 other failure
    std::function<void(double)> progress;

    void install()
    {
        VideoToolsHooks::reset();
        VideoToolsHooks& hooks = VideoToolsHooks::instance();
        hooks.ensureTools = [this](std::shared_ptr<VideoToolsCancelToken>, std::function<void(double)> onProgress,
                                   std::function<void(qint64)> onTotal) -> QCoro::Task<> {
            ++runs;
            gate = std::make_shared<Completer<int>>();
            progress = onProgress;
            onTotal(88080384);
            const auto waiting = gate;
            const int outcome = co_await waiting->wait();
            if (outcome == 1)
                throw VideoToolsCancelledException();
            if (outcome == 2)
                throw VideoToolsException(QStringLiteral("The download didn't check out. Please try again."));
            if (outcome == 3)
                throw std::runtime_error("disk");
        };
        hooks.resetCache = [this] { ++resets; };
    }
};

} // namespace

class VideoActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        HeaderActionBusy::instance().reset();
        ArtifactActionHooks::reset();
    }
    void cleanup() { VideoToolsHooks::reset(); }

    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("84 MiB") << qint64(88080384) << "about 84 MB";
        QTest::newRow("half rounds up") << qint64(1572864) << "about 2 MB";
        QTest::newRow("under half") << qint64(400000) << "about 0 MB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatVideoToolsSize(bytes), text);
    }

    void namedInstruction_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instruction");
        QTest::newRow("plain") << "Launch" << "Turn the document \u201CLaunch\u201D into a motion graphics video with narration.";
        QTest::newRow("line breaks") << " Launch\n\tscript  v2 " << "Turn the document \u201CLaunch script v2\u201D into a motion graphics video with narration.";
        QTest::newRow("blank") << " \n " << "";
    }
    void namedInstruction()
    {
        QFETCH(QString, title);
        QFETCH(QString, instruction);
        QCOMPARE(renderVideoNamedInstruction(title).value_or(QString()), instruction);
    }

    void cancelClosesOnceAtOnce()
    {
        VideoTestDownload download;
        download.install();
        VideoToolsSetupDialog dialog;
        QList<bool> closes;
        dialog.setCloser([&closes](bool result) { closes.append(result); });
        QCOMPARE(dialog.buttonLabels(), (QStringList {"Not now", "Download"}));
        dialog.start();
        QCOMPARE(dialog.phase(), VideoToolsSetupDialog::Phase::downloading);
        QCOMPARE(dialog.buttonLabels(), QStringList {"Cancel"});
        QCOMPARE(dialog.bodyText(), QStringLiteral("I need to download video tools to edit on this computer. It's about 84 MB, one time."));
        download.progress(0.25);
        QCOMPARE(dialog.progress(), std::optional<double>(0.25));
        dialog.cancel();
        QCOMPARE(closes, QList<bool> {false});
        download.gate->complete(1);
        testing_kit::drainEvents();
        QCOMPARE(closes, QList<bool> {false});
    }

    void failureThenRetrySucceeds()
    {
        VideoTestDownload download;
        download.install();
        VideoToolsSetupDialog dialog;
        QList<bool> closes;
        dialog.setCloser([&closes](bool result) { closes.append(result); });
        dialog.start();
        download.gate->complete(2);
        QTRY_COMPARE(dialog.phase(), VideoToolsSetupDialog::Phase::failed);
        QCOMPARE(dialog.bodyText(), QStringLiteral("The download didn't check out. Please try again."));
        QCOMPARE(dialog.buttonLabels(), (QStringList {"Cancel", "Try again"}));
        dialog.start();
        download.gate->complete(3);
        QTRY_COMPARE(dialog.phase(), VideoToolsSetupDialog::Phase::failed);
        QCOMPARE(dialog.bodyText(), QStringLiteral("That didn't finish. Please try again."));
        dialog.start();
        download.gate->complete(0);
        QTRY_COMPARE(closes, QList<bool> {true});
        QCOMPARE(download.runs, 3);
        QCOMPARE(download.resets, 1);
    }

    void withoutSizeTheBodyStaysGeneral()
    {
        VideoToolsHooks::reset();
        VideoToolsSetupDialog dialog;
        testing_kit::drainEvents();
        QCOMPARE(dialog.bodyText(), QStringLiteral("I need to download video tools to edit on this computer. It's a one-time download."));
    }

    void renderSendsTheScript()
    {
        QList<PanelInstruction> sent;
        ArtifactActionHooks::instance().sendInstruction = [&sent](PanelInstruction request, QWidget*) -> QCoro::Task<bool> {
            sent.append(request);
            co_return true;
        };
        QString text = QStringLiteral("   \n ");
        RenderVideoHeaderAction action({QStringLiteral("panel-1"), QStringLiteral("doc-1"), QStringLiteral("conv-1"),
                                        [&text] { return text; }, [] { return QStringLiteral("fp"); },
                                        QStringLiteral("Launch\nscript"), 18});
        QCOMPARE(action.button()->params().tooltip, QStringLiteral("Render video"));
        action.render();
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("Nothing to render"));
        QVERIFY(sent.isEmpty());
        text = QStringLiteral("Scene one");
        action.render();
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent.first().instruction, QString::fromLatin1(RenderVideoHeaderAction::kInstruction));
        QCOMPARE(sent.first().instructionOffScreen,
                 std::optional<QString>(QStringLiteral("Turn the document \u201CLaunch script\u201D into a motion graphics video with narration.")));
        QCOMPARE(sent.first().sentNote, QString::fromLatin1(RenderVideoHeaderAction::kSentNote));
        QTRY_VERIFY(!action.isBusyShown());
    }

    void unsavedScriptCannotRender()
    {
        RenderVideoHeaderAction action({QStringLiteral("panel-1"), std::nullopt, std::nullopt, {}, {}, QStringLiteral("x"), 18});
        QVERIFY(!action.button()->isEnabledButton());
        QCOMPARE(action.button()->params().tooltip, QStringLiteral("Save this to your documents first"));
    }
};

QUENBY_TEST(VideoActionsTest)
#include "video_actions_test.moc"
