// The command decks of the "Your Documents" page, built from DocumentsPageModel:
//
// - the library deck (`documentsLibraryDeckParams`): the source pill (only with drives connected), the
//   search "Find a file, or describe it", the folder, grouping and format menus, and the actions upload,
//   needs attention (only with files needing it, or while that filter is on), "View and sort" and, on
//   expanded windows, the keyboard shortcuts; the access cluster goes with the action row;
// - the selection deck (`documentsSelectionDeckParams`): "<n> selected" and the bulk bar
//   (DocumentsBulkBar: "Select all"/"Clear", "Cancel", "Move to folder" and the destructive button);
// - the drive deck (`documentsSourceDeckParams`): the pill, "Find in this folder", the kind and grouping
//   menus, refresh, "View and sort" (no tile sizes), keys and, on expanded windows, the "New" button.
//
// Every menu row calls the model; what the page must do itself (pickers, sheets, the source menu, the
// browser's refresh and New menu) comes in through DocumentsDeckHooks.
//
// Tests: tests/documents_page/documents_deck_test.cpp; pictures: tests/screens/documents_deck_gallery.cpp.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/ui/elegant/surfaces/command_deck.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class DocumentsPageModel;
class ElegantRowAction;
class FocusNode;
struct DocumentSource;
struct TeamMemberAccess;

// What the decks ask the page to do.
struct DocumentsDeckHooks {
    std::function<void()> pickForOrlo;
    std::function<void()> showKeys;
    std::function<void()> showWhoCanSee;
    std::function<void(QWidget* pill)> showSourceMenu;
    std::function<void()> refreshBrowser;
    std::function<void(QWidget* anchor)> openNewMenu;
    std::function<void()> bulkMove;
    std::function<void()> bulkDelete;
    QPointer<FocusNode> findFocus;
    bool expanded = true;
};

// The chip that names the shown source and opens the source menu.
class DocumentSourcePill : public PressableWidget {
    Q_OBJECT
public:
    static constexpr char16_t kOrloGlyph = 0xE412;  // sparkles
    static constexpr char16_t kDriveGlyph = 0xE0ED; // hard-drive
    static constexpr char16_t kChevronGlyph = 0xE06D;

    explicit DocumentSourcePill(const DocumentSource& source, QWidget* parent = nullptr);

    static QChar iconFor(const DocumentSource& source);
    QString place() const { return place_; }
    QString account() const { return account_; }
    QSize sizeHint() const override;

protected:
    void trigger() override { }
    void paintEvent(QPaintEvent* event) override;

private:
    QString place_;
    QString account_;
    QChar glyph_;
};

// Who else sees the library: a lock glyph when nobody, else up to three letter circles and "+<rest>".
class DocumentsAccessCluster : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kCircle = 22;
    static constexpr int kStep = 14;
    static constexpr int kShown = 3;
    static constexpr char16_t kLockGlyph = 0xE10B;

    DocumentsAccessCluster(const QList<TeamMemberAccess>& roster, const QString& tooltip, QWidget* parent = nullptr);

    // The circles' texts, left to right ("A", "B", "C", "+2"); empty for the lone glyph.
    const QStringList& circles() const { return circles_; }
    // (circles − 1) × 14 + 22; 18 for the glyph.
    int stackWidth() const;
    QSize sizeHint() const override;
    // The upper-cased first letter of a name, "?" when it is empty.
    static QString initialOf(const QString& name);

protected:
    void trigger() override { }
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList circles_;
    bool overflow_ = false;
};

// The four buttons of the selection deck, 8 apart on one line.
class DocumentsBulkBar : public QWidget {
    Q_OBJECT
public:
    DocumentsBulkBar(DocumentsPageModel& model, const DocumentsDeckHooks& hooks, QWidget* parent = nullptr);

    ElegantRowAction* selectButton() const { return select_; }
    ElegantRowAction* cancelButton() const { return cancel_; }
    ElegantRowAction* moveButton() const { return move_; }
    ElegantRowAction* destructiveButton() const { return destructive_; }

private:
    ElegantRowAction* select_;
    ElegantRowAction* cancel_;
    ElegantRowAction* move_;
    ElegantRowAction* destructive_;
};

namespace documents_deck {
inline constexpr char16_t kUploadGlyph = 0xE19E;
inline constexpr char16_t kWarningGlyph = 0xE193;
inline constexpr char16_t kListGlyph = 0xE106;
inline constexpr char16_t kGridGlyph = 0xE0FF;
inline constexpr char16_t kKeysGlyph = 0xE284;
inline constexpr char16_t kRefreshGlyph = 0xE145;
inline constexpr char16_t kFolderGlyph = 0xE0D7;
inline constexpr char16_t kOpenFolderGlyph = 0xE247;
inline constexpr char16_t kNewFolderGlyph = 0xE0D9;
inline constexpr char16_t kUnfiledGlyph = 0xE0F7;
inline constexpr char16_t kFilesGlyph = 0xE0CF;
inline constexpr char16_t kPlusGlyph = 0xE13D;
} // namespace documents_deck

ElegantCommandDeckParams documentsLibraryDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks);
ElegantCommandDeckParams documentsSelectionDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks);
ElegantCommandDeckParams documentsSourceDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks);
// The "View and sort" rows of the library deck (with tile sizes) and of the drive deck (without).
QList<ElegantPopupItem<QVariant>> documentsViewMenu(const DocumentsPageModel& model);
QList<ElegantPopupItem<QVariant>> documentsSourceViewMenu(const DocumentsPageModel& model);
// The three filter menus of the library deck and the two of the drive deck, in order.
QList<ListControlsDropdown> documentsLibraryFilters(DocumentsPageModel& model);
QList<ListControlsDropdown> documentsSourceFilters(DocumentsPageModel& model);
