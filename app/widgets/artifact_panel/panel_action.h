// The actions of the artifact panel's header and where they sit.
//
// `PanelAction` lists every header action in bar order; each belongs to one `ToolbarZone` (`mode`, `file`,
// `handoff`, `overflow`). The first three zones are bar buttons; `overflow` holds the entries of the More
// menu. Between controls of one zone the bar leaves 4 px, between zones it puts a `PanelChromeDivider`.
//
// `PanelActionRegistry` is where the header finds the controls other files build: one factory per bar action
// (copy, download, convert, render video, publish, and the open-editor control of markdown, video and audio
// buffers) and one More menu factory. A factory gets the `PanelActionContext` of the open artifact and may
// give nothing (null), in which case the place stays empty; an action without a factory also stays empty.
// The header builds the rest itself (view mode, previous versions, save, conversation, open-editor for decks,
// magazines and pictures). Registering a factory for an overflow action is a programming error
// ("PanelAction.<name> is a More entry, not a bar button.").
//
// `panelActionShowsNow` is the one rule for whether an offered action shows now; the More menu filters its
// entries with it too. `toolbarFor` (panel_header.h) says which actions a format offers.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Artifact;
class ArtifactPanelController;
class QWidget;
struct OpenArtifact;

enum class PanelAction {
    viewMode,
    copySource,
    versionHistory,
    save,
    share,
    download,
    openConversation,
    openEditor,
    convert,
    renderVideo,
    publish,
    addToConversation,
    saveAsNew,
    exportSheetAsCsv,
    discardChanges,
};

enum class ToolbarZone { mode, file, handoff, overflow };

ToolbarZone toolbarZoneOf(PanelAction action);
// The member's name as declared ("copySource").
QString panelActionName(PanelAction action);
// All actions in declaration (bar) order.
const QList<PanelAction>& allPanelActions();
inline bool isBarAction(PanelAction action) { return toolbarZoneOf(action) != ToolbarZone::overflow; }

// What a header control knows of the open artifact, derived once per header build.
struct PanelActionContext {
    ArtifactPanelController* controller = nullptr;
    // The open artifact; valid while the header that built the control stands.
    const OpenArtifact* artifact = nullptr;
    // The artifact's `openedFromConversationId`, else the controller's active conversation.
    std::optional<QString> conversationId;
    bool dirty = false;
    bool saving = false;
    // The buffer's content fingerprint at the moment of the call (not at build time); nothing without one.
    std::function<std::optional<QString>()> fingerprint;
    qreal iconSize = 18;
    // The header itself: the context for navigation and toasts.
    QWidget* header = nullptr;
};

// Whether an offered action shows now for the open artifact.
bool panelActionShowsNow(PanelAction action, const PanelActionContext& context);

class PanelActionRegistry {
public:
    PanelActionRegistry() = delete;

    using Factory = std::function<QWidget*(const PanelActionContext& context, QWidget* parent)>;
    // The More menu given the overflow actions the format offers (all of them, in order; it filters them
    // again with `panelActionShowsNow` when it opens).
    using MoreMenuFactory = std::function<QWidget*(const PanelActionContext& context, QList<PanelAction> entries,
                                                   QWidget* parent)>;

    // Throws std::logic_error for an overflow action.
    static void setFactory(PanelAction action, Factory factory);
    static Factory factory(PanelAction action);
    static void setMoreMenuFactory(MoreMenuFactory factory);
    static MoreMenuFactory moreMenuFactory();
    // The active sheet of a workbook buffer (none: not a workbook, or no sheet active). Until the workbook
    // buffer registers its reader, no buffer has one and `exportSheetAsCsv` never shows.
    using SheetNameReader = std::function<std::optional<QString>(const Artifact& buffer)>;
    static void setActiveSheetReader(SheetNameReader reader);
    static std::optional<QString> activeSheetName(const Artifact& buffer);
    // Forgets every factory (tests).
    static void reset();
};
