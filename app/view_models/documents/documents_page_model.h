// What the "Your Documents" page keeps and decides, without widgets: the source shown (the library or
// a connected drive), the saved choices ("documents.*" preferences), the library's search and filters
// with the identity of the list they ask for, the library selection and its bulk move and delete, where
// dropped and picked files go, and the drive deck's own choices. The page draws it and opens the
// dialogs; the model words everything it shows.
//
// Start-up (`start()`): the preferences, the access roster, the folders and the sources load side by
// side; a saved drive source is restored by whichever of the preferences and the sources arrives last,
// and only when the server lists it as usable. Every load checks that the model still lives after each
// wait, never throws, and logs a failure to the console ("[DocumentsPage] Failed to load sources: ...").
// The roster reads every page of the team's members (100 at a time), not only the first.
//
// The library list is identified by `listKey()`: a change of the key means a fresh list from its first
// page. Every change of what the list asks for (search, filters, grouping, sort) also bumps
// `queryGeneration()`, so the list fetch can drop the counts of a late answer. The search applies its
// trimmed text 350 ms after the last edit (on the model's clock).
//
// Bulk actions run one request after another through the model's own DocumentService; the page asks
// for consent first (`deleteWords`) and shows the `DocumentsNotice` the run ends with.
//
// Tests: tests/documents_page/documents_page_model_test.cpp (stand-in service, fake clock).
#pragma once

#include "models/document.h"
#include "models/document_library.h"
#include "models/document_source.h"
#include "models/team_member.h"
#include "services/documents/document_service.h"
#include "state/list_selection.h"
#include "toolkit/change_notifier.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

class DocumentUploadQueue;
struct AttachmentIntakeFile;
struct UploadJob;

// The counts a library page carries ("counts" of its metadata): files needing attention, linked files.
struct DocumentCounts {
    int needsAttention = 0;
    int linked = 0;

    // Any number is truncated; a missing or mistyped count is 0.
    static DocumentCounts fromJson(const QJsonObject& json);
    friend bool operator==(const DocumentCounts&, const DocumentCounts&) = default;
};

// One entry of a choice table: what is stored and sent, and what the menu shows.
struct DocumentsChoice {
    QString key;
    QString label;
};

// A folder of the folder menu and picker: its path and the files in it and below it.
struct DocumentsFolderEntry {
    QString path;
    int total = 0;
    friend bool operator==(const DocumentsFolderEntry&, const DocumentsFolderEntry&) = default;
};

// What the page shows in a toast.
struct DocumentsNotice {
    enum class Kind { success, error, info, warning };
    Kind kind = Kind::info;
    QString title;
    QString message;
    friend bool operator==(const DocumentsNotice&, const DocumentsNotice&) = default;
};

// The words of the delete confirmation for a set of documents.
struct DocumentsDeleteWords {
    QString title;
    QString body;
    QString confirmLabel;
    QString cancelLabel;
};

// The list's empty view.
struct DocumentsEmptyWords {
    QString title;
    QString message;
    std::optional<QString> buttonLabel; // runs clearFilters()
};

Q_DECLARE_METATYPE(DocumentsNotice)

class DocumentsPageModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kSearchPauseMs = 350;
    static constexpr int kRosterPageSize = 100;
    static constexpr const char* kViewKey = "documents.view";
    static constexpr const char* kTileKey = "documents.tile";
    static constexpr const char* kGroupByKey = "documents.groupBy";
    static constexpr const char* kSortKey = "documents.sort";
    static constexpr const char* kSourceSortKey = "documents.sourceSort";
    static constexpr const char* kSourceGroupByKey = "documents.sourceGroupBy";
    static constexpr const char* kSourceKey = "documents.source";

    enum class AccessState { loading, loaded, failed };

    // `clock`: the search pause runs on it (null: the system clock). `uploads`: the app-wide queue
    // (may be null: drops and picks then go nowhere).
    explicit DocumentsPageModel(bool recentOnly, Clock* clock = nullptr, DocumentUploadQueue* uploads = nullptr,
                                QObject* parent = nullptr);
    ~DocumentsPageModel() override;

    // ---- tables and wording ----
    static const QList<DocumentsChoice>& groupChoices();
    static const QList<DocumentsChoice>& sortChoices();
    static const QList<DocumentsChoice>& sourceSortChoices();
    static const QList<DocumentsChoice>& sourceGroupChoices();
    static const QList<DocumentsChoice>& formatChoices();
    static const QList<DocumentsChoice>& originChoices();
    static const QList<DocumentsChoice>& kindChoices();
    static std::optional<QString> labelIn(const QList<DocumentsChoice>& table, const QString& key);
    // The library itself: id and kind "orlo", label "Orlo", usable.
    static DocumentSource librarySource();
    // The text after a path's last "/".
    static QString folderName(const QString& path);
    // Every folder and every parent of one, with the files in it and below it, by lower-cased path.
    static QList<DocumentsFolderEntry> folderEntries(const std::optional<DocumentFolders>& folders);
    // "1 needs attention" / "<n> need attention".
    static QString attentionWords(int n);
    // "OneDrive" for a "onedrive" folder, else "Google Drive".
    static QString vendorName(const LinkedSource& linked);
    // "Stop reading" / "Stop reading <n>".
    static QString stopManyWords(int n);
    // A typed folder: "/" and the trimmed non-empty pieces joined by "/"; none when no piece is left.
    static std::optional<QString> typedFolderPath(const QString& typed);

    // ---- start-up loads ----
    void start();
    QCoro::Task<> loadPrefs();
    QCoro::Task<> loadSources();
    QCoro::Task<> loadTemplates();
    QCoro::Task<> loadFolders();
    QCoro::Task<> loadAccess();
    void restoreSource();

    bool recentOnly() const { return recentOnly_; }
    bool prefsLoaded() const { return prefsLoaded_; }
    const std::optional<QList<DocumentSource>>& sources() const { return sources_; }
    const DocumentSource& source() const { return source_; }
    bool isLibraryShown() const { return source_.isOrlo(); }
    const std::optional<QString>& savedSourceId() const { return savedSourceId_; }
    bool sourceRestored() const { return sourceRestored_; }
    const QList<SourceTemplate>& templates() const { return templates_; }
    const std::optional<DocumentFolders>& folders() const { return folders_; }
    AccessState access() const { return access_; }
    const QList<TeamMemberAccess>& roster() const { return roster_; }
    bool hasDriveSources() const;
    bool awaitingSource() const;

    // ---- list identity ----
    QString effectiveSort() const;
    QString effectiveGroupBy() const;
    QString listKey() const;
    int queryGeneration() const { return queryGeneration_; }
    int reloadTick() const { return reloadTick_; }
    // A fresh list and the folders again.
    void refreshList();
    // What the list fetch learns (set by the list).
    const std::optional<DocumentCounts>& counts() const { return counts_; }
    void setCounts(std::optional<DocumentCounts> counts);
    bool firstPageLoaded() const { return firstPageLoaded_; }
    void setFirstPageLoaded(bool loaded);
    // Every loaded file after a page: keeps the selection to what is still loaded.
    void setLoaded(QList<Document> documents);
    const QList<Document>& loaded() const { return loaded_; }
    // Whether the library deck shows: the library, nothing awaited, and counts or a first page in.
    bool libraryDeckShown() const;

    // ---- search and filters ----
    ValueNotifier<QString>& searchController() { return search_; }
    ValueNotifier<QString>& sourceSearchController() { return sourceSearch_; }
    const QString& query() const { return query_; }
    const QString& view() const { return view_; }
    const QString& tile() const { return tile_; }
    const QString& groupBy() const { return groupBy_; }
    const QString& sort() const { return sort_; }
    const QStringList& formats() const { return formats_; }
    bool attentionOnly() const { return attentionOnly_; }
    const std::optional<QString>& origin() const { return origin_; }
    const std::optional<QString>& folder() const { return folder_; }
    bool filtersActive() const;
    bool filtersActiveBeyondFolder() const;

    void setGroupBy(const QString& key);
    void setSort(const QString& key);
    void setView(const QString& key);
    void setTile(const QString& key);
    // A row of the "View and sort" menu: "view:<key>", "tile:<key>" (also switches to the grid), "sort:<key>".
    void chooseViewMenu(const QString& value);
    // A row of the folder menu: none for all folders, "/" for Unfiled, else a path.
    void chooseFolder(const std::optional<QString>& path);
    // A row of the format menu: "all", a format key or "origin:<key>".
    void chooseFormat(const QString& value);
    void toggleAttention();
    void clearFilters();

    QString folderMenuLabel() const;
    QString groupMenuLabel() const;
    QString formatMenuValue() const;
    QString formatMenuLabel() const;
    // Whether the format menu offers "In your drives".
    bool offersLinkedOrigin() const;
    std::optional<QString> attentionTooltip() const; // none: the action is not shown
    DocumentsEmptyWords emptyWords() const;

    // ---- selection and bulk actions ----
    bool selecting() const { return selecting_; }
    const ListSelection& selection() const { return selection_; }
    ListSelection& selection() { return selection_; }
    void setSelecting(bool selecting);
    // The selected loaded documents, in list order.
    QList<Document> selectedDocuments() const;
    bool allLoadedSelected() const;
    void selectAllLoaded();
    void exitSelection();
    bool busy() const { return busy_; }
    const std::optional<QString>& busyAction() const { return busyAction_; }
    // The destructive button's label for the current selection.
    QString destructiveLabel() const;
    static DocumentsDeleteWords deleteWords(const QList<Document>& documents);
    // "Move <n> file(s) to".
    static QString moveTitle(int count);
    // Deletes the documents one after another; ends the selection and refreshes the list.
    QCoro::Task<> runDelete(QList<Document> documents);
    // Moves them into `destination` ("/" for Unfiled); ends the selection and refreshes the list.
    QCoro::Task<> runMove(QList<Document> documents, QString destination);
    // "Only you can see these files" / "You and <n> teammate(s) can see these files".
    QString accessTooltip() const;

    // ---- drops and uploads ----
    std::optional<QString> orloUploadFolder() const;
    // `browserLabel`: the source browser's own label while a drive is shown.
    QString dropLabel(const std::optional<QString>& browserLabel = std::nullopt) const;
    QString uploadTooltip() const;
    void uploadToOrlo(const QList<AttachmentIntakeFile>& files);
    void onUploadSettled(const UploadJob& job);

    // ---- sources ----
    void pickSource(const DocumentSource& source);
    const QString& sourceSort() const { return sourceSort_; }
    const QString& sourceGroupBy() const { return sourceGroupBy_; }
    const std::optional<QString>& sourceKind() const { return sourceKind_; }
    void setSourceSort(const QString& key);
    void setSourceGroupBy(const QString& key);
    void setSourceKind(const std::optional<QString>& kind);
    // The sources the menu offers: the loaded ones, or the library alone.
    QList<DocumentSource> menuSources() const;
    // The menu row's second line: "Everything Orlo keeps for you", or the account and the reason.
    static std::optional<QString> sourceSubtitle(const DocumentSource& source);

signals:
    void notice(const DocumentsNotice& notice);

private:
    void savePref(const QString& key, const QString& value);
    void bumpQuery();
    void onSearchChanged();
    void applySearch();
    QCoro::Task<QList<QString>> readMemberIds();

    bool recentOnly_;
    Clock* clock_;
    QPointer<DocumentUploadQueue> uploads_;
    DocumentService service_;
    ValueNotifier<QString> search_;
    ValueNotifier<QString> sourceSearch_;
    ClockTimer searchDebounce_;
    QString query_;
    QString view_ = QStringLiteral("list");
    QString tile_ = QStringLiteral("m");
    QString groupBy_ = QStringLiteral("folder");
    QString sort_ = QStringLiteral("newest");
    bool prefsLoaded_ = false;
    std::optional<QList<DocumentSource>> sources_;
    DocumentSource source_;
    std::optional<QString> savedSourceId_;
    bool sourceRestored_ = false;
    QList<SourceTemplate> templates_;
    QString sourceSort_ = QStringLiteral("name");
    QString sourceGroupBy_ = QStringLiteral("none");
    std::optional<QString> sourceKind_;
    QStringList formats_;
    bool attentionOnly_ = false;
    std::optional<QString> origin_;
    std::optional<QString> folder_;
    std::optional<DocumentFolders> folders_;
    std::optional<DocumentCounts> counts_;
    bool firstPageLoaded_ = false;
    int reloadTick_ = 0;
    int queryGeneration_ = 0;
    bool selecting_ = false;
    ListSelection selection_;
    bool busy_ = false;
    std::optional<QString> busyAction_;
    QList<Document> loaded_;
    AccessState access_ = AccessState::loading;
    QList<TeamMemberAccess> roster_;
};
