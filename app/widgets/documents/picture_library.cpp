#include "widgets/documents/picture_library.h"

#include "models/attachment.h"
#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/documents/document_service.h"
#include "services/uploads/file_upload_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/composer/composer_input_bar.h"
#include "widgets/documents/picture_tile.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

PictureLibraryHooks& PictureLibraryHooks::instance()
{
    static PictureLibraryHooks hooks;
    return hooks;
}

namespace {

constexpr int kPictureLibraryColumns = 5;
constexpr int kPictureLibraryTile = 80;

bool pictureLibraryShown(const QPointer<QWidget>& context)
{
    return context && context->isVisible();
}

// The picker's body: the best picks, the library's pictures page by page, and the upload tile. Picks are
// kept in `picks`; a tile closes the sheet with its position there (-1: the upload choice).
class PictureLibrarySheetBody : public QWidget {
public:
    PictureLibrarySheetBody(ImageLibraryPickerOptions options, std::shared_ptr<QList<ImageLibraryPick>> picks)
        : options_(std::move(options))
        , picks_(std::move(picks))
    {
        setObjectName(QStringLiteral("imageLibraryPicker"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kMd);
        if (options_.allowUpload) {
            auto* upload = new BlankPictureTile({ .label = QStringLiteral("Upload a picture"),
                                                  .onTap = [this] { closeElegantSheet(this, -1); },
                                                  .icon = AppIcons::forActionIconKey(QStringLiteral("add")),
                                                  .size = kPictureLibraryTile });
            upload->setObjectName(QStringLiteral("imageLibraryUpload"));
            layout->addWidget(upload);
        }
        if (!options_.best.isEmpty()) {
            layout->addWidget(new ElegantSectionLabel(QStringLiteral("Best for this poster"), true));
            auto* best = new QWidget;
            best->setObjectName(QStringLiteral("imageLibraryBest"));
            bestGrid_ = new QGridLayout(best);
            bestGrid_->setContentsMargins(0, 0, 0, 0);
            bestGrid_->setSpacing(OrloSpacing::kSm);
            for (const LibraryPictureRef& ref : options_.best)
                addTile(bestGrid_, ImageLibraryPick { ref.id, ref.thumbnailUrl, QString(), ref.line });
            layout->addWidget(best, 0, Qt::AlignLeft);
        }
        layout->addWidget(new ElegantSectionLabel(options_.allPicturesLabel, true));
        auto* all = new QWidget;
        all->setObjectName(QStringLiteral("imageLibraryAll"));
        allGrid_ = new QGridLayout(all);
        allGrid_->setContentsMargins(0, 0, 0, 0);
        allGrid_->setSpacing(OrloSpacing::kSm);
        layout->addWidget(all, 0, Qt::AlignLeft);
        status_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                                  [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        status_->setObjectName(QStringLiteral("imageLibraryStatus"));
        layout->addWidget(status_);
        more_ = new TextActionButton({ .onPressed = [this] { ErrorHooks::guardDetached(loadPage(false)); } });
        more_->setObjectName(QStringLiteral("imageLibraryMore"));
        more_->setChild(new ThemedLabel(QStringLiteral("Show more"), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                        [](const QWidget* context) { return AppTheme::actionTextClr(context); }));
        more_->setAccessibleName(QStringLiteral("Show more"));
        more_->hide();
        layout->addWidget(more_, 0, Qt::AlignLeft);
        layout->addStretch(1);
    }

    // Starts over with another search.
    void search(const QString& query)
    {
        query_ = query;
        ErrorHooks::guardDetached(loadPage(true));
    }

    QCoro::Task<> loadPage(bool fresh)
    {
        const int generation = fresh ? ++generation_ : generation_;
        if (fresh) {
            cursor_.reset();
            while (QLayoutItem* item = allGrid_->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            shownInAll_ = 0;
        }
        more_->hide();
        status_->setText(QString::fromUtf8("Loading…"));
        const QPointer<PictureLibrarySheetBody> self(this);
        FoundFiles found;
        try {
            DocumentService service;
            ApiResult<FoundFiles> read = co_await service.findFiles(picture_library::kPickerPageSize, options_.origin, cursor_,
                                                                    query_.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(query_));
            found = std::move(read).valueOrRaise();
        } catch (const std::exception& error) {
            qCDebug(lcDocuments).noquote() << QString::fromUtf8("[PictureLibrary] Finding pictures failed: ") + QString::fromUtf8(error.what());
            if (self && generation == self->generation_)
                self->status_->setText(QString::fromUtf8("Couldn't load your pictures."));
            co_return;
        }
        if (!self || generation != self->generation_)
            co_return;
        for (const FoundFile& item : found.items)
            addTile(allGrid_, ImageLibraryPick { item.id, picture_library::pictureAddressOf(item), item.fileName, item.line }, &shownInAll_);
        cursor_ = found.nextCursor;
        more_->setVisible(found.nextCursor.has_value());
        status_->setText(shownInAll_ == 0 ? QString::fromUtf8("No pictures yet.") : QString());
        status_->setVisible(!status_->text().isEmpty());
    }

private:
    void addTile(QGridLayout* grid, const ImageLibraryPick& pick, int* counter = nullptr)
    {
        const int index = int(picks_->size());
        picks_->append(pick);
        const int position = counter ? (*counter)++ : grid->count();
        const QString label = pick.line.value_or(pick.name).isEmpty() ? QStringLiteral("A picture of yours") : pick.line.value_or(pick.name);
        auto* tile = new PictureTile({ .label = label,
                                       .onTap = [this, index] { closeElegantSheet(this, index); },
                                       .thumbnailUrl = pick.thumbnailUrl,
                                       .documentId = pick.id,
                                       .selected = pick.id && options_.selectedId && *pick.id == *options_.selectedId,
                                       .size = kPictureLibraryTile });
        tile->setObjectName(QStringLiteral("imageLibraryTile_") + pick.id.value_or(QString()));
        grid->addWidget(tile, position / kPictureLibraryColumns, position % kPictureLibraryColumns);
    }

    ImageLibraryPickerOptions options_;
    std::shared_ptr<QList<ImageLibraryPick>> picks_;
    QGridLayout* bestGrid_ = nullptr;
    QGridLayout* allGrid_ = nullptr;
    ThemedLabel* status_ = nullptr;
    TextActionButton* more_ = nullptr;
    std::optional<QString> cursor_;
    QString query_;
    int generation_ = 0;
    int shownInAll_ = 0;
};

} // namespace

namespace picture_library {

std::optional<QString> pictureAddressOf(const FoundFile& item)
{
    for (const std::optional<QString>& address : { item.thumbnailUrl, item.url }) {
        if (address && !address->trimmed().isEmpty())
            return address->trimmed();
    }
    return std::nullopt;
}

std::optional<QString> pictureAddressOf(const QJsonObject& item)
{
    static const char* const keys[] = { "thumbnailUrl", "url", "fetchUrl" };
    for (const char* key : keys) {
        const QString address = item.value(QLatin1String(key)).toString().trimmed();
        if (!address.isEmpty())
            return address;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> pickPictureFromDevice(QWidget* context)
{
    try {
        const QStringList files = co_await ComposerInputBar::pickers().pickFiles(
            context, QString::fromUtf8("Pictures (*.png *.jpg *.jpeg *.gif *.webp *.heic)"), 1);
        if (files.isEmpty() || files.first().isEmpty())
            co_return std::nullopt;
        co_return files.first();
    } catch (const std::exception& error) {
        qCWarning(lcUploads).noquote() << QString::fromUtf8("[PictureLibrary] Picking a picture failed: ") + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<UploadedPicture>> uploadPicture(QWidget* context, QString path)
{
    if (const auto& upload = PictureLibraryHooks::instance().upload) {
        std::optional<UploadedPicture> uploaded = co_await upload(context, std::move(path));
        co_return uploaded;
    }
    const QPointer<QWidget> guard(context);
    const AttachmentIntakeFile file = AttachmentIntakeFile::fromPath(path);
    // The staging is ours and released on every path, also when the intake throws.
    auto staging = std::make_unique<AttachmentStagingController>();
    AttachmentIntake::Callbacks callbacks;
    callbacks.onError = [guard](const QString& message) {
        if (pictureLibraryShown(guard))
            showError(guard, message);
    };
    callbacks.onWarning = [guard](const QString& title, const std::optional<QString>& message) {
        if (pictureLibraryShown(guard))
            showWarning(guard, title, message);
    };
    QList<AttachmentIntakeFile> files;
    files.append(file);
    const QString tag = QString::fromUtf8("PictureLibrary");
    co_await AttachmentIntake::addFiles(std::move(files), tag, staging.get(), FileUploadService::uploader(), callbacks);
    const QList<Attachment> staged = staging->attachments();
    if (staged.isEmpty())
        co_return std::nullopt;
    const Attachment& done = staged.first();
    if (done.uploadStatus == UploadStatus::duplicate && done.duplicateOf && !done.duplicateOf->id.isEmpty())
        co_return UploadedPicture { done.duplicateOf->id, true };
    if (done.uploadStatus == UploadStatus::success && !done.id.isEmpty() && !done.id.startsWith(file.name + QLatin1Char('-')))
        co_return UploadedPicture { done.id, false };
    if (done.uploadStatus == UploadStatus::error && done.errorMessage && pictureLibraryShown(guard))
        showError(guard, QString::fromUtf8("Failed to upload ") + file.name, *done.errorMessage);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ImageLibraryPick>> showImageLibraryPicker(QWidget* context, ImageLibraryPickerOptions options)
{
    if (const auto& picker = PictureLibraryHooks::instance().picker) {
        std::optional<ImageLibraryPick> pick = co_await picker(context, std::move(options));
        co_return pick;
    }
    const QString title = options.title;
    // The picks outlive the sheet, whose body goes with it.
    auto picks = std::make_shared<QList<ImageLibraryPick>>();
    auto* body = new PictureLibrarySheetBody(std::move(options), picks);
    const QPointer<PictureLibrarySheetBody> guard(body);
    ErrorHooks::guardDetached(body->loadPage(true));
    ElegantSheetOptions sheet;
    sheet.scrollable = true;
    sheet.searchHint = QString::fromUtf8("Search your pictures, e.g. shop front, evening");
    sheet.onSearch = [guard](const QString& query) {
        if (guard)
            guard->search(query);
    };
    const std::optional<QVariant> result = co_await showElegantSheet(body, context, title, sheet);
    if (!result)
        co_return std::nullopt;
    const int index = result->toInt();
    if (index < 0)
        co_return ImageLibraryPick {};
    if (index >= picks->size())
        co_return std::nullopt;
    co_return picks->at(index);
}

} // namespace picture_library
