#include "services/studio/format_editor_registry.h"

#include <utility>

namespace {

FormatEditorRegistry::WorkspacePageFactory& workspaceFactory()
{
    static FormatEditorRegistry::WorkspacePageFactory factory;
    return factory;
}

} // namespace

StudioWorkspaceArgs StudioWorkspaceArgs::fromRoute(const RouteState& state)
{
    StudioWorkspaceArgs args;
    args.fileId = state.param(QStringLiteral("fileId"));
    if (const ManuscriptOpenPayload* payload = state.extraAs<ManuscriptOpenPayload>())
        args.payload = *payload;
    return args;
}

const QList<FormatEditorRegistryEntry>& FormatEditorRegistry::entries()
{
    static const QList<FormatEditorRegistryEntry> list {
        { QString::fromLatin1(kManuscriptPath), [](const RouteState& state) -> QWidget* {
             const WorkspacePageFactory& factory = workspaceFactory();
             return factory ? factory(StudioWorkspaceArgs::fromRoute(state)) : nullptr;
         } },
    };
    return list;
}

void FormatEditorRegistry::setWorkspacePageFactory(WorkspacePageFactory factory)
{
    workspaceFactory() = std::move(factory);
}
