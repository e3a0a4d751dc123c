#include "widgets/artifact_panel/panel_action.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_artifact_audio.h"

#include <QHash>

#include <stdexcept>

namespace {

struct PanelActionFactories {
    QHash<int, PanelActionRegistry::Factory> bar;
    PanelActionRegistry::MoreMenuFactory more;
    PanelActionRegistry::SheetNameReader sheetName;
};

PanelActionFactories& panelActionFactories()
{
    static PanelActionFactories factories;
    return factories;
}

} // namespace

ToolbarZone toolbarZoneOf(PanelAction action)
{
    switch (action) {
    case PanelAction::viewMode:
        return ToolbarZone::mode;
    case PanelAction::copySource:
    case PanelAction::versionHistory:
    case PanelAction::save:
    case PanelAction::share:
    case PanelAction::download:
        return ToolbarZone::file;
    case PanelAction::openConversation:
    case PanelAction::openEditor:
    case PanelAction::convert:
    case PanelAction::renderVideo:
    case PanelAction::publish:
        return ToolbarZone::handoff;
    case PanelAction::addToConversation:
    case PanelAction::saveAsNew:
    case PanelAction::exportSheetAsCsv:
    case PanelAction::discardChanges:
        return ToolbarZone::overflow;
    }
    return ToolbarZone::overflow;
}

QString panelActionName(PanelAction action)
{
    switch (action) {
    case PanelAction::viewMode: return QStringLiteral("viewMode");
    case PanelAction::copySource: return QStringLiteral("copySource");
    case PanelAction::versionHistory: return QStringLiteral("versionHistory");
    case PanelAction::save: return QStringLiteral("save");
    case PanelAction::share: return QStringLiteral("share");
    case PanelAction::download: return QStringLiteral("download");
    case PanelAction::openConversation: return QStringLiteral("openConversation");
    case PanelAction::openEditor: return QStringLiteral("openEditor");
    case PanelAction::convert: return QStringLiteral("convert");
    case PanelAction::renderVideo: return QStringLiteral("renderVideo");
    case PanelAction::publish: return QStringLiteral("publish");
    case PanelAction::addToConversation: return QStringLiteral("addToConversation");
    case PanelAction::saveAsNew: return QStringLiteral("saveAsNew");
    case PanelAction::exportSheetAsCsv: return QStringLiteral("exportSheetAsCsv");
    case PanelAction::discardChanges: return QStringLiteral("discardChanges");
    }
    return {};
}

const QList<PanelAction>& allPanelActions()
{
    static const QList<PanelAction> all = {
        PanelAction::viewMode, PanelAction::copySource, PanelAction::versionHistory, PanelAction::save,
        PanelAction::share, PanelAction::download, PanelAction::openConversation, PanelAction::openEditor,
        PanelAction::convert, PanelAction::renderVideo, PanelAction::publish, PanelAction::addToConversation,
        PanelAction::saveAsNew, PanelAction::exportSheetAsCsv, PanelAction::discardChanges,
    };
    return all;
}

namespace {

// Add-to-conversation: a conversation is active, the buffer is editable, the artifact came from elsewhere (or
// from nowhere) and is not already bound to the active conversation.
bool panelActionOffersAddToConversation(const ArtifactPanelController& controller, const OpenArtifact& artifact)
{
    const std::optional<QString>& active = controller.activeConversationId();
    if (!active || !artifact.artifact || !artifact.artifact->isEditable())
        return false;
    if (artifact.openedFromConversationId == active)
        return false;
    return !controller.currentIsBoundToActiveConversation();
}

} // namespace

bool panelActionShowsNow(PanelAction action, const PanelActionContext& context)
{
    if (!context.controller || !context.artifact)
        return false;
    const ArtifactPanelController& controller = *context.controller;
    const OpenArtifact& artifact = *context.artifact;
    Artifact* buffer = artifact.artifact.get();
    const bool editable = buffer && buffer->isEditable();
    switch (action) {
    case PanelAction::save:
    case PanelAction::saveAsNew:
        return editable;
    case PanelAction::share:
        return false;
    case PanelAction::addToConversation:
        return panelActionOffersAddToConversation(controller, artifact);
    case PanelAction::openConversation:
        return !controller.activeConversationId() && artifact.openedFromConversationId.has_value();
    case PanelAction::exportSheetAsCsv:
        return buffer && PanelActionRegistry::activeSheetName(*buffer).has_value();
    case PanelAction::discardChanges: {
        auto* editableBuffer = qobject_cast<EditableArtifact*>(buffer);
        return editableBuffer && editableBuffer->isDirty();
    }
    case PanelAction::openEditor:
        return !qobject_cast<EditableAudio*>(buffer);
    case PanelAction::viewMode:
    case PanelAction::copySource:
    case PanelAction::versionHistory:
    case PanelAction::download:
    case PanelAction::convert:
    case PanelAction::renderVideo:
    case PanelAction::publish:
        return true;
    }
    return false;
}

void PanelActionRegistry::setFactory(PanelAction action, Factory factory)
{
    if (!isBarAction(action))
        throw std::logic_error(
            QStringLiteral("PanelAction.%1 is a More entry, not a bar button.").arg(panelActionName(action)).toStdString());
    panelActionFactories().bar.insert(int(action), std::move(factory));
}

PanelActionRegistry::Factory PanelActionRegistry::factory(PanelAction action)
{
    return panelActionFactories().bar.value(int(action));
}

void PanelActionRegistry::setMoreMenuFactory(MoreMenuFactory factory)
{
    panelActionFactories().more = std::move(factory);
}

PanelActionRegistry::MoreMenuFactory PanelActionRegistry::moreMenuFactory() { return panelActionFactories().more; }

void PanelActionRegistry::setActiveSheetReader(SheetNameReader reader)
{
    panelActionFactories().sheetName = std::move(reader);
}

std::optional<QString> PanelActionRegistry::activeSheetName(const Artifact& buffer)
{
    const auto& reader = panelActionFactories().sheetName;
    if (!reader)
        return std::nullopt;
    const std::optional<QString> name = reader(buffer);
    if (name && name->isEmpty())
        return std::nullopt;
    return name;
}

void PanelActionRegistry::reset() { panelActionFactories() = {}; }
