#include "widgets/artifact_panel/panel_action.h"

#include <QHash>

#include <stdexcept>

namespace {

struct PanelActionFactories {
    QHash<int, PanelActionRegistry::Factory> bar;
    PanelActionRegistry::MoreMenuFactory more;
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

bool panelActionShowsNow(PanelAction action, const PanelActionContext& context)
{
    Q_UNUSED(context);
    return action != PanelAction::share;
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

void PanelActionRegistry::reset() { panelActionFactories() = {}; }
