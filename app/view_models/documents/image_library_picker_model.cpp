#include "view_models/documents/image_library_picker_model.h"

#include "services/documents/document_service.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QHash>
#include <QPointer>

namespace {

void pickerModelLog(const QString& what, const QString& error)
{
    qCDebug(lcDocuments).noquote() << QStringLiteral("[ImageLibraryPicker] ") + what + QStringLiteral(" failed: ") + error;
}

// One page of the library's pictures matching `query` (all of them when it is empty), from `cursor` on; none
// when the request failed, which is logged as `what`.
QCoro::Task<std::optional<FoundFiles>> pickerModelFindPage(std::optional<QString> origin, std::optional<QString> cursor,
                                                           QString query, QString what)
{
    std::optional<QString> words;
    if (!query.isEmpty())
        words = query;
    DocumentService service;
    ApiResult<FoundFiles> read = co_await service.findFiles(ImageLibraryPickerModel::kPageSize, origin, cursor, words);
    if (!read.ok()) {
        pickerModelLog(what, read.error().describe());
        co_return std::nullopt;
    }
    std::optional<FoundFiles> page = read.valueOr(FoundFiles {});
    co_return page;
}

} // namespace

std::optional<QString> libraryFormatLabel(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == fileName.size() - 1)
        return std::nullopt;
    static const QHash<QString, QString> labels = {
        { QStringLiteral("svg"), QStringLiteral("SVG") },   { QStringLiteral("png"), QStringLiteral("PNG") },
        { QStringLiteral("jpeg"), QStringLiteral("JPG") },  { QStringLiteral("jpg"), QStringLiteral("JPG") },
        { QStringLiteral("webp"), QStringLiteral("WEBP") }, { QStringLiteral("gif"), QStringLiteral("GIF") },
        { QStringLiteral("bmp"), QStringLiteral("BMP") },
    };
    const auto found = labels.constFind(fileName.mid(dot + 1).toLower());
    if (found == labels.constEnd())
        return std::nullopt;
    return *found;
}

ImageLibraryPickerModel::ImageLibraryPickerModel(std::optional<QString> origin, Clock* clock, QObject* parent)
    : ChangeNotifier(parent)
    , origin_(std::move(origin))
    , clock_(clock ? clock : &Clock::system())
{
}

QString ImageLibraryPickerModel::effectiveQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.size() < 2 ? QString() : trimmed;
}

void ImageLibraryPickerModel::setSearchText(const QString& text)
{
    searchText_ = text;
    const QPointer<ImageLibraryPickerModel> self(this);
    searchTimer_ = clock_->singleShot(kSearchDelayMs, this, [self] {
        if (self)
            ErrorHooks::guardDetached(self->load(self->searchText_));
    });
}

QCoro::Task<> ImageLibraryPickerModel::load(QString text)
{
    const QString query = effectiveQuery(text);
    if (!loading_ && !failed_ && query == query_)
        co_return;
    loading_ = true;
    failed_ = false;
    notifyListeners();
    const QPointer<ImageLibraryPickerModel> self(this);
    const std::optional<FoundFiles> found = co_await pickerModelFindPage(origin_, std::nullopt, query, QStringLiteral("Finding pictures"));
    const bool ok = found.has_value();
    const FoundFiles page = found.value_or(FoundFiles {});
    if (!self || effectiveQuery(self->searchText_) != query)
        co_return;
    if (!ok) {
        self->loading_ = false;
        self->failed_ = true;
        self->notifyListeners();
        co_return;
    }
    self->seen_.clear();
    self->files_.clear();
    for (const FoundFile& file : page.items) {
        self->seen_.insert(file.id);
        if (!file.linked)
            self->files_.append(file);
    }
    self->query_ = query;
    self->nextCursor_ = page.nextCursor;
    self->loadingMore_ = false;
    self->moreFailed_ = false;
    self->loading_ = false;
    self->notifyListeners();
    if (self->nextCursor_)
        emit self->pageLanded();
}

QCoro::Task<> ImageLibraryPickerModel::loadMore()
{
    if (!nextCursor_ || loading_ || loadingMore_ || failed_)
        co_return;
    const QString cursor = *nextCursor_;
    const QString query = query_;
    loadingMore_ = true;
    notifyListeners();
    const QPointer<ImageLibraryPickerModel> self(this);
    const std::optional<FoundFiles> found = co_await pickerModelFindPage(origin_, cursor, query, QStringLiteral("Finding more pictures"));
    const bool ok = found.has_value();
    const FoundFiles page = found.value_or(FoundFiles {});
    if (!self || self->loading_ || self->query_ != query || self->nextCursor_ != std::optional<QString>(cursor))
        co_return;
    if (!ok) {
        self->loadingMore_ = false;
        self->moreFailed_ = true;
        self->notifyListeners();
        co_return;
    }
    int fresh = 0;
    for (const FoundFile& file : page.items) {
        if (self->seen_.contains(file.id))
            continue;
        self->seen_.insert(file.id);
        ++fresh;
        if (!file.linked)
            self->files_.append(file);
    }
    self->nextCursor_.reset();
    if (fresh > 0 && page.nextCursor != std::optional<QString>(cursor))
        self->nextCursor_ = page.nextCursor;
    self->loadingMore_ = false;
    self->notifyListeners();
    if (self->nextCursor_)
        emit self->pageLanded();
}

QCoro::Task<> ImageLibraryPickerModel::retryMore()
{
    moreFailed_ = false;
    co_await loadMore();
}
