#include "widgets/campaign_review/campaign_review_install.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/campaign_review/saga_review_grid_artifact.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/campaign_review/saga_review_grid_view.h"

void installCampaignReview()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ArtifactPanelController::setSagaReviewBuilder([](const QString& messageRef, const QString& sagaId) -> std::shared_ptr<Artifact> {
        ArtifactPanelController* controller = ArtifactPanelController::live();
        return std::make_shared<SagaReviewGridArtifact>(messageRef, sagaId, controller ? &controller->clock() : nullptr);
    });
    ArtifactPanelBodyRegistry::add([](const OpenArtifact& artifact, ArtifactViewModeController*, QWidget* parent) -> QWidget* {
        auto grid = std::dynamic_pointer_cast<SagaReviewGridArtifact>(artifact.artifact);
        if (!grid)
            return nullptr;
        return new SagaReviewGridView(grid, artifact.openedFromConversationId, parent);
    });
}
