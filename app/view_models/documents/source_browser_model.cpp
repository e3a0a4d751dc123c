#include "view_models/documents/source_browser_model.h"

#include "services/attachments/attachment_intake.h"
#include "services/documents/document_service.h"
#include "services/http/http_failure.h"
#include "services/uploads/document_upload_queue.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "utils/run_a_few_at_a_time.h"

#include <QLocale>

#include <algorithm>

namespace {

const QDateTime& sourceBrowserEpochStart()
{
    static const QDateTime start(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    return start;
}

QDateTime sourceBrowserDate(const SourceEntry& entry)
{
    return entry.modifiedAt.value_or(sourceBrowserEpochStart());
}

void sourceBrowserLog(const QString& what, const std::exception_ptr& error)
{
    qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentSourceBrowser] ") + what + QStringLiteral(" failed: ")
            + exceptionText(error);
}

// The error as the exception the friendly wording and the refusal code read.
std::exception_ptr sourceBrowserRaised(const ApiError& error)
{
    try {
        error.raise();
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

SourceBrowserModel::SourceBrowserModel(SourceBrowserInputs inputs, SourceBrowserHooks hooks, DocumentUploadQueue* uploads,
                                       Clock* clock, QObject* parent)
    : ChangeNotifier(parent)
    , inputs_(std::move(inputs))
    , hooks_(std::move(hooks))
    , uploads_(uploads)
    , clock_(clock ? clock : &Clock::system())
{
    if (uploads_)
        connect(uploads_, &DocumentUploadQueue::settled, this, [this](const std::shared_ptr<UploadJob>& job) { onUploadSettled(job); });
    writeRefused_ = writeRefusedEarlier();
    ErrorHooks::guardDetached(load(QStringLiteral("root")));
}

SourceBrowserModel::~SourceBrowserModel() = default;

void SourceBrowserModel::detach()
{
    mounted_ = false;
    if (uploads_)
        disconnect(uploads_, nullptr, this, nullptr);
}

void SourceBrowserModel::setInputs(SourceBrowserInputs next)
{
    const SourceBrowserInputs before = std::exchange(inputs_, std::move(next));
    if (before.source.id != inputs_.source.id) {
        resetSelection();
        fresh_.clear();
        writeRefused_ = writeRefusedEarlier();
        halfMade_.reset();
        crumbs_.clear();
        entries_.clear();
        nextCursor_.reset();
        loadedAt_.reset();
        folderId_ = QStringLiteral("root");
        notifyListeners();
        ErrorHooks::guardDetached(load(QStringLiteral("root")));
        return;
    }
    if (before.kind != inputs_.kind) {
        resetSelection();
        entries_.clear();
        nextCursor_.reset();
        notifyListeners();
        ErrorHooks::guardDetached(load(folderId_));
        return;
    }
    if (before.search != inputs_.search || before.groupBy != inputs_.groupBy || before.sort != inputs_.sort) {
        pruneSelection();
        notifyListeners();
    }
}

bool SourceBrowserModel::stillOn(const QString& sourceId) const
{
    return mounted_ && inputs_.source.id == sourceId;
}

void SourceBrowserModel::toast(SourceBrowserToast kind, const QString& title, const std::optional<QString>& message)
{
    if (hooks_.toast)
        hooks_.toast(kind, title, message);
}

// --- loading

QCoro::Task<> SourceBrowserModel::refresh()
{
    co_await load(folderId_);
}

QCoro::Task<> SourceBrowserModel::load(QString target)
{
    const int generation = ++loadGeneration_;
    const bool moved = target != folderId_;
    folderId_ = target;
    loading_ = true;
    loadingMore_ = false;
    loadError_.reset();
    if (moved) {
        entries_.clear();
        nextCursor_.reset();
        resetSelection();
    }
    notifyListeners();
    if (moved && hooks_.onFolderChanged)
        hooks_.onFolderChanged();
    const QPointer<SourceBrowserModel> self(this);
    const QString sourceId = inputs_.source.id;
    const std::optional<QString> kind = inputs_.kind;
    DocumentService service;
    ApiResult<SourceFolderPage> page = co_await service.getSourceChildren(sourceId, target, std::nullopt, kind);
    if (!self || !self->mounted_ || generation != self->loadGeneration_ || self->inputs_.source.id != sourceId)
        co_return;
    if (!page) {
        const std::exception_ptr error = sourceBrowserRaised(page.error());
        sourceBrowserLog(QStringLiteral("Loading folder ") + target, error);
        self->loadError_ = friendlyErrorMessage(error);
        self->loading_ = false;
        self->notifyListeners();
        co_return;
    }
    SourceFolderPage& read = page.value();
    self->entries_ = read.entries;
    self->nextCursor_ = read.nextCursor;
    if (!read.breadcrumb.isEmpty())
        self->crumbs_ = read.breadcrumb;
    self->folderOrlo_ = read.orlo;
    self->filteredBy_ = read.filteredBy;
    self->loadedAt_ = self->clock_->now().toLocalTime();
    self->loading_ = false;
    self->pruneSelection();
    self->notifyListeners();
}

void SourceBrowserModel::open(const SourceEntry& entry)
{
    if (entry.isFolder) {
        ErrorHooks::guardDetached(load(entry.id));
        return;
    }
    if (hooks_.openInViewer)
        hooks_.openInViewer(entry, inputs_.source.id);
}

bool SourceBrowserModel::openFocused()
{
    if (bulkRunning() || !selection_.cursor)
        return false;
    const auto found = std::find_if(entries_.cbegin(), entries_.cend(), [&](const SourceEntry& e) { return e.id == *selection_.cursor; });
    if (found == entries_.cend())
        return false;
    selection_.cursorShown = true;
    const SourceEntry entry = *found;
    open(entry);
    notifyListeners();
    return true;
}

QString SourceBrowserModel::folderName() const
{
    return crumbs_.isEmpty() ? place() : crumbs_.last().name;
}

QString SourceBrowserModel::pathWords() const
{
    QStringList words { place() };
    for (qsizetype i = 1; i < crumbs_.size(); ++i)
        words.append(crumbs_.at(i).name);
    return words.join(QString::fromUtf8(" › "));
}

QString SourceBrowserModel::uploadLabel() const
{
    const QString folder = folderName();
    return folder == place() ? place() : folder + QStringLiteral(" on ") + place();
}

QString SourceBrowserModel::dropLabel() const
{
    return QStringLiteral("Add to ") + uploadLabel();
}

Completer<bool> SourceBrowserModel::uploadFiles(QList<AttachmentIntakeFile> files)
{
    if (!uploads_) {
        Completer<bool> none;
        none.complete(false);
        return none;
    }
    return uploads_->addToDrive(std::move(files), inputs_.source.id, folderId_, uploadLabel());
}

// --- what is shown

QList<SourceEntry> SourceBrowserModel::shown() const
{
    const QString query = inputs_.search.trimmed().toLower();
    QList<SourceEntry> list;
    for (const SourceEntry& entry : entries_)
        if (query.isEmpty() || entry.name.toLower().contains(query))
            list.append(entry);
    const bool byChange = inputs_.sort == QLatin1String("changed");
    std::stable_sort(list.begin(), list.end(), [byChange](const SourceEntry& a, const SourceEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        if (byChange) {
            const QDateTime left = sourceBrowserDate(a);
            const QDateTime right = sourceBrowserDate(b);
            if (left != right)
                return left > right;
        }
        return a.name.toLower() < b.name.toLower();
    });
    return list;
}

QList<SourceEntryGroup> SourceBrowserModel::grouped() const
{
    const QList<SourceEntry> list = shown();
    if (inputs_.groupBy == QLatin1String("none"))
        return { SourceEntryGroup { std::nullopt, list } };
    const bool byKind = inputs_.groupBy == QLatin1String("kind");
    QList<SourceEntryGroup> groups;
    QHash<QString, qsizetype> positions;
    for (const SourceEntry& entry : list) {
        QString title;
        if (byKind)
            title = entry.isFolder ? QStringLiteral("Folders") : kindWords(entry);
        else
            title = entry.modifiedAt ? QLocale().toString(*entry.modifiedAt, QStringLiteral("MMMM yyyy")) : QStringLiteral("Undated");
        auto found = positions.constFind(title);
        if (found == positions.constEnd()) {
            positions.insert(title, groups.size());
            groups.append(SourceEntryGroup { title, { entry } });
        } else {
            groups[*found].entries.append(entry);
        }
    }
    if (!byKind) {
        const auto newest = [](const SourceEntryGroup& group) {
            QDateTime best = sourceBrowserEpochStart();
            for (const SourceEntry& entry : group.entries)
                best = std::max(best, sourceBrowserDate(entry));
            return best;
        };
        std::stable_sort(groups.begin(), groups.end(),
                         [&newest](const SourceEntryGroup& a, const SourceEntryGroup& b) { return newest(a) > newest(b); });
    }
    return groups;
}

QStringList SourceBrowserModel::order() const
{
    QStringList ids;
    for (const SourceEntryGroup& group : grouped())
        for (const SourceEntry& entry : group.entries)
            ids.append(entry.id);
    return ids;
}

std::optional<QString> SourceBrowserModel::kindWordsOf(const QString& kind)
{
    static const QHash<QString, QString> words = {
        { QStringLiteral("folder"), QStringLiteral("Folder") },
        { QStringLiteral("sheet"), QStringLiteral("Google Sheet") },
        { QStringLiteral("doc"), QStringLiteral("Google Doc") },
        { QStringLiteral("slides"), QStringLiteral("Slides") },
        { QStringLiteral("workbook"), QStringLiteral("Excel workbook") },
        { QStringLiteral("word"), QStringLiteral("Word document") },
        { QStringLiteral("pdf"), QStringLiteral("PDF") },
        { QStringLiteral("image"), QStringLiteral("Picture") },
        { QStringLiteral("video"), QStringLiteral("Video") },
        { QStringLiteral("audio"), QStringLiteral("Audio") },
    };
    const auto found = words.constFind(kind);
    if (found == words.constEnd())
        return std::nullopt;
    return *found;
}

QString SourceBrowserModel::kindWords(const SourceEntry& entry)
{
    if (std::optional<QString> words = kindWordsOf(entry.kind))
        return *words;
    const qsizetype dot = entry.name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot < entry.name.size() - 1) {
        const QString extension = entry.name.mid(dot + 1);
        if (extension.size() <= 5)
            return extension.toUpper();
    }
    return QStringLiteral("File");
}

SourceKindIcon SourceBrowserModel::kindIcon(const QString& kind)
{
    if (kind == QLatin1String("folder"))
        return SourceKindIcon::folder;
    if (kind == QLatin1String("sheet") || kind == QLatin1String("workbook"))
        return SourceKindIcon::sheet;
    if (kind == QLatin1String("doc") || kind == QLatin1String("word") || kind == QLatin1String("pdf"))
        return SourceKindIcon::document;
    if (kind == QLatin1String("slides"))
        return SourceKindIcon::presentation;
    if (kind == QLatin1String("image"))
        return SourceKindIcon::picture;
    if (kind == QLatin1String("video"))
        return SourceKindIcon::video;
    if (kind == QLatin1String("audio"))
        return SourceKindIcon::audio;
    return SourceKindIcon::file;
}

// --- selection

void SourceBrowserModel::pruneSelection()
{
    const int before = selection_.length();
    selection_.retain(order());
    for (auto it = failures_.begin(); it != failures_.end();)
        it = selection_.contains(it.key()) ? std::next(it) : failures_.erase(it);
    if (selection_.length() != before)
        notifySelection();
}

void SourceBrowserModel::notifySelection()
{
    const QPointer<SourceBrowserModel> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self || !self->mounted_)
            return;
        emit self->selectionNotified();
        if (self->hooks_.onSelectionChanged)
            self->hooks_.onSelectionChanged();
    });
}

void SourceBrowserModel::resetSelection()
{
    ++selectionEpoch_;
    selection_.clear();
    selection_.cursor.reset();
    selection_.cursorShown = false;
    failures_.clear();
    bulkNote_.reset();
    notifySelection();
}

void SourceBrowserModel::changeSelection(const std::function<void(ListSelection&)>& change)
{
    if (bulkRunning())
        return;
    change(selection_);
    for (auto it = failures_.begin(); it != failures_.end();)
        it = selection_.contains(it.key()) ? std::next(it) : failures_.erase(it);
    if (selection_.isEmpty())
        bulkNote_.reset();
    notifyListeners();
    notifySelection();
}

void SourceBrowserModel::selectAll()
{
    const QStringList ids = order();
    changeSelection([&ids](ListSelection& selection) { selection.selectAll(ids); });
}

bool SourceBrowserModel::clearSelection()
{
    if (selection_.isEmpty())
        return false;
    changeSelection([](ListSelection& selection) { selection.clear(); });
    return true;
}

void SourceBrowserModel::toggleFocused()
{
    if (!selection_.cursor)
        return;
    const QString id = *selection_.cursor;
    changeSelection([&id](ListSelection& selection) {
        selection.toggle(id);
        selection.cursorShown = true;
    });
}

void SourceBrowserModel::stepFocus(int step, bool extend)
{
    const QStringList ids = order();
    changeSelection([&](ListSelection& selection) { selection.step(step, ids, extend); });
}

bool SourceBrowserModel::allSelected() const
{
    const QStringList ids = order();
    return !ids.isEmpty() && std::all_of(ids.cbegin(), ids.cend(), [this](const QString& id) { return selection_.contains(id); });
}

std::optional<QString> SourceBrowserModel::bulkAct() const
{
    return bulkRunning() ? bulkActWord_ : std::nullopt;
}

// --- bulk actions

std::optional<QString> SourceBrowserModel::refusalCode(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        const QJsonValue code = failure.body().toObject().value(QLatin1String("code"));
        if (failure.body().isObject() && code.isString())
            return code.toString();
    } catch (...) {
    }
    return std::nullopt;
}

QCoro::Task<> SourceBrowserModel::runBulk(QList<SourceEntry> entries, BulkAction action, QString word, QString successTitle,
                                          std::function<QString(int count)> successMessage,
                                          std::function<QString(int failed, int total)> failureTitle)
{
    const QString sourceId = inputs_.source.id;
    const int epoch = selectionEpoch_;
    const QPointer<SourceBrowserModel> self(this);
    const auto here = [self, sourceId, epoch] { return self && self->stillOn(sourceId) && self->selectionEpoch_ == epoch; };
    bulkEpoch_ = epoch;
    bulkActWord_ = word;
    bulkNote_.reset();
    QHash<QString, SourceEntry> byId;
    QStringList ids;
    for (const SourceEntry& entry : std::as_const(entries)) {
        failures_.remove(entry.id);
        byId.insert(entry.id, entry);
        ids.append(entry.id);
    }
    notifyListeners();
    notifySelection();

    auto operation = [self, here, sourceId, byId, action](QString id) -> QCoro::Task<> {
        co_await action(sourceId, byId.value(id));
        if (!here())
            co_return;
        self->entries_.removeIf([&id](const SourceEntry& e) { return e.id == id; });
        self->selection_.remove(id);
        self->notifyListeners();
    };
    const QList<RunFailure<QString>> failed = co_await runAFewAtATime<QString>(ids, operation);

    if (self && self->mounted_ && self->bulkEpoch_ == std::optional<int>(epoch)) {
        self->bulkEpoch_.reset();
        self->notifyListeners();
    }
    const int total = int(entries.size());
    if (here()) {
        bool refused = false;
        for (const RunFailure<QString>& failure : failed) {
            if (refusalCode(failure.error) == QLatin1String(kWriteScopeMissing))
                refused = true;
            self->failures_.insert(failure.item, friendlyErrorMessage(failure.error));
            sourceBrowserLog(word + QStringLiteral(" ") + failure.item, failure.error);
        }
        self->bulkNote_.reset();
        if (!failed.isEmpty())
            self->bulkNote_ = failureTitle(int(failed.size()), total);
        if (refused)
            self->writeRefused_ = true;
        const std::optional<QString> cursor = self->selection_.cursor;
        if (cursor && std::none_of(self->entries_.cbegin(), self->entries_.cend(), [&](const SourceEntry& e) { return e.id == *cursor; }))
            self->selection_.cursor.reset();
        self->notifyListeners();
        self->notifySelection();
        if (failed.isEmpty())
            self->toast(SourceBrowserToast::success, successTitle, successMessage(total));
        co_return;
    }
    if (!self || !self->mounted_)
        co_return;
    if (!failed.isEmpty())
        self->toast(SourceBrowserToast::error, failureTitle(int(failed.size()), total), friendlyErrorMessage(failed.first().error));
    else
        self->toast(SourceBrowserToast::success, successTitle, successMessage(total));
    self->notifySelection();
}

void SourceBrowserModel::writeFailed(const std::exception_ptr& error, const QString& title, const QString& sourceId)
{
    sourceBrowserLog(title, error);
    if (!stillOn(sourceId))
        return;
    if (refusalCode(error) == QLatin1String(kWriteScopeMissing)) {
        writeRefused_ = true;
        notifyListeners();
        return;
    }
    toast(SourceBrowserToast::error, title, friendlyErrorMessage(error));
}

// --- uploads

void SourceBrowserModel::onUploadSettled(const std::shared_ptr<UploadJob>& job)
{
    if (!mounted_ || !job)
        return;
    const QString sourcePrefix = DocumentUploadQueue::driveScope(inputs_.source.id, QString());
    const QString openScope = DocumentUploadQueue::driveScope(inputs_.source.id, folderId_);
    if (job->scope.startsWith(sourcePrefix) && job->errorCode == QLatin1String(kWriteScopeMissing)) {
        writeRefused_ = true;
        notifyListeners();
        return;
    }
    if (!job->entry)
        return;
    const SourceEntry entry = *job->entry;
    if (job->scope != openScope) {
        toast(SourceBrowserToast::success, QStringLiteral("Added"),
              QStringLiteral("Added \"") + entry.name + QStringLiteral("\" to ") + job->label + QStringLiteral("."));
        return;
    }
    entries_.removeIf([&entry](const SourceEntry& e) { return e.id == entry.id; });
    entries_.append(entry);
    fresh_.insert(entry.id);
    notifyListeners();
}

bool SourceBrowserModel::writeRefusedEarlier() const
{
    if (!uploads_)
        return false;
    const QString sourcePrefix = DocumentUploadQueue::driveScope(inputs_.source.id, QString());
    for (const std::shared_ptr<UploadJob>& job : uploads_->all())
        if (job->errorCode == QLatin1String(kWriteScopeMissing) && job->scope.startsWith(sourcePrefix))
            return true;
    return false;
}

// --- new files

QList<SourceTemplate> SourceBrowserModel::templates() const
{
    QList<SourceTemplate> list;
    for (const SourceTemplate& entry : inputs_.templates) {
        if (!entry.appliesTo.contains(inputs_.source.kind))
            continue;
        if (entry.mine && entry.connectionId != std::optional<QString>(inputs_.source.id))
            continue;
        list.append(entry);
    }
    return list;
}

QStringList SourceBrowserModel::makeKinds() const
{
    QStringList kinds;
    for (const SourceTemplate& entry : templates())
        if (!kinds.contains(entry.kind))
            kinds.append(entry.kind);
    return kinds;
}

QString SourceBrowserModel::kindLabel(const QString& kind) const
{
    if (std::optional<QString> words = kindWordsOf(kind))
        return *words;
    for (const SourceTemplate& entry : templates())
        if (entry.kind == kind)
            return entry.label;
    return kind;
}

QList<SourceNewMenuItem> SourceBrowserModel::newMenuItems() const
{
    QList<SourceNewMenuItem> items;
    items.append(SourceNewMenuItem { .value = QStringLiteral("folder"), .label = QStringLiteral("Folder"), .icon = SourceKindIcon::folder,
                                     .sectionHeading = QStringLiteral("New in ") + folderName() });
    for (const QString& kind : makeKinds())
        items.append(SourceNewMenuItem { .value = kind, .label = kindLabel(kind), .icon = kindIcon(kind) });
    items.append(SourceNewMenuItem { .value = QStringLiteral("upload"), .label = QString::fromUtf8("Upload file…"), .upload = true,
                                     .dividerAbove = true });
    return items;
}

QString SourceBrowserModel::nounOf(const QString& kind)
{
    if (kind == QLatin1String("sheet"))
        return QStringLiteral("sheet");
    if (kind == QLatin1String("doc") || kind == QLatin1String("word"))
        return QStringLiteral("document");
    if (kind == QLatin1String("workbook"))
        return QStringLiteral("workbook");
    return QStringLiteral("file");
}

void SourceBrowserModel::landMade(const SourceEntry& entry, const SourceCrumb& crumb)
{
    if (folderId_ == crumb.id) {
        entries_.removeIf([&entry](const SourceEntry& e) { return e.id == entry.id; });
        entries_.append(entry);
        fresh_.insert(entry.id);
        notifyListeners();
        return;
    }
    toast(SourceBrowserToast::success, QStringLiteral("Made"),
          QStringLiteral("Made \"") + entry.name + QStringLiteral("\" in ") + crumb.name + QStringLiteral("."));
}

QCoro::Task<> SourceBrowserModel::makeFile(SourceMakeRequest request)
{
    const QString sourceId = inputs_.source.id;
    const SourceCrumb target = here();
    const QString noun = nounOf(request.sourceTemplate.kind);
    const QPointer<SourceBrowserModel> self(this);
    DocumentService service;
    ApiResult<MadeSourceFile> made = co_await service.makeSourceFile(sourceId, request.firstRow, request.name, target.id,
                                                                     request.sourceTemplate);
    if (!self || !self->stillOn(sourceId))
        co_return;
    if (!made) {
        self->writeFailed(sourceBrowserRaised(made.error()), QStringLiteral("I couldn't make that ") + noun, sourceId);
        co_return;
    }
    const MadeSourceFile& file = made.value();
    if (!file.entry) {
        self->toast(SourceBrowserToast::info, QStringLiteral("Making the copy"),
                    QStringLiteral("\"") + request.name + QStringLiteral("\" shows in ") + target.name + QStringLiteral(" in a moment."));
        self->clock_->callAfter(kCopyingRefreshMs, self, [self, sourceId, target] {
            if (self && self->stillOn(sourceId) && self->folderId_ == target.id)
                ErrorHooks::guardDetached(self->refresh());
        });
        co_return;
    }
    if (file.moved || target.id == QLatin1String("root")) {
        self->landMade(*file.entry, target);
        co_return;
    }
    self->halfMade_ = SourceHalfMade { *file.entry, target, request.firstRow && !request.firstRow->isEmpty() };
    self->notifyListeners();
}

QCoro::Task<std::optional<QString>> SourceBrowserModel::markTemplate(SourceEntry entry)
{
    const QString sourceId = inputs_.source.id;
    const QPointer<SourceBrowserModel> self(this);
    DocumentService service;
    ApiResult<std::optional<QString>> marked = co_await service.markSourceTemplate(sourceId, entry);
    if (!marked) {
        if (self)
            self->writeFailed(sourceBrowserRaised(marked.error()), QStringLiteral("I couldn't make that a template"), sourceId);
        co_return std::nullopt;
    }
    if (!self || !self->stillOn(sourceId))
        co_return std::nullopt;
    const std::optional<QString> id = marked.value();
    for (SourceEntry& shown : self->entries_)
        if (shown.id == entry.id && id)
            shown.templateId = id;
    self->notifyListeners();
    if (self->hooks_.reloadTemplates) {
        QCoro::Task<> reloading = self->hooks_.reloadTemplates();
        co_await std::move(reloading);
    }
    if (self && self->mounted_)
        self->toast(SourceBrowserToast::success, QStringLiteral("Template added"),
                    QStringLiteral("\"") + entry.name + QStringLiteral("\" shows under New, in Your templates."));
    co_return id;
}
