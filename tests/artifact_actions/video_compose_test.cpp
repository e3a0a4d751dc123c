#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/toast.h"
#include "toolkit/value_notifier.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/video_header_actions.h"
#include "widgets/artifact_panel/video_tools_setup.h"

#include <QTest>

namespace {

OpenArtifact composeTestVideo(std::optional<QString> backendId)
{
    OpenArtifact artifact;
    artifact.id = QStringLiteral("panel-v");
    artifact.title = QStringLiteral("Teaser.mp4");
    artifact.formatHint = DocumentFormat::video;
    artifact.backendArtifactId = std::move(backendId);
    artifact.openedFromConversationId = QStringLiteral("conv-2");
    artifact.source = UrlSource {QStringLiteral("https://files.example.com/teaser.mp4"), std::nullopt};
    return artifact;
}

} // namespace

class VideoComposeTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        ArtifactActionHooks::reset();
        VideoToolsHooks::reset();
    }
    void cleanup()
    {
        ArtifactActionHooks::reset();
        VideoToolsHooks::reset();
    }

    void unsavedVideoCannotBeComposed()
    {
        ValueNotifier<bool> collapsed(false);
        ArtifactPanelController controller;
        controller.setMiddleColumnCollapse(&collapsed);
        controller.open(composeTestVideo(std::nullopt));
        VideoComposeHeaderAction action(&controller);
        QVERIFY(!action.button()->isEnabledButton());
        action.tap();
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("Can't edit this video yet"));
        QCOMPARE(ToastQueue::instance().items().first()->message, std::optional<QString>(QStringLiteral("Save it first, then try again.")));
    }

    void toolsHereOpenTheComposer()
    {
        QList<QPair<QString, std::any>> pushes;
        ArtifactActionHooks::instance().push = [&pushes](QWidget*, const QString& location, std::any extra) {
            pushes.append({location, extra});
        };
        VideoToolsHooks::instance().locate = []() -> QCoro::Task<bool> { co_return true; };
        ValueNotifier<bool> collapsed(false);
        ArtifactPanelController controller;
        controller.setMiddleColumnCollapse(&collapsed);
        controller.open(composeTestVideo(QStringLiteral("vid/1")));
        VideoComposeHeaderAction action(&controller);
        QVERIFY(action.button()->isEnabledButton());
        action.button()->activate();
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().first, QStringLiteral("/documents/video/vid%2F1/compose"));
        const auto* args = std::any_cast<VideoComposePageArgs>(&pushes.first().second);
        QVERIFY(args);
        QCOMPARE(args->backendArtifactId, QStringLiteral("vid/1"));
        QCOMPARE(args->title, QStringLiteral("Teaser.mp4"));
        QCOMPARE(args->openedFromConversationId, std::optional<QString>(QStringLiteral("conv-2")));
    }
};

QUENBY_TEST(VideoComposeTest)
#include "video_compose_test.moc"
