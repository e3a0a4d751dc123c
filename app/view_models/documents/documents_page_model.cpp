#include "view_models/documents/documents_page_model.h"

#include "models/pagination.h"
#include "services/team_service.h"
#include "services/uploads/document_upload_queue.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/exception_text.h"

#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <map>

namespace {

const QString kDocumentsPageOrlo = QStringLiteral("orlo");
constexpr int kDocumentsPageOriginPrefix = 7; // "origin:"

void documentsPageLog(const QString& what, const QString& error)
{
    qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentsPage] ") + what + QStringLiteral(": ") + error;
}

bool documentsPageHasKey(const QList<DocumentsChoice>& table, const QString& key)
{
    return std::any_of(table.begin(), table.end(), [&](const DocumentsChoice& c) { return c.key == key; });
}

QString documentsPageOptional(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("null");
}

QString documentsPageFiles(int n)
{
    return n == 1 ? QStringLiteral("file") : QStringLiteral("files");
}

QString documentsPageQuoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

DocumentCounts DocumentCounts::fromJson(const QJsonObject& json)
{
    const auto count = [&json](const char* key) {
        const QJsonValue value = json.value(QLatin1String(key));
        return value.isDouble() ? int(value.toDouble()) : 0;
    };
    return { count("needsAttention"), count("linked") };
}

DocumentsPageModel::DocumentsPageModel(bool recentOnly, Clock* clock, DocumentUploadQueue* uploads, QObject* parent)
    : ChangeNotifier(parent)
    , recentOnly_(recentOnly)
    , clock_(clock ? clock : &Clock::system())
    , uploads_(uploads)
    , source_(librarySource())
{
    connect(&search_, &ChangeNotifier::changed, this, &DocumentsPageModel::onSearchChanged);
    // The drive search reaches the browser at once: the page only rebuilds.
    connect(&sourceSearch_, &ChangeNotifier::changed, this, &ChangeNotifier::notifyListeners);
    if (uploads_) {
        connect(uploads_, &DocumentUploadQueue::settled, this, [this](const std::shared_ptr<UploadJob>& job) {
            if (job)
                onUploadSettled(*job);
        });
    }
}

DocumentsPageModel::~DocumentsPageModel() = default;

// ---- tables and wording ---------------------------------------------------------------------------

const QList<DocumentsChoice>& DocumentsPageModel::groupChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("none"), QStringLiteral("Not grouped") },     { QStringLiteral("folder"), QStringLiteral("By folder") },
        { QStringLiteral("subject"), QStringLiteral("By what's in it") }, { QStringLiteral("kind"), QStringLiteral("By kind") },
        { QStringLiteral("month"), QStringLiteral("By month") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::sortChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("newest"), QStringLiteral("Newest") },
        { QStringLiteral("oldest"), QStringLiteral("Oldest") },
        { QStringLiteral("name"), QStringLiteral("Name") },
        { QStringLiteral("size"), QStringLiteral("Size") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::sourceSortChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("name"), QStringLiteral("Name") },
        { QStringLiteral("changed"), QStringLiteral("Recently changed") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::sourceGroupChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("none"), QStringLiteral("Not grouped") },
        { QStringLiteral("kind"), QStringLiteral("By kind") },
        { QStringLiteral("month"), QStringLiteral("By month changed") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::formatChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("images"), QStringLiteral("Pictures") },
        { QStringLiteral("videos"), QStringLiteral("Videos") },
        { QStringLiteral("documents"), QStringLiteral("PDF") },
        { QStringLiteral("data"), QStringLiteral("Spreadsheets") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::originChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("UPLOAD"), QStringLiteral("Uploads") },
        { QStringLiteral("AGENT"), QStringLiteral("Created in chat") },
        { QStringLiteral("LINKED"), QStringLiteral("In your drives") },
    };
    return table;
}

const QList<DocumentsChoice>& DocumentsPageModel::kindChoices()
{
    static const QList<DocumentsChoice> table {
        { QStringLiteral("folder"), QStringLiteral("Folders") }, { QStringLiteral("sheet"), QStringLiteral("Sheets") },
        { QStringLiteral("doc"), QStringLiteral("Documents") },  { QStringLiteral("slides"), QStringLiteral("Slides") },
        { QStringLiteral("pdf"), QStringLiteral("PDFs") },       { QStringLiteral("image"), QStringLiteral("Pictures") },
        { QStringLiteral("video"), QStringLiteral("Videos") },   { QStringLiteral("audio"), QStringLiteral("Audio") },
    };
    return table;
}

std::optional<QString> DocumentsPageModel::labelIn(const QList<DocumentsChoice>& table, const QString& key)
{
    for (const DocumentsChoice& choice : table) {
        if (choice.key == key)
            return choice.label;
    }
    return std::nullopt;
}

DocumentSource DocumentsPageModel::librarySource()
{
    DocumentSource library;
    library.id = kDocumentsPageOrlo;
    library.kind = kDocumentsPageOrlo;
    library.label = QStringLiteral("Orlo");
    library.usable = true;
    return library;
}

QString DocumentsPageModel::folderName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QList<DocumentsFolderEntry> DocumentsPageModel::folderEntries(const std::optional<DocumentFolders>& folders)
{
    if (!folders)
        return {};
    std::map<QString, int> totals;
    for (const DocumentFolder& folder : folders->folders) {
        const QStringList pieces = folder.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 1; i <= pieces.size(); ++i)
            totals[QLatin1Char('/') + pieces.mid(0, i).join(QLatin1Char('/'))] += folder.count;
    }
    QList<DocumentsFolderEntry> entries;
    for (const auto& [path, total] : totals)
        entries.append({ path, total });
    // By the lower-cased path, character by character.
    std::stable_sort(entries.begin(), entries.end(), [](const DocumentsFolderEntry& a, const DocumentsFolderEntry& b) {
        return a.path.toLower() < b.path.toLower();
    });
    return entries;
}

QString DocumentsPageModel::attentionWords(int n)
{
    return n == 1 ? QStringLiteral("1 needs attention") : QString::number(n) + QStringLiteral(" need attention");
}

QString DocumentsPageModel::vendorName(const LinkedSource& linked)
{
    return linked.provider == QLatin1String("onedrive") ? QStringLiteral("OneDrive") : QStringLiteral("Google Drive");
}

QString DocumentsPageModel::stopManyWords(int n)
{
    return n == 1 ? QStringLiteral("Stop reading") : QStringLiteral("Stop reading ") + QString::number(n);
}

std::optional<QString> DocumentsPageModel::typedFolderPath(const QString& typed)
{
    QStringList pieces;
    for (const QString& piece : typed.split(QLatin1Char('/'))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    if (pieces.isEmpty())
        return std::nullopt;
    return QLatin1Char('/') + pieces.join(QLatin1Char('/'));
}

// ---- start-up loads -------------------------------------------------------------------------------

void DocumentsPageModel::start()
{
    QCoro::connect(loadPrefs(), this, [] {});
    QCoro::connect(loadAccess(), this, [] {});
    QCoro::connect(loadFolders(), this, [] {});
    QCoro::connect(loadSources(), this, [] {});
}

QCoro::Task<> DocumentsPageModel::loadPrefs()
{
    // Stored values outside a field's accepted set leave its initial value.
    const Preferences& prefs = Preferences::instance();
    const auto take = [&prefs](const char* key, QString& field, const auto& accepted) {
        const std::optional<QString> stored = prefs.string(QString::fromLatin1(key));
        if (stored && accepted(*stored))
            field = *stored;
    };
    take(kViewKey, view_, [](const QString& v) { return v == QLatin1String("list") || v == QLatin1String("grid"); });
    take(kTileKey, tile_, [](const QString& v) { return v == QLatin1String("s") || v == QLatin1String("m") || v == QLatin1String("l"); });
    take(kGroupByKey, groupBy_, [](const QString& v) { return documentsPageHasKey(groupChoices(), v); });
    take(kSortKey, sort_, [](const QString& v) { return documentsPageHasKey(sortChoices(), v); });
    take(kSourceSortKey, sourceSort_, [](const QString& v) { return documentsPageHasKey(sourceSortChoices(), v); });
    take(kSourceGroupByKey, sourceGroupBy_, [](const QString& v) { return documentsPageHasKey(sourceGroupChoices(), v); });
    savedSourceId_ = prefs.string(QString::fromLatin1(kSourceKey));
    prefsLoaded_ = true;
    notifyListeners();
    restoreSource();
    co_return;
}

QCoro::Task<> DocumentsPageModel::loadSources()
{
    QPointer<DocumentsPageModel> self(this);
    const ApiResult<QList<DocumentSource>> answer = co_await service_.getSources();
    if (!self)
        co_return;
    if (!answer.ok()) {
        documentsPageLog(QStringLiteral("Failed to load sources"), answer.error().describe());
        sources_ = QList<DocumentSource> { librarySource() };
    } else {
        sources_ = answer.value().isEmpty() ? QList<DocumentSource> { librarySource() } : answer.value();
        if (hasDriveSources())
            QCoro::connect(loadTemplates(), this, [] {});
    }
    notifyListeners();
    restoreSource();
}

void DocumentsPageModel::restoreSource()
{
    if (sourceRestored_ || !prefsLoaded_ || !sources_)
        return;
    sourceRestored_ = true;
    if (savedSourceId_) {
        for (const DocumentSource& candidate : *sources_) {
            if (candidate.id == *savedSourceId_ && candidate.usable && !candidate.isOrlo()) {
                source_ = candidate;
                break;
            }
        }
    }
    notifyListeners();
}

QCoro::Task<> DocumentsPageModel::loadTemplates()
{
    QPointer<DocumentsPageModel> self(this);
    const ApiResult<QList<SourceTemplate>> answer = co_await service_.getSourceTemplates();
    if (!answer.ok()) {
        documentsPageLog(QStringLiteral("Failed to load source templates"), answer.error().describe());
        co_return;
    }
    if (!self)
        co_return;
    templates_ = answer.value();
    notifyListeners();
}

QCoro::Task<> DocumentsPageModel::loadFolders()
{
    QPointer<DocumentsPageModel> self(this);
    const ApiResult<DocumentFolders> answer = co_await service_.getFolders();
    if (!answer.ok()) {
        documentsPageLog(QStringLiteral("Failed to load folders"), answer.error().describe());
        co_return;
    }
    if (!self)
        co_return;
    {
        DocumentFolders loaded = answer.value();
        // A folder filter stays while some folder is it or lies below it.
        if (folder_ && *folder_ != QLatin1String("/")) {
            const QString path = *folder_;
            const bool present = std::any_of(loaded.folders.begin(), loaded.folders.end(), [&](const DocumentFolder& f) {
                return f.path == path || f.path.startsWith(path + QLatin1Char('/'));
            });
            if (!present) {
                folder_.reset();
                ++queryGeneration_;
            }
        }
        folders_ = std::move(loaded);
        notifyListeners();
    }
}

QCoro::Task<QList<QString>> DocumentsPageModel::readMemberIds()
{
    // Every page of the member list: a team larger than one page still has all its members counted.
    QList<QString> ids;
    QSet<QString> seen;
    for (int page = 1;; ++page) {
        PaginatedResponse<TeamMember> answer = co_await TeamService::getTeamMembers({ .page = page, .limit = kRosterPageSize });
        for (const TeamMember& member : answer.items) {
            if (member.userId.isEmpty() || seen.contains(member.userId))
                continue;
            seen.insert(member.userId);
            ids.append(member.userId);
        }
        if (!answer.pagination.hasNext || answer.items.isEmpty())
            break;
    }
    co_return ids;
}

QCoro::Task<> DocumentsPageModel::loadAccess()
{
    QPointer<DocumentsPageModel> self(this);
    try {
        const QList<QString> ids = co_await readMemberIds();
        if (!self)
            co_return;
        if (ids.isEmpty()) {
            roster_.clear();
            access_ = AccessState::loaded;
            notifyListeners();
            co_return;
        }
        const QList<TeamMemberAccess> answers = co_await TeamService::getTeamMemberDetailsBatch(QStringList(ids));
        if (!self)
            co_return;
        QList<TeamMemberAccess> roster;
        QSet<QString> seen;
        for (const TeamMemberAccess& answer : answers) {
            if (!answer.hasPermission(QStringLiteral("files_view")) || seen.contains(answer.userId))
                continue;
            seen.insert(answer.userId);
            roster.append(answer);
        }
        roster_ = std::move(roster);
        access_ = AccessState::loaded;
        notifyListeners();
    } catch (...) {
        documentsPageLog(QStringLiteral("Failed to load access roster"), exceptionText(std::current_exception()));
        if (!self)
            co_return;
        access_ = AccessState::failed;
        notifyListeners();
    }
}

bool DocumentsPageModel::hasDriveSources() const
{
    if (!sources_)
        return false;
    return std::any_of(sources_->begin(), sources_->end(), [](const DocumentSource& s) { return !s.isOrlo(); });
}

bool DocumentsPageModel::awaitingSource() const
{
    return !sourceRestored_ && savedSourceId_ && *savedSourceId_ != kDocumentsPageOrlo;
}

// ---- list identity --------------------------------------------------------------------------------

QString DocumentsPageModel::effectiveSort() const
{
    return recentOnly_ ? QStringLiteral("newest") : sort_;
}

QString DocumentsPageModel::effectiveGroupBy() const
{
    return recentOnly_ ? QStringLiteral("none") : groupBy_;
}

QString DocumentsPageModel::listKey() const
{
    QStringList sortedFormats = formats_;
    sortedFormats.sort();
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringList { query_,
                         sortedFormats.join(QLatin1Char(',')),
                         flag(attentionOnly_),
                         documentsPageOptional(origin_),
                         documentsPageOptional(folder_),
                         effectiveSort(),
                         effectiveGroupBy(),
                         view_,
                         flag(recentOnly_),
                         QString::number(reloadTick_) }
        .join(QLatin1Char('|'));
}

void DocumentsPageModel::refreshList()
{
    ++reloadTick_;
    ++queryGeneration_;
    notifyListeners();
    QCoro::connect(loadFolders(), this, [] {});
}

void DocumentsPageModel::setCounts(std::optional<DocumentCounts> counts)
{
    counts_ = std::move(counts);
    notifyListeners();
}

void DocumentsPageModel::setFirstPageLoaded(bool loaded)
{
    if (firstPageLoaded_ == loaded)
        return;
    firstPageLoaded_ = loaded;
    notifyListeners();
}

void DocumentsPageModel::setLoaded(QList<Document> documents)
{
    loaded_ = std::move(documents);
    QStringList ids;
    ids.reserve(loaded_.size());
    for (const Document& document : std::as_const(loaded_))
        ids.append(document.id);
    selection_.retain(ids);
    if (selection_.isEmpty())
        selecting_ = false;
    notifyListeners();
}

bool DocumentsPageModel::libraryDeckShown() const
{
    return isLibraryShown() && !awaitingSource() && (counts_.has_value() || firstPageLoaded_);
}

// ---- search and filters ---------------------------------------------------------------------------

void DocumentsPageModel::bumpQuery()
{
    ++queryGeneration_;
    notifyListeners();
}

void DocumentsPageModel::savePref(const QString& key, const QString& value)
{
    Preferences::instance().setString(key, value);
}

bool DocumentsPageModel::filtersActive() const
{
    return !formats_.isEmpty() || attentionOnly_ || origin_.has_value() || folder_.has_value();
}

bool DocumentsPageModel::filtersActiveBeyondFolder() const
{
    return !formats_.isEmpty() || attentionOnly_ || origin_.has_value() || !query_.isEmpty();
}

void DocumentsPageModel::setGroupBy(const QString& key)
{
    if (key == groupBy_)
        return;
    groupBy_ = key;
    bumpQuery();
    savePref(QString::fromLatin1(kGroupByKey), key);
}

void DocumentsPageModel::setSort(const QString& key)
{
    if (key == sort_)
        return;
    sort_ = key;
    bumpQuery();
    savePref(QString::fromLatin1(kSortKey), key);
}

void DocumentsPageModel::setView(const QString& key)
{
    if (key == view_)
        return;
    view_ = key;
    notifyListeners();
    savePref(QString::fromLatin1(kViewKey), key);
}

void DocumentsPageModel::setTile(const QString& key)
{
    if (key == tile_)
        return;
    tile_ = key;
    notifyListeners();
    savePref(QString::fromLatin1(kTileKey), key);
}

void DocumentsPageModel::chooseViewMenu(const QString& value)
{
    if (value.startsWith(QLatin1String("view:"))) {
        setView(value.mid(5));
    } else if (value.startsWith(QLatin1String("tile:"))) {
        setTile(value.mid(5));
        if (view_ != QLatin1String("grid"))
            setView(QStringLiteral("grid"));
    } else if (value.startsWith(QLatin1String("sort:"))) {
        setSort(value.mid(5));
    }
}

void DocumentsPageModel::chooseFolder(const std::optional<QString>& path)
{
    folder_ = path;
    bumpQuery();
}

void DocumentsPageModel::chooseFormat(const QString& value)
{
    // Format and origin never filter together.
    formats_.clear();
    origin_.reset();
    if (value.startsWith(QLatin1String("origin:")))
        origin_ = value.mid(kDocumentsPageOriginPrefix);
    else if (value != QLatin1String("all"))
        formats_ = QStringList { value };
    bumpQuery();
}

void DocumentsPageModel::toggleAttention()
{
    attentionOnly_ = !attentionOnly_;
    bumpQuery();
}

void DocumentsPageModel::clearFilters()
{
    formats_.clear();
    attentionOnly_ = false;
    origin_.reset();
    folder_.reset();
    query_.clear();
    search_.setValue(QString()); // the pause that follows finds nothing to apply
    searchDebounce_.stop();
    bumpQuery();
}

void DocumentsPageModel::onSearchChanged()
{
    searchDebounce_ = clock_->singleShot(kSearchPauseMs, this, [this] { applySearch(); });
}

void DocumentsPageModel::applySearch()
{
    const QString trimmed = search_.value().trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    bumpQuery();
}

QString DocumentsPageModel::folderMenuLabel() const
{
    if (!folder_)
        return QStringLiteral("All folders");
    if (*folder_ == QLatin1String("/"))
        return QStringLiteral("Unfiled");
    return folderName(*folder_);
}

QString DocumentsPageModel::groupMenuLabel() const
{
    return labelIn(groupChoices(), groupBy_).value_or(QStringLiteral("Group"));
}

QString DocumentsPageModel::formatMenuValue() const
{
    if (formats_.isEmpty())
        return origin_ ? QStringLiteral("origin:") + *origin_ : QStringLiteral("all");
    return formats_.first();
}

QString DocumentsPageModel::formatMenuLabel() const
{
    const QString value = formatMenuValue();
    if (value == QLatin1String("all"))
        return QStringLiteral("All formats");
    if (value.startsWith(QLatin1String("origin:")))
        return labelIn(originChoices(), value.mid(kDocumentsPageOriginPrefix)).value_or(QStringLiteral("Where from"));
    return labelIn(formatChoices(), value).value_or(QStringLiteral("Format"));
}

bool DocumentsPageModel::offersLinkedOrigin() const
{
    return (counts_ && counts_->linked > 0) || origin_ == QLatin1String("LINKED");
}

std::optional<QString> DocumentsPageModel::attentionTooltip() const
{
    const int count = counts_ ? counts_->needsAttention : 0;
    if (count <= 0 && !attentionOnly_)
        return std::nullopt;
    return attentionOnly_ ? QStringLiteral("Show everything") : attentionWords(count);
}

DocumentsEmptyWords DocumentsPageModel::emptyWords() const
{
    const bool searching = !query_.isEmpty();
    const QString tryAgain = QStringLiteral("Try a different search or clear your filters.");
    if (recentOnly_) {
        if (filtersActive() || searching)
            return { QStringLiteral("Nothing new this week"), tryAgain, QStringLiteral("Clear filters") };
        return { QStringLiteral("Nothing new this week"), QStringLiteral("Files from the last 7 days show up here."), std::nullopt };
    }
    if (!filtersActive() && !searching)
        return { QStringLiteral("No documents yet"),
                 QStringLiteral("Upload a file in chat or ask Orlo to create one, and it shows up here."), std::nullopt };
    if (folder_ && !filtersActiveBeyondFolder() && !searching)
        return { QStringLiteral("This folder is empty"), QStringLiteral("Move a file here from its menu."), QStringLiteral("Show all files") };
    return { QStringLiteral("No documents match this filter"), tryAgain, QStringLiteral("Show all files") };
}

// ---- selection and bulk actions -------------------------------------------------------------------

void DocumentsPageModel::setSelecting(bool selecting)
{
    if (selecting_ == selecting)
        return;
    selecting_ = selecting;
    notifyListeners();
}

QList<Document> DocumentsPageModel::selectedDocuments() const
{
    QList<Document> picked;
    for (const Document& document : loaded_) {
        if (selection_.contains(document.id))
            picked.append(document);
    }
    return picked;
}

bool DocumentsPageModel::allLoadedSelected() const
{
    if (loaded_.isEmpty())
        return false;
    return std::all_of(loaded_.begin(), loaded_.end(), [this](const Document& d) { return selection_.contains(d.id); });
}

void DocumentsPageModel::selectAllLoaded()
{
    if (busy_ || loaded_.isEmpty())
        return;
    selecting_ = true;
    QStringList ids;
    for (const Document& document : std::as_const(loaded_))
        ids.append(document.id);
    selection_.selectAll(ids);
    notifyListeners();
}

void DocumentsPageModel::exitSelection()
{
    selecting_ = false;
    selection_.clear();
    selection_.cursorShown = false;
    notifyListeners();
}

QString DocumentsPageModel::destructiveLabel() const
{
    const QList<Document> picked = selectedDocuments();
    const int n = int(selection_.length());
    const auto linked = std::count_if(picked.begin(), picked.end(), [](const Document& d) { return d.linked.has_value(); });
    if (!picked.isEmpty() && linked == picked.size())
        return stopManyWords(n);
    if (linked > 0)
        return QStringLiteral("Remove ") + QString::number(n);
    return n == 1 ? QStringLiteral("Delete") : QStringLiteral("Delete ") + QString::number(n);
}

DocumentsDeleteWords DocumentsPageModel::deleteWords(const QList<Document>& documents)
{
    const int count = int(documents.size());
    const int linked = int(std::count_if(documents.begin(), documents.end(), [](const Document& d) { return d.linked.has_value(); }));
    const int others = count - linked;
    const bool allLinked = linked == count;
    const bool mixed = linked >= 1 && !allLinked;
    const bool many = count != 1;

    DocumentsDeleteWords words;
    if (many) {
        const QString verb = allLinked ? QStringLiteral("Stop reading ") : mixed ? QStringLiteral("Remove ") : QStringLiteral("Delete ");
        words.title = verb + QString::number(count) + QStringLiteral(" files?");
    } else {
        const QString verb = allLinked ? QStringLiteral("Stop reading ") : QStringLiteral("Delete ");
        words.title = verb + documentsPageQuoted(documents.value(0).fileName) + QLatin1Char('?');
    }
    if (allLinked) {
        words.body = many ? QStringLiteral("They stay in your drives. I only stop reading them here.")
                          : QStringLiteral("It stays in your ") + vendorName(documents.value(0).linked.value_or(LinkedSource {}))
                + QStringLiteral(". I only stop reading it here.");
    } else if (mixed) {
        words.body = QStringLiteral("The ") + QString::number(linked) + QStringLiteral(" in your drives stay there; the other ")
            + QString::number(others) + QStringLiteral(" and all their versions go for good. This cannot be undone.");
    } else if (many) {
        words.body = QStringLiteral("All ") + QString::number(count) + QStringLiteral(" and their versions go for good. It can't be undone.");
    } else {
        words.body = QStringLiteral("This removes the file and all its versions for good. It can't be undone.");
    }
    words.confirmLabel = allLinked ? QStringLiteral("Stop") : mixed ? QStringLiteral("Remove") : QStringLiteral("Delete");
    words.cancelLabel = many ? QStringLiteral("Keep them") : QStringLiteral("Keep it");
    return words;
}

QString DocumentsPageModel::moveTitle(int count)
{
    return QStringLiteral("Move ") + QString::number(count) + QLatin1Char(' ') + documentsPageFiles(count) + QStringLiteral(" to");
}

QCoro::Task<> DocumentsPageModel::runDelete(QList<Document> documents)
{
    if (documents.isEmpty())
        co_return;
    QPointer<DocumentsPageModel> self(this);
    const int count = int(documents.size());
    const int linked = int(std::count_if(documents.begin(), documents.end(), [](const Document& d) { return d.linked.has_value(); }));
    const int others = count - linked;
    const bool allLinked = linked == count;
    busy_ = true;
    busyAction_ = QStringLiteral("delete");
    notifyListeners();
    // One after another, in list order; a failure is counted and the rest still go.
    int failures = 0;
    for (const Document& document : documents) {
        const ApiResult<ApiDone> answer = co_await service_.deleteDocument(document.id);
        if (!self)
            co_return;
        if (!answer.ok())
            ++failures;
    }
    busy_ = false;
    busyAction_.reset();
    notifyListeners();

    DocumentsNotice result;
    if (failures > 0) {
        result = { DocumentsNotice::Kind::error, QStringLiteral("I couldn't remove ") + QString::number(failures) + QStringLiteral(" of them"),
                   QStringLiteral("Try those again in a moment.") };
    } else {
        result.kind = DocumentsNotice::Kind::success;
        result.title = allLinked ? QStringLiteral("Stopped reading") : QStringLiteral("Deleted");
        if (count != 1) {
            QStringList parts;
            if (others > 0)
                parts.append(QStringLiteral("Deleted ") + QString::number(others) + QLatin1Char(' ') + documentsPageFiles(others));
            if (linked > 0)
                parts.append(QStringLiteral("stopped reading ") + QString::number(linked));
            result.message = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
        } else {
            result.message = (linked > 0 ? QStringLiteral("I no longer read ") : QStringLiteral("Deleted "))
                + documentsPageQuoted(documents.first().fileName) + QLatin1Char('.');
        }
    }
    emit notice(result);
    exitSelection();
    refreshList();
}

QCoro::Task<> DocumentsPageModel::runMove(QList<Document> documents, QString destination)
{
    if (documents.isEmpty())
        co_return;
    QPointer<DocumentsPageModel> self(this);
    busy_ = true;
    busyAction_ = QStringLiteral("move");
    notifyListeners();
    const std::optional<QString> target = destination == QLatin1String("/") ? std::nullopt : std::optional<QString>(destination);
    int moved = 0;
    int failures = 0;
    for (const Document& document : documents) {
        if (document.folderPath == target)
            continue;
        const ApiResult<std::optional<Document>> answer = co_await service_.updateDocument(document.id, std::nullopt, target, !target.has_value());
        if (!self)
            co_return;
        if (answer.ok())
            ++moved;
        else
            ++failures;
    }
    busy_ = false;
    busyAction_.reset();
    notifyListeners();

    const QString name = target ? folderName(*target) : QStringLiteral("Unfiled");
    DocumentsNotice result;
    if (failures > 0) {
        result = { DocumentsNotice::Kind::error, QStringLiteral("I couldn't move ") + QString::number(failures) + QStringLiteral(" of them"),
                   QStringLiteral("The rest are in ") + name + QStringLiteral(". Try the others again in a moment.") };
    } else if (moved > 0) {
        result = { DocumentsNotice::Kind::success, QStringLiteral("Moved"),
                   QStringLiteral("Moved ") + QString::number(moved) + QLatin1Char(' ') + documentsPageFiles(moved) + QStringLiteral(" to ") + name
                       + QLatin1Char('.') };
    } else {
        result = { DocumentsNotice::Kind::success, QStringLiteral("Already there"),
                   QStringLiteral("Those were already in ") + name + QLatin1Char('.') };
    }
    emit notice(result);
    exitSelection();
    refreshList();
}

QString DocumentsPageModel::accessTooltip() const
{
    if (roster_.isEmpty())
        return QStringLiteral("Only you can see these files");
    const int n = int(roster_.size());
    return QStringLiteral("You and ") + QString::number(n) + (n == 1 ? QStringLiteral(" teammate") : QStringLiteral(" teammates"))
        + QStringLiteral(" can see these files");
}

// ---- drops and uploads ----------------------------------------------------------------------------

std::optional<QString> DocumentsPageModel::orloUploadFolder() const
{
    if (folder_ && *folder_ != QLatin1String("/"))
        return folder_;
    return std::nullopt;
}

QString DocumentsPageModel::dropLabel(const std::optional<QString>& browserLabel) const
{
    if (!isLibraryShown())
        return browserLabel ? *browserLabel : QStringLiteral("Add to ") + source_.place();
    const std::optional<QString> folder = orloUploadFolder();
    if (!folder)
        return QStringLiteral("Add to your files in Orlo");
    return QStringLiteral("Add to ") + folderName(*folder) + QStringLiteral(" in Orlo");
}

QString DocumentsPageModel::uploadTooltip() const
{
    const std::optional<QString> folder = orloUploadFolder();
    return folder ? QStringLiteral("Upload file to ") + folderName(*folder) : QStringLiteral("Upload file");
}

void DocumentsPageModel::uploadToOrlo(const QList<AttachmentIntakeFile>& files)
{
    if (!uploads_ || files.isEmpty())
        return;
    const std::optional<QString> folder = orloUploadFolder();
    // The queue does the rest; the page's upload rows show the jobs.
    uploads_->addToOrlo(files, folder ? folderName(*folder) : QStringLiteral("Orlo"), folder);
}

void DocumentsPageModel::onUploadSettled(const UploadJob& job)
{
    if (job.scope != kDocumentsPageOrlo)
        return;
    if (job.notice) {
        emit notice({ job.noticeWarning ? DocumentsNotice::Kind::warning : DocumentsNotice::Kind::info,
                      job.noticeTitle.value_or(QStringLiteral("Added")), *job.notice });
    }
    // A batch refreshes the list once, when its last job settles.
    if (isLibraryShown() && uploads_ && !uploads_->pendingIn(kDocumentsPageOrlo))
        refreshList();
}

// ---- sources --------------------------------------------------------------------------------------

void DocumentsPageModel::pickSource(const DocumentSource& source)
{
    if (source.id == source_.id)
        return;
    source_ = source;
    sourceKind_.reset();
    sourceSearch_.setValue(QString());
    notifyListeners();
    savePref(QString::fromLatin1(kSourceKey), source.id);
}

void DocumentsPageModel::setSourceSort(const QString& key)
{
    if (key == sourceSort_)
        return;
    sourceSort_ = key;
    notifyListeners();
    savePref(QString::fromLatin1(kSourceSortKey), key);
}

void DocumentsPageModel::setSourceGroupBy(const QString& key)
{
    if (key == sourceGroupBy_)
        return;
    sourceGroupBy_ = key;
    notifyListeners();
    savePref(QString::fromLatin1(kSourceGroupByKey), key);
}

void DocumentsPageModel::setSourceKind(const std::optional<QString>& kind)
{
    if (kind == sourceKind_)
        return;
    sourceKind_ = kind;
    notifyListeners();
}

QList<DocumentSource> DocumentsPageModel::menuSources() const
{
    return sources_ ? *sources_ : QList<DocumentSource> { librarySource() };
}

std::optional<QString> DocumentsPageModel::sourceSubtitle(const DocumentSource& source)
{
    if (source.isOrlo())
        return QStringLiteral("Everything Orlo keeps for you");
    QStringList parts;
    if (const std::optional<QString> account = source.account())
        parts.append(*account);
    if (!source.usable && source.reason)
        parts.append(*source.reason);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}
