#include "root_models.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/uploads/document_upload_queue.h"
#include "state/active_screen_context.h"
#include "state/floating_composer_session.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "toolkit/app_scope.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "view_models/home/dashboard_config_view_model.h"

namespace {

template <typename T>
RootModelSlot rootModel(const char* name)
{
    return { QString::fromLatin1(name), std::type_index(typeid(T)),
        [](AppScope& scope) { scope.setFactory<T>([] { return new T; }); } };
}

// Made with the scope rather than on first read: the transcript's calls reach it before any view asks.
template <typename T>
RootModelSlot rootModelMadeAtOnce(const char* name)
{
    return { QString::fromLatin1(name), std::type_index(typeid(T)), [](AppScope& scope) {
                scope.setFactory<T>([] { return new T; });
                scope.model<T>();
            } };
}

RootModelSlot rootModelNotBuilt(const char* name)
{
    return { QString::fromLatin1(name), std::nullopt, nullptr };
}

} // namespace

const std::vector<RootModelSlot>& rootModelSlots()
{
    static const std::vector<RootModelSlot> table {
        rootModel<TeamContextViewModel>("TeamContextViewModel"),
        rootModel<ScopeContextViewModel>("ScopeContextViewModel"),
        rootModelMadeAtOnce<ArtifactPanelController>("ArtifactPanelController"),
        rootModel<ThemeProvider>("ThemeProvider"),
        rootModel<ZoomProvider>("ZoomProvider"),
        rootModelNotBuilt("VerticalOnboardingProvider"),
        rootModel<DashboardConfigViewModel>("DashboardConfigViewModel"),
        rootModelNotBuilt("AdsViewModel"),
        rootModel<FloatingComposerSession>("FloatingComposerSession"),
        rootModel<AttachmentStagingController>("AttachmentStagingController"),
        rootModel<DocumentUploadQueue>("DocumentUploadQueue"),
        rootModel<ActiveScreenContext>("ActiveScreenContext"),
    };
    return table;
}

void installRootModels(AppScope& scope)
{
    for (const RootModelSlot& slot : rootModelSlots()) {
        if (slot.install)
            slot.install(scope);
    }
}
