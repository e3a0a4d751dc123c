// The header's history button for the open document. For a deck it opens the deck's own version history;
// for every other format it is `PreviousVersionsButton`: it lists the document's versions (newest first,
// "Version 3 (current)", "Version 2", ...) in a menu anchored at its end edge. Versions that are separate files
// open in the panel; picture renders (versions with a render path) are restored as the current one after
// the confirmation "Restore this version?". With one version or none the button takes no space.
//
// The list follows the document id: a new id empties it at once and reloads; an answer for an older id or
// an older load is dropped. A new picture buffer for the same document reloads the list (unless a restore is
// running). A failed fetch hides the button; a failed restore shows "Could not restore" with its reason.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class ArtifactPanelController;

class PreviousVersionsButton : public QWidget {
    Q_OBJECT
public:
    PreviousVersionsButton(ArtifactPanelController* controller, std::optional<QString> backendArtifactId,
                           std::optional<QString> openedFromConversationId, qreal iconSize = 18,
                           QWidget* parent = nullptr);
    ~PreviousVersionsButton() override;

    // The menu's labels as it would show them now, top to bottom, and which of them is current.
    QStringList menuLabels() const;
    std::optional<int> currentRow() const;
    int versionCount() const;
    bool isRestoring() const { return restoring_; }
    // Opens the menu (as a press does); chooses its row `row` (tests and assistive technology).
    void openMenu();
    void choose(int row);
    QWidget* menu() const { return menu_; }

signals:
    void versionsLoaded();

private:
    QPointer<ArtifactPanelController> controller_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> openedFromConversationId_;
    qreal iconSize_;
    QPointer<QWidget> menu_;
    bool restoring_ = false;
    int generation_ = 0;
};
