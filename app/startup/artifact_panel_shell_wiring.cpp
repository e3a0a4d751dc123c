#include "startup/artifact_panel_shell_wiring.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "shell/artifact_panel_calls.h"
#include "shell/desktop_shell.h"
#include "shell/page_top_bar.h"
#include "toolkit/frame_scheduler.h"
#include "widgets/artifact_panel/artifact_panel_host.h"

#include <QApplication>

namespace {

ArtifactPanelController* shellWiringController() { return ArtifactPanelController::live(); }

// Copies the controller's state into the top bar's notifiers and lays the shells' panel slots out again.
void shellWiringFollow()
{
    ArtifactPanelController* controller = shellWiringController();
    TopBarArtifactPanel::activeConversationId().setValue(
        controller ? controller->activeConversationId().value_or(QString()) : QString());
    TopBarArtifactPanel::artifactOpen().setValue(controller && controller->current().has_value());
    TopBarArtifactPanel::panelVisible().setValue(!controller || controller->isVisible());

    static QObject* scheduler = new QObject(qApp);
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    FrameScheduler::afterFrame(scheduler, [] {
        scheduled = false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            const QList<DesktopShellV2*> shells = top->findChildren<DesktopShellV2*>();
            for (DesktopShellV2* shell : shells)
                if (shell->isVisible())
                    shell->rebuild();
            if (auto* shell = qobject_cast<DesktopShellV2*>(top); shell && shell->isVisible())
                shell->rebuild();
        }
    });
}

} // namespace

void installArtifactPanelShellWiring()
{
    ArtifactPanelHooks& hooks = ArtifactPanelHooks::instance();
    hooks.isShown = [] {
        ArtifactPanelController* controller = shellWiringController();
        return controller && controller->isShown();
    };
    hooks.hasOpenArtifact = [] {
        ArtifactPanelController* controller = shellWiringController();
        return controller && controller->current().has_value();
    };
    hooks.close = [] {
        if (ArtifactPanelController* controller = shellWiringController())
            controller->close();
    };
    hooks.toggleVisibility = [] {
        if (ArtifactPanelController* controller = shellWiringController())
            controller->toggleVisibility();
    };
    hooks.clearActiveConversation = [] {
        if (ArtifactPanelController* controller = shellWiringController())
            controller->setActiveConversation(std::nullopt);
    };
    hooks.storedWidth = []() -> std::optional<double> {
        ArtifactPanelController* controller = shellWiringController();
        return controller ? controller->width() : std::nullopt;
    };
    hooks.setWidth = [](double width) {
        if (ArtifactPanelController* controller = shellWiringController())
            controller->setWidth(width);
    };
    hooks.panelFactory = [](double width, QWidget* parent) -> QWidget* { return new ArtifactPanelHost(width, parent); };

    TopBarArtifactPanel::toggleVisibility() = [] {
        if (ArtifactPanelController* controller = shellWiringController())
            controller->toggleVisibility();
        else
            TopBarArtifactPanel::panelVisible().setValue(!TopBarArtifactPanel::panelVisible().value());
    };

    static QMetaObject::Connection link;
    QObject::disconnect(link);
    link = QObject::connect(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed, qApp, &shellWiringFollow);
    shellWiringFollow();
}
