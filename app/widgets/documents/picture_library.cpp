#include "widgets/documents/picture_library.h"

#include "models/attachment.h"
#include "models/document_library.h"
#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/uploads/file_upload_service.h"
#include "theme/shimmer_loader.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "widgets/composer/composer_input_bar.h"
#include "view_models/documents/image_library_picker_model.h"
#include "widgets/documents/picture_tile.h"

#include <QGridLayout>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

PictureLibraryHooks& PictureLibraryHooks::instance()
{
    static PictureLibraryHooks hooks;
    return hooks;
}

namespace {

constexpr int kPictureLibraryWideColumns = 4;
constexpr int kPictureLibraryNarrowColumns = 3;
constexpr int kPictureLibraryWideFrom = 480;
constexpr qreal kPictureLibraryHeightShare = 0.62;
constexpr int kPictureLibraryMinHeight = 280;
constexpr int kPictureLibraryMaxHeight = 560;
constexpr int kPictureLibraryLoadingCells = 5;
constexpr int kPictureLibraryMoreCells = 3;
constexpr qreal kPictureLibraryShimmerRadius = 6;
constexpr char16_t kPictureLibraryUploadGlyph = 0xE19E; // upload

bool pictureLibraryShown(const QPointer<QWidget>& context)
{
    return context && context->isVisible();
}

// A grid of square cells, `columns` wide, 8 apart both ways.
QGridLayout* pictureLibraryGrid(QWidget* host)
{
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(OrloSpacing::kSm);
    return grid;
}

// A square shimmering cell that fills its column.
class PictureLibraryShimmerCell : public ShimmerLoader {
public:
    PictureLibraryShimmerCell()
        : ShimmerLoader({ .radius = kPictureLibraryShimmerRadius })
    {
        setObjectName(QStringLiteral("imageLibraryShimmer"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
};

// The picker's body: the best picks, then the library's pictures of the current search. Picks are kept in
// `picks`; a tile closes the sheet with its position there (-1: the upload choice).
class PictureLibrarySheetBody : public QWidget {
public:
    PictureLibrarySheetBody(ImageLibraryPickerOptions options, std::shared_ptr<QList<ImageLibraryPick>> picks)
        : options_(std::move(options))
        , picks_(std::move(picks))
        , model_(new ImageLibraryPickerModel(options_.origin, nullptr, this))
    {
        setObjectName(QStringLiteral("imageLibraryPicker"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        scroller_ = new QScrollArea;
        scroller_->setObjectName(QStringLiteral("imageLibraryScroller"));
        scroller_->setWidgetResizable(true);
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(scroller_);
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kMd);
        if (!options_.best.isEmpty()) {
            layout->addWidget(new ElegantSectionLabel(QStringLiteral("Best for this poster"), true));
            auto* best = new QWidget;
            best->setObjectName(QStringLiteral("imageLibraryBest"));
            bestGrid_ = pictureLibraryGrid(best);
            for (const LibraryPictureRef& ref : options_.best) {
                const ImageLibraryPick pick { .id = ref.id, .thumbnailUrl = ref.thumbnailUrl, .line = ref.line };
                const QString label = ref.line.value_or(QString()).isEmpty() ? QStringLiteral("A picture of yours") : *ref.line;
                bestTiles_.append(makeTile(pick, label));
            }
            layout->addWidget(best);
        }
        layout->addWidget(new ElegantSectionLabel(options_.allLabel, true));
        auto* all = new QWidget;
        all->setObjectName(QStringLiteral("imageLibraryAll"));
        allLayout_ = new QVBoxLayout(all);
        allLayout_->setContentsMargins(0, 0, 0, 0);
        allLayout_->setSpacing(OrloSpacing::kSm);
        layout->addWidget(all);
        layout->addStretch(1);
        scroller_->setWidget(content);
        // The sheet's own surface shows through (setWidget turned the content's fill on).
        scroller_->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        if (options_.allowUpload) {
            upload_ = new BlankPictureTile({ .label = QStringLiteral("Upload"),
                                             .onTap = [this] { closeElegantSheet(this, -1); },
                                             .icon = QChar(kPictureLibraryUploadGlyph),
                                             .size = std::nullopt });
            upload_->setObjectName(QStringLiteral("imageLibraryUpload"));
        }

        connect(model_, &ChangeNotifier::changed, this, [this] { render(); });
        connect(model_, &ImageLibraryPickerModel::pageLanded, this, [this] { fillIfShort(); });
        connect(scroller_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
        render();
        ErrorHooks::guardDetached(model_->load(QString()));
    }

    ImageLibraryPickerModel& model() { return *model_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int columns = columnsFor(width());
        if (columns != columns_)
            render();
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        const QWidget* window = this->window();
        const int height = std::clamp(int(window->height() * kPictureLibraryHeightShare), kPictureLibraryMinHeight, kPictureLibraryMaxHeight);
        scroller_->setFixedHeight(height);
    }

private:
    static int columnsFor(int width) { return width >= kPictureLibraryWideFrom ? kPictureLibraryWideColumns : kPictureLibraryNarrowColumns; }

    PictureTile* makeTile(const ImageLibraryPick& pick, const QString& label)
    {
        const int index = int(picks_->size());
        picks_->append(pick);
        auto* tile = new PictureTile({ .label = label,
                                       .onTap = [this, index] { closeElegantSheet(this, index); },
                                       .thumbnailUrl = pick.thumbnailUrl,
                                       .documentId = pick.id,
                                       .selected = pick.id && options_.selectedId && *pick.id == *options_.selectedId,
                                       .size = std::nullopt });
        tile->setObjectName(QStringLiteral("imageLibraryTile_") + pick.id.value_or(QString()));
        return tile;
    }

    PictureTile* tileFor(const FoundFile& file)
    {
        if (PictureTile* known = tiles_.value(file.id))
            return known;
        const int index = int(picks_->size());
        picks_->append(ImageLibraryPick { .id = file.id, .url = file.url, .thumbnailUrl = file.thumbnailUrl,
                                          .name = file.fileName, .line = file.line });
        // The tile shows the thumbnail, else the file itself.
        auto* tile = new PictureTile({ .label = file.line.value_or(file.fileName),
                                       .onTap = [this, index] { closeElegantSheet(this, index); },
                                       .thumbnailUrl = file.thumbnailUrl ? file.thumbnailUrl : file.url,
                                       .documentId = file.id,
                                       .selected = options_.selectedId && file.id == *options_.selectedId,
                                       .badge = options_.showFormatBadge ? libraryFormatLabel(file.fileName) : std::nullopt,
                                       .size = std::nullopt });
        tile->setObjectName(QStringLiteral("imageLibraryTile_") + file.id);
        tiles_.insert(file.id, tile);
        return tile;
    }

    QWidget* note(const QString& text, const QString& objectName, std::function<void()> action)
    {
        auto* box = new QWidget;
        box->setObjectName(objectName);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, OrloSpacing::kSm, 0, 0);
        layout->setSpacing(OrloSpacing::kXs);
        auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodySmall(); },
                                      [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        label->setWordWrap(true);
        layout->addWidget(label);
        if (action) {
            auto* retry = new TextActionButton({ .onPressed = std::move(action),
                                                 .padding = QMargins(0, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs) });
            retry->setObjectName(objectName + QStringLiteral("Retry"));
            retry->setChild(new ThemedLabel(QStringLiteral("Try again"), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                            [](const QWidget* context) { return AppTheme::actionTextClr(context); }));
            retry->setAccessibleName(QStringLiteral("Try again"));
            layout->addWidget(retry, 0, Qt::AlignLeft);
        }
        return box;
    }

    // Lays out one grid of `cells` (tiles kept for later renders are taken back out of it first).
    QWidget* grid(const QList<QWidget*>& cells)
    {
        auto* host = new QWidget;
        host->setObjectName(QStringLiteral("imageLibraryGrid"));
        QGridLayout* layout = pictureLibraryGrid(host);
        for (int column = 0; column < columns_; ++column)
            layout->setColumnStretch(column, 1);
        for (int i = 0; i < cells.size(); ++i)
            layout->addWidget(cells[i], i / columns_, i % columns_);
        // Short rows keep the cells of a full one.
        for (int i = int(cells.size()); i < columns_; ++i)
            layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, i);
        return host;
    }

    void clearAll()
    {
        // Kept widgets (the upload tile and the file tiles) leave the old grids before those go.
        if (upload_)
            upload_->setParent(nullptr);
        for (PictureTile* tile : std::as_const(tiles_))
            tile->setParent(nullptr);
        while (QLayoutItem* item = allLayout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }

    void render()
    {
        columns_ = columnsFor(width() > 0 ? width() : kPictureLibraryWideFrom);
        if (bestGrid_) {
            // The tiles stay; only the layout's items go.
            while (QLayoutItem* item = bestGrid_->takeAt(0))
                delete item;
            for (int i = 0; i < bestTiles_.size(); ++i)
                bestGrid_->addWidget(bestTiles_[i], i / columns_, i % columns_);
            // A short row keeps the width of a full one.
            for (int i = int(bestTiles_.size()); i < columns_; ++i)
                bestGrid_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, i);
            for (int column = 0; column < columns_; ++column)
                bestGrid_->setColumnStretch(column, 1);
        }
        clearAll();
        QList<QWidget*> cells;
        if (upload_)
            cells.append(upload_);
        const ImageLibraryPickerModel& model = *model_;
        if (model.loading()) {
            for (int i = 0; i < kPictureLibraryLoadingCells; ++i)
                cells.append(new PictureLibraryShimmerCell);
            allLayout_->addWidget(grid(cells));
        } else if (model.failed()) {
            allLayout_->addWidget(note(QStringLiteral("Couldn't load your pictures."), QStringLiteral("imageLibraryFailed"),
                                       [this] { ErrorHooks::guardDetached(model_->load(model_->searchText())); }));
        } else if (model.files().isEmpty()) {
            if (upload_) {
                allLayout_->addWidget(grid(cells));
                allLayout_->addSpacing(OrloSpacing::kSm);
            }
            QString text;
            if (!model.query().isEmpty())
                text = QStringLiteral("Nothing matches \"") + model.query() + QStringLiteral("\".");
            else if (options_.allowUpload)
                text = QStringLiteral("No pictures yet. Upload one to start.");
            else
                text = QStringLiteral("No images in your library yet.");
            allLayout_->addWidget(note(text, QStringLiteral("imageLibraryEmpty"), {}));
        } else {
            QSet<QString> shown;
            for (const FoundFile& file : model.files()) {
                cells.append(tileFor(file));
                shown.insert(file.id);
            }
            if (model.loadingMore())
                for (int i = 0; i < kPictureLibraryMoreCells; ++i)
                    cells.append(new PictureLibraryShimmerCell);
            allLayout_->addWidget(grid(cells));
            if (model.moreFailed())
                allLayout_->addWidget(note(QStringLiteral("Couldn't load more of your pictures."), QStringLiteral("imageLibraryMoreFailed"),
                                           [this] { ErrorHooks::guardDetached(model_->retryMore()); }));
            // Tiles of an earlier search go.
            for (auto it = tiles_.begin(); it != tiles_.end();) {
                if (shown.contains(it.key())) {
                    ++it;
                } else {
                    delete it.value();
                    it = tiles_.erase(it);
                }
            }
        }
        if (model.loading() || model.failed() || model.files().isEmpty()) {
            qDeleteAll(tiles_);
            tiles_.clear();
        }
    }

    void fillIfShort()
    {
        const QPointer<PictureLibrarySheetBody> self(this);
        FrameScheduler::afterFrame(this, [self] {
            if (!self)
                return;
            const QScrollBar* bar = self->scroller_->verticalScrollBar();
            if (bar->maximum() <= 0 || bar->maximum() - bar->value() < ImageLibraryPickerModel::kFillMargin)
                ErrorHooks::guardDetached(self->model_->loadMore());
        });
    }

    void onScroll()
    {
        const QScrollBar* bar = scroller_->verticalScrollBar();
        if (bar->maximum() - bar->value() < ImageLibraryPickerModel::kFillMargin) {
            if (!model_->moreFailed())
                ErrorHooks::guardDetached(model_->loadMore());
        } else {
            model_->clearMoreFailed();
        }
    }

    ImageLibraryPickerOptions options_;
    std::shared_ptr<QList<ImageLibraryPick>> picks_;
    ImageLibraryPickerModel* model_;
    QScrollArea* scroller_ = nullptr;
    QGridLayout* bestGrid_ = nullptr;
    QList<PictureTile*> bestTiles_;
    QVBoxLayout* allLayout_ = nullptr;
    BlankPictureTile* upload_ = nullptr;
    QHash<QString, PictureTile*> tiles_;
    int columns_ = kPictureLibraryWideColumns;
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
    ElegantSheetOptions sheet;
    sheet.searchHint = QString::fromUtf8("Search your pictures, e.g. shop front, evening");
    sheet.onSearch = [guard](const QString& query) {
        if (guard)
            guard->model().setSearchText(query);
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
