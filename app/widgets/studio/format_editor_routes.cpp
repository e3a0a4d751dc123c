#include "widgets/studio/format_editor_routes.h"

#include "pages/common/not_available_page.h"
#include "services/studio/format_editor_registry.h"

std::vector<Route> formatEditorRoutes()
{
    std::vector<Route> routes;
    for (const FormatEditorRegistryEntry& entry : FormatEditorRegistry::entries()) {
        const PageBuilder build = entry.pageBuilder;
        routes.push_back(Route::page(entry.pathPattern, [build](const RouteState& state) -> QWidget* {
            if (QWidget* page = build ? build(state) : nullptr)
                return page;
            return new NotAvailablePage(QStringLiteral("StudioWorkspacePage"), state.location, QStringLiteral("Studio"));
        }));
    }
    return routes;
}
