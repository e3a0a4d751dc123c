#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "toolkit/value_notifier.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/convert_action.h"
#include "widgets/artifact_panel/copy_button.h"
#include "widgets/artifact_panel/download_button.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/more_menu.h"
#include "widgets/artifact_panel/open_in_studio_action.h"
#include "widgets/artifact_panel/panel_action.h"
#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/publish_action.h"
#include "widgets/artifact_panel/video_header_actions.h"

#include <QTest>

// The panel's real header with this folder's actions registered.
class HeaderRegistrationTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        PanelActionRegistry::reset();
        ArtifactActionHooks::reset();
    }

    void markdownHeaderHoldsTheActions()
    {
        ArtifactActionHooks::instance().readDocument = [](QString) -> QCoro::Task<std::optional<QJsonObject>> {
            co_return std::nullopt;
        };
        registerArtifactHeaderActions();
        ValueNotifier<bool> collapsed(false);
        ArtifactPanelController controller;
        controller.setMiddleColumnCollapse(&collapsed);
        OpenArtifact artifact;
        artifact.id = QStringLiteral("m1");
        artifact.title = QStringLiteral("Plan.md");
        artifact.formatHint = DocumentFormat::markdown;
        artifact.artifact = MarkdownBuffer::fromBytes("# Plan");
        artifact.backendArtifactId = QStringLiteral("doc-1");
        controller.open(artifact);
        auto* panel = new ArtifactPanel(560);
        panel->setController(&controller);
        QVERIFY(testing_kit::showAt(panel, QSize(560, 600)));
        testing_kit::drainEvents();
        ArtifactPanelHeader* header = panel->header();
        QVERIFY(header->findChild<CopyButton*>());
        QVERIFY(header->findChild<DownloadButton*>());
        QVERIFY(header->findChild<ConvertHeaderAction*>());
        QVERIFY(header->findChild<RenderVideoHeaderAction*>());
        QVERIFY(header->findChild<PublishHeaderAction*>());
        QVERIFY(header->findChild<OpenStudioAction*>());
        testing_kit::saveShot(panel, QStringLiteral("artifact_actions_header"));
        delete panel;
    }
};

QUENBY_TEST(HeaderRegistrationTest)
#include "header_registration_test.moc"
