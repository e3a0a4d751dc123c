// The header's history button for the open document (decks open their own history through the header).
// `PreviousVersionsButton` lists the document's versions in a menu anchored at its end edge, newest first:
// "Version 3 (current)", "Version 2", "Version 1". Versions that are separate files open in the panel;
// picture renders (a list where some version has a render path) are restored as the current one after the
// confirmation "Restore this version?"; choosing the current render does nothing.
//
// The list follows the document id given at creation: an answer for an older load is dropped; a document
// without an id never loads. A new picture buffer of the same document in the panel reloads the list (unless
// a restore is running). With one version or none the button takes no space; a failed fetch counts as none.
// A failed restore shows "Could not restore" with its reason. The studio workspace uses it with a 20 px glyph.
#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class Artifact;
class ArtifactPanelController;
class PanelIconButton;

class PreviousVersionsButton : public QWidget {
    Q_OBJECT
public:
    PreviousVersionsButton(ArtifactPanelController* controller, std::optional<QString> backendArtifactId,
                           std::optional<QString> openedFromConversationId, qreal iconSize = 18,
                           QWidget* parent = nullptr);
    ~PreviousVersionsButton() override;

    const QList<BoundArtifact>& versions() const { return versions_; }
    // Some version has a render path.
    bool isRenderHistory() const;
    // The menu's rows as it shows them, top to bottom, and the row of the current version.
    QStringList menuLabels() const;
    std::optional<int> currentRow() const;
    bool isRestoring() const { return restoring_; }
    PanelIconButton* button() const { return button_; }
    // A press: dismisses an open menu, else opens it.
    void press();
    // The open menu (null when closed).
    ElegantPopupMenu* menu() const;
    // Chooses row `row` of the menu (as a click on it does).
    void choose(int row);

signals:
    void versionsLoaded();
    void restoreFinished();

private:
    void load();
    QCoro::Task<> loadNow();
    void onController();
    Artifact* shownPicture() const;
    QCoro::Task<> confirmRestore(BoundArtifact version);
    void refresh();

    QPointer<ArtifactPanelController> controller_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> openedFromConversationId_;
    qreal iconSize_;
    PanelIconButton* button_;
    ElegantPopupHandle popup_;
    QList<BoundArtifact> versions_;
    QPointer<Artifact> trackedPicture_;
    bool restoring_ = false;
    int generation_ = 0;
};
