// The header's "More" menu: the overflow actions of the open artifact's format that show now, one entry
// each, in `PanelAction` order (`moreMenuEntryFor` gives their labels, glyphs and styles).
//
// - Add to conversation: binds the open document to the panel's active conversation as a referenced
//   file ("Added to conversation" / "<title> is now in scope."). An artifact that only lives in the panel
//   (no library id) first asks "Save snapshot to your library?" and is then uploaded as a snapshot: its
//   content (pending edits flushed) is written to a temporary file made with QTemporaryFile in the
//   system's temporary folder (its name never comes from the title, so a title with "/" or ".." cannot
//   leave that folder), uploaded under the title as its file name, and the file is deleted whatever
//   happens. A duplicate or failed upload ends in "Could not add to conversation".
// - Save as new document: "Saved as new document" / "<name> was added to your library.", or "Could not
//   save a copy".
// - Export "<sheet>" as CSV: opens the active sheet's CSV in the panel as "<title without extension> -
//   <sheet>.csv".
// - Discard changes: at once, without a question.
// While an add-to-conversation runs for the artifact, or a markdown conversion runs, the control is the
// busy indicator. Toasts of finished work show only while the menu still stands.
//
// Seams: `MoreMenuOps` (the controller's operations and the workbook's sheet, filled by the registration).
// Tests: tests/artifact_actions/more_menu_test.cpp.
#pragma once

#include "models/bound_artifact.h"
#include "services/artifact_panel/artifact_model.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "widgets/artifact_panel/panel_action.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ChangeNotifier;
class PanelBusyIndicator;
class PanelIconButton;

struct MoreMenuEntry {
    QString label;
    char16_t glyph = 0;
    bool destructive = false;
};

// The entry of an overflow action; throws std::logic_error for a bar action ("PanelAction.<name> is a bar
// button, not a More entry.").
MoreMenuEntry moreMenuEntryFor(PanelAction action, bool hasBackendArtifactId, const std::optional<QString>& activeSheet);
// "Budget.xlsx" and "Q1" give "Budget - Q1.csv".
QString sheetCsvFileName(const QString& title, const QString& sheet);
// The media type a snapshot of this format is uploaded with.
QString snapshotMimeType(const std::optional<DocumentFormat>& format);

// Writes `bytes` to a new file in the system's temporary folder and keeps it until destroyed (or
// `remove`). Its name is made by QTemporaryFile, never from a title.
class SnapshotTempFile {
public:
    SnapshotTempFile();
    ~SnapshotTempFile();
    // False when the file could not be made or written.
    bool write(const QByteArray& bytes);
    QString path() const { return path_; }
    void remove();

private:
    QString path_;
};

// Uploads the open buffer as a new library document and gives its id (the steps of the header comment).
// Throws with a user-readable message when the buffer is not editable, the upload failed or it is a
// duplicate.
QCoro::Task<QString> uploadArtifactSnapshot(std::shared_ptr<Artifact> buffer, std::optional<DocumentFormat> format,
                                            QString title, std::optional<QString> backendArtifactId);

// The snapshot question; true only for "Save snapshot".
QCoro::Task<bool> confirmArtifactSnapshot(QWidget* context);

struct MoreMenuOps {
    std::function<bool()> isConverting;
    std::function<std::optional<QString>()> activeConversationId;
    // Whether an offered overflow action shows now.
    std::function<bool(PanelAction action)> showsNow;
    std::function<QCoro::Task<QString>()> saveAsNewDocument;
    std::function<QCoro::Task<>()> discardChanges;
    std::function<void(const QByteArray& bytes, const QString& title)> openFromBytes;
    std::function<void(const QString& conversationId, const BoundArtifact& artifact)> bindToConversation;
    // The workbook's active sheet and a sheet's CSV bytes (none without a workbook).
    std::function<std::optional<QString>()> activeSheetName;
    std::function<QByteArray(const QString& sheet)> exportSheetCsv;
    // Defaults: confirmArtifactSnapshot and uploadArtifactSnapshot.
    std::function<QCoro::Task<bool>(QWidget* context)> confirmSnapshot;
    std::function<QCoro::Task<QString>()> uploadSnapshot;
    QPointer<ChangeNotifier> notifier;
};

class MoreMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBusyKey = "more";

    MoreMenu(OpenArtifact artifact, QList<PanelAction> entries, MoreMenuOps ops, qreal iconSize = 18, QWidget* parent = nullptr);
    ~MoreMenu() override;

    bool isBusyShown() const;
    PanelIconButton* button() const { return button_; }
    const ElegantPopupHandle& popup() const { return popup_; }
    // The entries that would show if the menu opened now.
    QList<PanelAction> availableNow() const;

    void press();
    QCoro::Task<> run(PanelAction action);

private:
    QCoro::Task<> addToConversation();
    void refresh();

    OpenArtifact artifact_;
    QList<PanelAction> entries_;
    MoreMenuOps ops_;
    PanelIconButton* button_;
    PanelBusyIndicator* busy_;
    ElegantPopupHandle popup_;
    bool popupOpen_ = false;
};
