// What the browser of one connected drive holds and does, without widgets: the open folder and its path,
// its entries as the server sent them, how they are shown (search, sort, groups), the multi-selection
// that survives reloads as far as the entries allow, bulk actions with partial failures, and where
// finished uploads and made files land. The drive's page owns one per shown drive and draws from it.
//
// Loads: every folder load raises `loadGeneration`; an answer is used only when no later load started
// and the model still shows the same source. Opening another folder empties the list, resets the
// selection and calls `onFolderChanged`; reloading the same folder (`refresh`, another kind filter) keeps
// the old entries until the answer. A failed load keeps entries, path and selection and sets `loadError`.
//
// Selection: gestures go through `changeSelection`, ignored while a bulk action runs. `selectionEpoch`
// rises whenever the selection is reset (a folder or source change); a bulk action started under an
// older epoch no longer touches the list: it reports its outcome in one toast instead. A bulk action
// runs its operation over the entries at most three at a time; each success removes its row at once;
// failures end as per-row messages (`failures`), a summary (`bulkNote`) and, for a missing write
// permission, `writeRefused`.
//
// Uploads: the model listens to the upload queue's settled jobs: a job of this drive refused for missing
// write permission sets `writeRefused`; a drive upload into the open folder appends its entry (marked
// `fresh`), one into another folder or drive shows "Added".
//
// New files (see also MakeFileFormState): `templates()` are the page's templates that apply to this drive,
// `makeKinds()` their kinds, `newMenuItems()` the "New" menu; `makeFile` and `markTemplate` run the
// server side of making a file and marking a template, `landMade` shows a made file in place.
//
// Seams: `SourceBrowserHooks` (the page's callbacks, toasts and opening a file in the viewer), the clock
// (the 4 s wait before a folder still being copied into is read again) and the service.
//
// Tests: tests/source_browser/ (against the stand-in service).
#pragma once

#include "models/document_source.h"
#include "state/list_selection.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class DocumentUploadQueue;
struct AttachmentIntakeFile;
struct UploadJob;

// What the page hands to the browser; a change goes through `setInputs`.
struct SourceBrowserInputs {
    DocumentSource source;
    QList<SourceTemplate> templates;
    QString search;
    QString view = QStringLiteral("list");    // "list" or "grid" (the layout's only)
    QString sort = QStringLiteral("name");    // "name" or "changed"
    std::optional<QString> kind;              // the kind filter, sent to the server
    QString groupBy = QStringLiteral("none"); // "none", "kind" or "month"
};

enum class SourceBrowserToast { success, error, info };

struct SourceBrowserHooks {
    std::function<void()> onFolderChanged;
    std::function<QCoro::Task<>()> reloadTemplates;
    std::function<void()> onSelectionChanged;
    std::function<void(SourceBrowserToast kind, QString title, std::optional<QString> message)> toast;
    // Opens a file in the artifact panel (openSourceFileInViewer with the entry's page link).
    std::function<void(const SourceEntry& entry, const QString& sourceId)> openInViewer;
};

// One group of shown entries; the title is none for the single group of "none".
struct SourceEntryGroup {
    std::optional<QString> title;
    QList<SourceEntry> entries;
};

// A made file the server did not put into its folder.
struct SourceHalfMade {
    SourceEntry entry;
    SourceCrumb crumb;
    bool hadFirstRow = false;
};

enum class SourceKindIcon { folder, sheet, document, presentation, picture, video, audio, file };

// One row of the "New" menu.
struct SourceNewMenuItem {
    QString value;            // "folder", a kind, or "upload"
    QString label;
    SourceKindIcon icon = SourceKindIcon::file;
    bool upload = false;      // the upload icon
    std::optional<QString> sectionHeading;
    bool dividerAbove = false;
};

// What the make-file form asks for.
struct SourceMakeRequest {
    bool pickFile = false;
    SourceTemplate sourceTemplate;
    QString name;
    std::optional<QStringList> firstRow;
};

class SourceBrowserModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kCopyingRefreshMs = 4000;
    static constexpr const char* kWriteScopeMissing = "files_write_scope_missing";

    SourceBrowserModel(SourceBrowserInputs inputs, SourceBrowserHooks hooks, DocumentUploadQueue* uploads,
                       Clock* clock = nullptr, QObject* parent = nullptr);
    ~SourceBrowserModel() override;

    // The page passed new values: another source starts over at the top of the drive; another kind
    // filter reloads the folder; search, sort or groups only prune the selection.
    void setInputs(SourceBrowserInputs next);
    const SourceBrowserInputs& inputs() const { return inputs_; }
    // The view goes away: nothing more is changed, no callback is called.
    void detach();

    // --- state
    const QString& folderId() const { return folderId_; }
    const QList<SourceCrumb>& crumbs() const { return crumbs_; }
    const QList<SourceEntry>& entries() const { return entries_; }
    const std::optional<QString>& nextCursor() const { return nextCursor_; }
    const std::optional<QString>& folderOrlo() const { return folderOrlo_; }
    const std::optional<QString>& filteredBy() const { return filteredBy_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    // The friendly message of the last folder load's failure.
    const std::optional<QString>& loadError() const { return loadError_; }
    const std::optional<QDateTime>& loadedAt() const { return loadedAt_; }
    int loadGeneration() const { return loadGeneration_; }
    const QSet<QString>& fresh() const { return fresh_; }
    bool writeRefused() const { return writeRefused_; }
    const std::optional<SourceHalfMade>& halfMade() const { return halfMade_; }
    const ListSelection& selection() const { return selection_; }
    int selectionEpoch() const { return selectionEpoch_; }
    const QHash<QString, QString>& failures() const { return failures_; }
    const std::optional<QString>& bulkNote() const { return bulkNote_; }

    // --- what the page calls
    QCoro::Task<> refresh();
    // Opens the folder (`load` of its id) or the file (in the viewer).
    void open(const SourceEntry& entry);
    QCoro::Task<> load(QString folderId);
    // The entry under the cursor; false when none is loaded or a bulk action runs.
    bool openFocused();
    Completer<bool> uploadFiles(QList<AttachmentIntakeFile> files);
    QString dropLabel() const;
    QString uploadLabel() const;

    void changeSelection(const std::function<void(ListSelection&)>& change);
    void selectAll();
    bool clearSelection();
    void toggleFocused();
    void stepFocus(int step, bool extend);
    int selectedCount() const { return selection_.length(); }
    bool allSelected() const;
    // The running bulk action's word, while it runs under the current selection.
    std::optional<QString> bulkAct() const;
    bool bulkRunning() const { return bulkEpoch_ && *bulkEpoch_ == selectionEpoch_; }

    using BulkAction = std::function<QCoro::Task<>(QString sourceId, SourceEntry entry)>;
    QCoro::Task<> runBulk(QList<SourceEntry> entries, BulkAction action, QString word, QString successTitle,
                          std::function<QString(int count)> successMessage, std::function<QString(int failed, int total)> failureTitle);

    // The common reaction to a failed write of this drive (see the top comment).
    void writeFailed(const std::exception_ptr& error, const QString& title, const QString& sourceId);

    // --- what is shown
    QList<SourceEntry> shown() const;
    QList<SourceEntryGroup> grouped() const;
    QStringList order() const;
    QString place() const { return inputs_.source.place(); }
    QString folderName() const;
    // The place, then the names of the crumbs after the first, joined by " › ".
    QString pathWords() const;
    SourceCrumb here() const { return SourceCrumb { folderId_, folderName() }; }

    static QString kindWords(const SourceEntry& entry);
    static std::optional<QString> kindWordsOf(const QString& kind);
    static SourceKindIcon kindIcon(const QString& kind);
    static std::optional<QString> refusalCode(const std::exception_ptr& error);

    // --- new files
    QList<SourceTemplate> templates() const;
    QStringList makeKinds() const;
    QList<SourceNewMenuItem> newMenuItems() const;
    // "sheet", "document", "workbook", "document", else "file".
    static QString nounOf(const QString& kind);
    // The words of a kind, else the label of its first template.
    QString kindLabel(const QString& kind) const;
    // Asks the server for the file; returns once it landed, was left half made, is still being copied, or failed.
    QCoro::Task<> makeFile(SourceMakeRequest request);
    QCoro::Task<std::optional<QString>> markTemplate(SourceEntry entry);
    void landMade(const SourceEntry& entry, const SourceCrumb& crumb);

signals:
    void selectionNotified();

private:
    bool stillOn(const QString& sourceId) const;
    void pruneSelection();
    void notifySelection();
    void resetSelection();
    void onUploadSettled(const std::shared_ptr<UploadJob>& job);
    bool writeRefusedEarlier() const;
    void toast(SourceBrowserToast kind, const QString& title, const std::optional<QString>& message = std::nullopt);

    SourceBrowserInputs inputs_;
    SourceBrowserHooks hooks_;
    QPointer<DocumentUploadQueue> uploads_;
    Clock* clock_;
    bool mounted_ = true;

    QString folderId_ = QStringLiteral("root");
    QList<SourceCrumb> crumbs_;
    QList<SourceEntry> entries_;
    std::optional<QString> nextCursor_;
    std::optional<QString> folderOrlo_;
    std::optional<QString> filteredBy_;
    bool loading_ = false;
    bool loadingMore_ = false;
    std::optional<QString> loadError_;
    std::optional<QDateTime> loadedAt_;
    int loadGeneration_ = 0;
    QSet<QString> fresh_;
    bool writeRefused_ = false;
    std::optional<SourceHalfMade> halfMade_;
    ListSelection selection_;
    int selectionEpoch_ = 0;
    std::optional<int> bulkEpoch_;
    std::optional<QString> bulkActWord_;
    QHash<QString, QString> failures_;
    std::optional<QString> bulkNote_;
};
