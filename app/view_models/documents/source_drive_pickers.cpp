#include "view_models/documents/source_drive_pickers.h"

#include "services/documents/document_service.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QPointer>

SourceDrivePickerBase::SourceDrivePickerBase(DocumentSource source, QList<SourceCrumb> trail, QObject* parent)
    : ChangeNotifier(parent)
    , source_(std::move(source))
    , trail_(std::move(trail))
{
    if (trail_.isEmpty())
        trail_ = { SourceCrumb { QStringLiteral("root"), source_.place() } };
}

QCoro::Task<> SourceDrivePickerBase::load(QString folderId)
{
    const int generation = ++loadGeneration_;
    beforeLoad();
    loading_ = true;
    loadingMore_ = false;
    nextCursor_.reset();
    error_.reset();
    notifyListeners();
    const QPointer<SourceDrivePickerBase> self(this);
    const QString sourceId = source_.id;
    DocumentService service;
    ApiResult<SourceFolderPage> page = co_await service.getSourceChildren(sourceId, folderId);
    if (!self || generation != self->loadGeneration_)
        co_return;
    if (!page) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[SourcePicker] Loading folder ") + folderId + QStringLiteral(" failed: ")
                + page.error().describe();
        self->error_ = page.error().serverMessage.value_or(QStringLiteral("I couldn't open this folder."));
        self->loading_ = false;
        self->notifyListeners();
        co_return;
    }
    QList<SourceEntry> kept;
    for (const SourceEntry& entry : page.value().entries)
        if (self->keep(entry))
            kept.append(entry);
    self->entries_ = kept;
    self->nextCursor_ = self->cursorOf(page.value());
    if (!page.value().breadcrumb.isEmpty())
        self->trail_ = page.value().breadcrumb;
    self->loading_ = false;
    self->notifyListeners();
}

QCoro::Task<> SourceDrivePickerBase::loadMore()
{
    if (!nextCursor_ || loading_ || loadingMore_)
        co_return;
    const int generation = loadGeneration_;
    const QString cursor = *nextCursor_;
    const QString folderId = trail_.last().id;
    loadingMore_ = true;
    notifyListeners();
    const QPointer<SourceDrivePickerBase> self(this);
    DocumentService service;
    ApiResult<SourceFolderPage> page = co_await service.getSourceChildren(source_.id, folderId, cursor);
    if (!self || generation != self->loadGeneration_)
        co_return;
    self->loadingMore_ = false;
    if (!page) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[SourcePicker] Reading more of ") + folderId + QStringLiteral(" failed: ")
                + page.error().describe();
        self->notifyListeners();
        co_return;
    }
    for (const SourceEntry& entry : page.value().entries)
        if (self->keep(entry))
            self->entries_.append(entry);
    self->nextCursor_ = self->cursorOf(page.value());
    self->notifyListeners();
}

SourceFilePickerModel::SourceFilePickerModel(DocumentSource source, QList<SourceCrumb> trail, QSet<QString> kinds, QObject* parent)
    : SourceDrivePickerBase(std::move(source), std::move(trail), parent)
    , kinds_(std::move(kinds))
{
    ErrorHooks::guardDetached(load(trail_.last().id));
}

void SourceFilePickerModel::choose(const std::optional<SourceEntry>& entry)
{
    if (entry && entry->isFolder)
        return;
    chosen_ = entry;
    notifyListeners();
}

void SourceFilePickerModel::beforeLoad()
{
    chosen_.reset();
}

bool SourceFilePickerModel::keep(const SourceEntry& entry) const
{
    return entry.isFolder || kinds_.contains(entry.kind);
}

SourceFolderPickerModel::SourceFolderPickerModel(DocumentSource source, QList<SourceCrumb> trail, QSet<QString> moving,
                                                 QSet<QString> currentFolders, QObject* parent)
    : SourceDrivePickerBase(std::move(source), std::move(trail), parent)
    , moving_(std::move(moving))
    , currentFolders_(std::move(currentFolders))
{
    ErrorHooks::guardDetached(load(trail_.last().id));
}

bool SourceFolderPickerModel::keep(const SourceEntry& entry) const
{
    return entry.isFolder && !moving_.contains(entry.id);
}

std::optional<QString> SourceFolderPickerModel::cursorOf(const SourceFolderPage& page) const
{
    if (source_.kind != QLatin1String("google-drive"))
        return page.nextCursor;
    for (const SourceEntry& entry : page.entries)
        if (!entry.isFolder)
            return std::nullopt;
    return page.nextCursor;
}

SourceCrumb SourceFolderPickerModel::target() const
{
    return trail_.last();
}

bool SourceFolderPickerModel::alreadyHere() const
{
    return currentFolders_.contains(target().id);
}

QString SourceFolderPickerModel::moveChoice() const
{
    return alreadyHere() ? QStringLiteral("It is already here") : QStringLiteral("Move to ") + target().name;
}
