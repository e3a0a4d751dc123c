// Full-screen format editors that the app router adds as top-level routes of their own (outside the
// shell). One entry today: the manuscript workspace at "/documents/manuscript/:fileId/editor", whose page
// gets the file id from the path ("" when missing) and the payload from the navigation's extra when it is
// a ManuscriptOpenPayload (an empty payload otherwise).
//
// The workspace page itself belongs to the studio editors: their start-up installs it with
// `setWorkspacePageFactory`; until then the entry builds nothing and the route shows its pending page
// (widgets/studio/format_editor_routes.h turns the entries into routes).
#pragma once

#include "toolkit/route.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct OpenArtifact;
class QWidget;

// What opens the manuscript workspace: the document as already open in the panel (so the workspace need
// not load it again), or the project that owns the manuscript.
struct ManuscriptOpenPayload {
    std::shared_ptr<const OpenArtifact> openArtifact;
    std::optional<QString> projectId;
};

struct StudioWorkspaceArgs {
    QString fileId;
    ManuscriptOpenPayload payload;

    static StudioWorkspaceArgs fromRoute(const RouteState& state);
};

struct FormatEditorRegistryEntry {
    QString pathPattern;
    PageBuilder pageBuilder; // may give null: no page for it in this build
};

class FormatEditorRegistry {
public:
    static constexpr const char* kManuscriptPath = "/documents/manuscript/:fileId/editor";
    using WorkspacePageFactory = std::function<QWidget*(const StudioWorkspaceArgs& args)>;

    static const QList<FormatEditorRegistryEntry>& entries();
    static void setWorkspacePageFactory(WorkspacePageFactory factory);
};
