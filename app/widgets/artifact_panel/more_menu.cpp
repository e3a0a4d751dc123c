#include "widgets/artifact_panel/more_menu.h"

#include "models/attachment.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/uploads/file_upload_service.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/change_notifier.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <stdexcept>

namespace {

constexpr char16_t kMoreGlyph = 0xE0B6;  // ellipsis
constexpr char16_t kMorePlusGlyph = 0xE13D;  // plus
constexpr char16_t kMoreTrashGlyph = 0xE18D; // trash-2

} // namespace

MoreMenuEntry moreMenuEntryFor(PanelAction action, bool hasBackendArtifactId, const std::optional<QString>& activeSheet)
{
    switch (action) {
    case PanelAction::addToConversation:
        return {hasBackendArtifactId ? QStringLiteral("Add to conversation") : QStringLiteral("Save and add to conversation"),
                PanelGlyphs::kChat, false};
    case PanelAction::saveAsNew:
        return {QStringLiteral("Save as new document"), kMorePlusGlyph, false};
    case PanelAction::exportSheetAsCsv:
        return {activeSheet ? QStringLiteral("Export \u201C") + *activeSheet + QStringLiteral("\u201D as CSV")
                            : QStringLiteral("Export sheet as CSV"),
                PanelGlyphs::kTable, false};
    case PanelAction::discardChanges:
        return {QStringLiteral("Discard changes"), kMoreTrashGlyph, true};
    default:
        throw std::logic_error(
                (QStringLiteral("PanelAction.") + panelActionName(action) + QStringLiteral(" is a bar button, not a More entry."))
                        .toStdString());
    }
}

QString sheetCsvFileName(const QString& title, const QString& sheet)
{
    static const QRegularExpression extension(QStringLiteral("\\.[^.]+$"));
    QString base = title;
    base.remove(extension);
    return base + QStringLiteral(" - ") + sheet + QStringLiteral(".csv");
}

QString snapshotMimeType(const std::optional<DocumentFormat>& format)
{
    if (!format)
        return QStringLiteral("application/octet-stream");
    switch (*format) {
    case DocumentFormat::markdown:
        return QStringLiteral("text/markdown");
    case DocumentFormat::csv:
        return QStringLiteral("text/csv");
    case DocumentFormat::xlsx:
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    case DocumentFormat::image:
        return QStringLiteral("image/png");
    case DocumentFormat::video:
        return QStringLiteral("video/mp4");
    case DocumentFormat::audio:
        return QStringLiteral("audio/mpeg");
    case DocumentFormat::pdf:
        return QStringLiteral("application/pdf");
    case DocumentFormat::docx:
        return QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    case DocumentFormat::pptx:
        return QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation");
    case DocumentFormat::deck:
    case DocumentFormat::magazine:
        return QStringLiteral("text/html");
    }
    return QStringLiteral("application/octet-stream");
}

SnapshotTempFile::SnapshotTempFile() = default;

SnapshotTempFile::~SnapshotTempFile() { remove(); }

bool SnapshotTempFile::write(const QByteArray& bytes)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("snapshot_XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    path_ = file.fileName();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

void SnapshotTempFile::remove()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
}

QCoro::Task<QString> uploadArtifactSnapshot(std::shared_ptr<Artifact> buffer, std::optional<DocumentFormat> format,
                                            QString title, std::optional<QString> backendArtifactId)
{
    auto editable = std::dynamic_pointer_cast<EditableArtifact>(buffer);
    if (!editable)
        throw ArtifactIOError(QStringLiteral("Read-only artifact has no bytes to snapshot."));
    co_await editable->flush();
    QByteArray bytes;
    if (auto audio = std::dynamic_pointer_cast<EditableAudio>(editable)) {
        QFile source(audio->sourceFilePath());
        if (source.open(QIODevice::ReadOnly))
            bytes = source.readAll();
    } else if (editable->format() == DocumentFormat::xlsx) {
        bytes = editable->originalBytes().value_or(QByteArray());
    } else {
        bytes = editable->serialize();
    }
    SnapshotTempFile file;
    if (!file.write(bytes))
        throw ArtifactIOError(QStringLiteral("Couldn't prepare the snapshot on this computer."));
    Attachment attachment;
    attachment.id = QStringLiteral("pending");
    attachment.fileName = title;
    attachment.fileType = format ? attachmentFileType(*format) : AttachmentFileType::DOCUMENT;
    attachment.mimeType = snapshotMimeType(format);
    attachment.size = bytes.size();
    attachment.localPath = file.path();
    attachment.uploadStatus = UploadStatus::uploading;
    attachment.uploadProgress = 0;
    FileUploadOptions options;
    options.derivedFromFileId = backendArtifactId;
    const Attachment uploaded = co_await FileUploadService::instance().uploadFile(attachment, options);
    file.remove();
    if (uploaded.uploadStatus == UploadStatus::error)
        throw ArtifactIOError(uploaded.errorMessage.value_or(QStringLiteral("Upload failed")));
    if (uploaded.uploadStatus == UploadStatus::duplicate)
        throw ArtifactIOError(QStringLiteral("This already exists \u2014 saving an identical copy isn't supported here yet."));
    co_return uploaded.id;
}

QCoro::Task<bool> confirmArtifactSnapshot(QWidget* context)
{
    ElegantConfirmOptions options;
    options.body = QStringLiteral("A copy of this document will be saved to your library so the agent can reference it. "
                                  "The snapshot won't sync if the original changes.");
    options.cancelLabel = QStringLiteral("Cancel");
    const std::optional<bool> answer
            = co_await showElegantConfirm(QStringLiteral("Save snapshot"), context, QStringLiteral("Save snapshot to your library?"), options);
    co_return answer.value_or(false);
}

MoreMenu::MoreMenu(OpenArtifact artifact, QList<PanelAction> entries, MoreMenuOps ops, qreal iconSize, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , entries_(std::move(entries))
    , ops_(std::move(ops))
    , button_(new PanelIconButton({}, this))
    , busy_(new PanelBusyIndicator(this))
{
    setObjectName(QStringLiteral("ArtifactMoreMenu"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    PanelIconButtonParams params;
    params.tooltip = QStringLiteral("More");
    params.glyph = kMoreGlyph;
    params.iconSize = iconSize;
    params.onTap = [this] { press(); };
    button_->setParams(params);
    if (!ops_.confirmSnapshot)
        ops_.confirmSnapshot = &confirmArtifactSnapshot;
    if (!ops_.uploadSnapshot) {
        const std::weak_ptr<Artifact> buffer = artifact_.artifact;
        const auto format = artifact_.formatHint;
        const QString title = artifact_.title;
        const auto backendId = artifact_.backendArtifactId;
        ops_.uploadSnapshot = [buffer, format, title, backendId] {
            return uploadArtifactSnapshot(buffer.lock(), format, title, backendId);
        };
    }
    connect(&HeaderActionBusy::instance(), &HeaderActionBusy::changed, this, &MoreMenu::refresh);
    if (ops_.notifier)
        connect(ops_.notifier.data(), &ChangeNotifier::changed, this, &MoreMenu::refresh);
    refresh();
}

MoreMenu::~MoreMenu() { popup_.dismiss(); }

bool MoreMenu::isBusyShown() const
{
    return HeaderActionBusy::instance().isBusy(QLatin1String(kBusyKey), artifact_.id) || (ops_.isConverting && ops_.isConverting());
}

void MoreMenu::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

QList<PanelAction> MoreMenu::availableNow() const
{
    QList<PanelAction> shown;
    for (PanelAction action : entries_)
        if (!ops_.showsNow || ops_.showsNow(action))
            shown.append(action);
    return shown;
}

void MoreMenu::press()
{
    if (popupOpen_ && !popup_.isDismissed()) {
        popup_.dismiss();
        popupOpen_ = false;
        return;
    }
    const QList<PanelAction> shown = availableNow();
    if (shown.isEmpty())
        return;
    const std::optional<QString> sheet = ops_.activeSheetName ? ops_.activeSheetName() : std::nullopt;
    QList<ElegantPopupItem<int>> items;
    for (PanelAction action : shown) {
        const MoreMenuEntry entry = moreMenuEntryFor(action, artifact_.backendArtifactId.has_value(), sheet);
        items.append({.value = int(action), .label = entry.label, .icon = QChar(entry.glyph), .destructive = entry.destructive});
    }
    const QPointer<MoreMenu> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    popup_ = showElegantPopup<int>(button_, this, items, [self](const int& value) {
        if (!self)
            return;
        self->popupOpen_ = false;
        self->run(PanelAction(value));
    }, options);
    popupOpen_ = !popup_.isDismissed();
}

QCoro::Task<> MoreMenu::run(PanelAction action)
{
    const QPointer<MoreMenu> self(this);
    switch (action) {
    case PanelAction::addToConversation:
        co_await addToConversation();
        break;
    case PanelAction::saveAsNew: {
        auto saveAsNew = ops_.saveAsNewDocument;
        if (!saveAsNew)
            break;
        try {
            const QString name = co_await saveAsNew();
            if (self)
                showSuccess(self, QStringLiteral("Saved as new document"), name + QStringLiteral(" was added to your library."));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] save as new failed: ") + exceptionText(error);
            if (self)
                showError(self, QStringLiteral("Could not save a copy"), artifactActionErrorText(error));
        }
        break;
    }
    case PanelAction::exportSheetAsCsv: {
        std::optional<QString> sheet;
        if (ops_.activeSheetName)
            sheet = ops_.activeSheetName();
        if (!sheet || !ops_.exportSheetCsv || !ops_.openFromBytes)
            break;
        const QByteArray csv = ops_.exportSheetCsv(*sheet);
        try {
            ops_.openFromBytes(csv, sheetCsvFileName(artifact_.title, *sheet));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] sheet export failed: ") + exceptionText(error);
            showError(this, QStringLiteral("Couldn't download this"), artifactActionErrorText(error));
        }
        break;
    }
    case PanelAction::discardChanges:
        if (ops_.discardChanges) {
            try {
                co_await ops_.discardChanges();
            } catch (...) {
                qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] discard failed: ") + exceptionText(std::current_exception());
            }
        }
        break;
    default:
        moreMenuEntryFor(action, false, std::nullopt); // a bar action: the programming error
        break;
    }
}

QCoro::Task<> MoreMenu::addToConversation()
{
    const QPointer<MoreMenu> self(this);
    std::optional<QString> conversationId;
    if (ops_.activeConversationId)
        conversationId = ops_.activeConversationId();
    if (!conversationId)
        co_return;
    // Everything the rest needs, taken now: the menu may be rebuilt or gone after each wait.
    const MoreMenuOps ops = ops_;
    const OpenArtifact artifact = artifact_;
    const bool snapshot = !artifact.backendArtifactId;
    if (snapshot) {
        const bool yes = co_await ops.confirmSnapshot(this);
        if (!yes || !self)
            co_return;
    }
    if (!HeaderActionBusy::instance().mark(QLatin1String(kBusyKey), artifact.id))
        co_return;
    try {
        QString documentId = artifact.backendArtifactId.value_or(QString());
        if (snapshot) {
            QString uploaded = co_await ops.uploadSnapshot();
            documentId = uploaded;
        }
        if (self) {
            BoundArtifact bound;
            bound.artifactId = documentId;
            if (artifact.artifact)
                bound.kind = artifact.artifact->kind();
            bound.fileName = artifact.title;
            bound.role = BoundArtifactRole::referenced;
            bound.summary = artifact.summary;
            bound.downloadUrl = sourceUrl(artifact.source);
            if (ops.bindToConversation)
                ops.bindToConversation(*conversationId, bound);
            showSuccess(self, QStringLiteral("Added to conversation"), artifact.title + QStringLiteral(" is now in scope."));
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] add to conversation failed: ") + exceptionText(error);
        if (self)
            showError(self, QStringLiteral("Could not add to conversation"), artifactActionErrorText(error));
    }
    HeaderActionBusy::instance().clear(QLatin1String(kBusyKey), artifact.id);
}
