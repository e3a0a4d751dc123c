// The "Your Documents" page ("/documents", "/documents?filter=recent" sets `recentOnly`): the library or
// one connected drive, with the deck that fits (library, selection or drive deck; documents_deck.h), the
// caption about linked drive folders, and the body. What is kept and decided is DocumentsPageModel's;
// the page draws it, opens the sheets and dialogs (folder picker, text prompt, "Who can see this", the
// delete confirmation, the source menu) and shows the model's notices as toasts.
//
// Seams: the library list (paged rows or tiles) and the drive browser are built elsewhere and come in
// through DocumentsPageSlots; until they are filled the body shows placeholder rows. The browser is
// reached through DocumentsSourceBrowserPort (its selection, refresh, New menu, uploads, drop label).
//
// Drops: while the page is on top (its route is current and no overlay stands over it) it holds the top
// DropClaim; the area is the body below the deck, narrowed to the centred content band on expanded
// windows. Dropped files go to the library folder shown (none for all folders and Unfiled) or to the
// browser's open drive folder.
//
// Tests: tests/documents_page/documents_page_test.cpp; pictures: tests/screens/documents_deck_gallery.cpp.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class Clock;
class DocumentUploadQueue;
class DocumentsPage;
class DocumentsPageModel;
class ElegantCommandDeck;
class QVBoxLayout;
struct DocumentsDeckHooks;
struct DocumentsNotice;
struct DropClaim;

// The drive browser as the page uses it.
class DocumentsSourceBrowserPort {
public:
    virtual ~DocumentsSourceBrowserPort() = default;
    virtual int selectedCount() const = 0;
    virtual void clearSelection() = 0;
    virtual void refresh() = 0;
    virtual void openNewMenu(QWidget* anchor) = 0;
    virtual void uploadFiles(const QStringList& paths) = 0;
    // The browser's own drop hint ("Add to <folder>"), or none.
    virtual std::optional<QString> dropLabel() const = 0;
};

// Where the later views plug in. Each factory gets the page; null factories leave placeholders.
struct DocumentsPageSlots {
    // The library list for the page's current list key.
    std::function<QWidget*(DocumentsPage& page)> libraryList;
    // The drive browser for the shown source: the widget (the page takes it) and its port (owned by the widget).
    std::function<std::pair<QWidget*, DocumentsSourceBrowserPort*>(DocumentsPage& page)> sourceBrowser;

    static DocumentsPageSlots& instance();
};

class DocumentsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaceholderRows = 3;
    static constexpr int kSourceMenuWidth = 340;

    // `uploads`: the app-wide queue (null: the one the application made, DocumentUploadQueue::current()). `autoLoad`: start the loads at once
    // (galleries drive the model themselves).
    explicit DocumentsPage(bool recentOnly = false, Clock* clock = nullptr, DocumentUploadQueue* uploads = nullptr, bool autoLoad = true,
                           QWidget* parent = nullptr);
    ~DocumentsPage() override;

    DocumentsPageModel* model() const { return model_; }
    ElegantCommandDeck* deck() const { return deck_; }
    QWidget* body() const { return body_; }
    // What the body shows: "placeholders", "list" (the library slot), "browser" (the drive slot).
    QString bodyState() const { return bodyState_; }
    const std::shared_ptr<DropClaim>& dropClaim() const { return dropClaim_; }
    DocumentsSourceBrowserPort* browser() const { return browser_; }

    // True while the operator sees the page: shown, its route current, no overlay over it.
    bool onTop() const;
    // The drop target in window coordinates, or none.
    std::optional<QRect> dropArea() const;
    bool dropAccepts(const QPoint& windowPosition) const;
    QString dropLabel() const;
    QCoro::Task<> onDrop(QStringList paths);

    // The list's empty view (the library slot shows it when the list has no files).
    QWidget* buildEmptyState();

    // The flows the deck's buttons start.
    QCoro::Task<> pickForOrlo();
    QCoro::Task<> bulkDelete();
    QCoro::Task<> bulkMove();
    QCoro::Task<> showWhoCanSee();
    void showSourceMenu(QWidget* pill);
    // The folder picker: a path, "/" for Unfiled, none when dismissed.
    QCoro::Task<std::optional<QString>> pickFolder(QString title, QString subtitle = {}, std::optional<QString> current = std::nullopt,
                                                   bool showCurrent = false);
    // A one-line prompt: the trimmed text when it is not blank and differs from `initial`.
    QCoro::Task<std::optional<QString>> promptText(QString actionLabel, QString hint, QString title, QString initial = {});

    // Rebuilds the deck, caption and body from the model.
    void rebuild();

private:
    DocumentsDeckHooks deckHooks();
    void showNotice(const DocumentsNotice& notice);
    void rebuildBody();

    DocumentsPageModel* model_;
    AppScaffold* scaffold_ = nullptr;
    ElegantCommandDeck* deck_ = nullptr;
    QWidget* caption_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QPointer<QWidget> bodyContent_;
    QString bodyState_;
    QString bodyKey_;
    DocumentsSourceBrowserPort* browser_ = nullptr;
    std::shared_ptr<DropClaim> dropClaim_;
    bool rebuildQueued_ = false;
};
