#include "pages/documents/documents_page.h"

#include "models/document_source.h"
#include "models/team_member.h"
#include "services/uploads/document_upload_queue.h"
#include "shell/app_scaffold.h"
#include "state/drop_claims.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_area.h"
#include "theme/shimmer_list_item.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/router.h"
#include "toolkit/widgets/overlay_host.h"
#include "toolkit/widgets/route_page.h"
#include "view_models/documents/documents_page_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/documents/documents_deck.h"
#include "widgets/documents/pick_files_to_upload.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDocumentsPageMoveGlyph = 18;

// One row of the folder picker: glyph, 12 gap, label; a marked row is bold and ends with a tick.
class DocumentsMoveRow : public PressableWidget {
public:
    DocumentsMoveRow(QChar glyph, const QString& label, bool current, std::function<void()> onTap)
        : glyph_(glyph)
        , current_(current)
        , onTap_(std::move(onTap))
    {
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(OrloSpacing::kMd + kDocumentsPageMoveGlyph + OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
        auto* text = new ThemedLabel(
            label, [current](const QWidget*) { return AppTheme::bodyMedium().withWeight(current ? 600 : 400); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
        if (current) {
            auto* tick = new ThemedLabel(
                QString(QChar(AppIcons::kCheck)), [](const QWidget*) { return TextStyle {}; },
                [](const QWidget* context) { return AppTheme::txtPrimary(context); });
            tick->setFont(AppIcons::glyphFont(kDocumentsPageMoveGlyph));
            row->addWidget(tick);
        }
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kMd);
        AppIcons::paintGlyph(painter, QRectF(OrloSpacing::kMd, (height() - kDocumentsPageMoveGlyph) / 2.0, kDocumentsPageMoveGlyph, kDocumentsPageMoveGlyph),
                             glyph_, kDocumentsPageMoveGlyph, AppTheme::txtSecondary(this));
        PressableWidget::paintEvent(event);
    }

private:
    QChar glyph_;
    bool current_;
    std::function<void()> onTap_;
};

QWidget* documentsPagePlaceholders(int rows)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    for (int i = 0; i < rows; ++i)
        column->addWidget(new ShimmerListItem(2));
    column->addStretch(1);
    return list;
}

} // namespace

DocumentsPageSlots& DocumentsPageSlots::instance()
{
    static DocumentsPageSlots filled;
    return filled;
}

DocumentsPage::DocumentsPage(bool recentOnly, Clock* clock, DocumentUploadQueue* uploads, bool autoLoad, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentsPage"));
    model_ = new DocumentsPageModel(recentOnly, clock, uploads ? uploads : DocumentUploadQueue::current(), this);
    connect(model_, &ChangeNotifier::changed, this, [this] {
        // Several changes in one turn make one rebuild.
        if (rebuildQueued_)
            return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            rebuild();
        });
    });
    connect(model_, &DocumentsPageModel::notice, this, &DocumentsPage::showNotice);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, OrloSpacing::kXxl);
    column->setSpacing(OrloSpacing::kLg);
    deck_ = new ElegantCommandDeck(ElegantCommandDeckParams {});
    column->addWidget(deck_);
    caption_ = new ThemedLabel(
        QStringLiteral("Files on Orlo, and the folders Orlo reads in your drives"), [](const QWidget*) { return AppTheme::bodySmall().withWeight(300); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    column->addWidget(new WidthBand(caption_));
    // The body takes drops over its whole width; its rows stand in the centred content band.
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("DocumentsDropArea"));
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto* bodyContent = new QWidget;
    bodyLayout_ = new QVBoxLayout(bodyContent);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(new WidthBand(bodyContent));
    column->addWidget(body_, 1);

    AppScaffoldParams params;
    params.title = QStringLiteral("Documents");
    params.heading = QStringLiteral("Your Documents");
    PageIntroCardParams intro;
    intro.id = QStringLiteral("documents");
    intro.kicker = QStringLiteral("What are your");
    intro.title = QStringLiteral("Documents");
    intro.description = QStringLiteral("Files you've uploaded or I've drafted for you, read and filed. Find one by name, or describe what is in it.");
    intro.shortDescription = QStringLiteral("Files you've uploaded or I've drafted, read and filed. Find one by name or describe it.");
    intro.example = QStringLiteral("the party manifesto draft, last quarter's P&L spreadsheet, the Diwali poster with the lamps.");
    params.introCard = new PageIntroCard(intro);
    params.body = content;
    params.fullWidthBody = true;
    scaffold_ = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    // The page takes file drops over its body while it is on top.
    QPointer<DocumentsPage> self(this);
    dropClaim_ = std::make_shared<DropClaim>(DropClaim {
        .label = [self] { return self ? self->dropLabel() : QString(); },
        .area = [self] { return self ? self->dropArea() : std::nullopt; },
        .accepts = [self](const QPoint& at) { return self && self->dropAccepts(at); },
        .onDrop = [self](QStringList paths) -> QCoro::Task<void> {
            if (self)
                co_await self->onDrop(std::move(paths));
        },
    });
    DropClaims::instance().add(dropClaim_);

    rebuild();
    if (autoLoad)
        model_->start();
}

DocumentsPage::~DocumentsPage()
{
    DropClaims::instance().remove(dropClaim_);
}

// ---- building -------------------------------------------------------------------------------------

DocumentsDeckHooks DocumentsPage::deckHooks()
{
    QPointer<DocumentsPage> self(this);
    DocumentsDeckHooks hooks;
    hooks.expanded = ResponsiveUtils::isExpanded(this);
    hooks.pickForOrlo = [self] {
        if (self)
            QCoro::connect(self->pickForOrlo(), self.data(), [] {});
    };
    hooks.showWhoCanSee = [self] {
        if (self)
            QCoro::connect(self->showWhoCanSee(), self.data(), [] {});
    };
    hooks.showSourceMenu = [self](QWidget* pill) {
        if (self)
            self->showSourceMenu(pill);
    };
    hooks.bulkMove = [self] {
        if (self)
            QCoro::connect(self->bulkMove(), self.data(), [] {});
    };
    hooks.bulkDelete = [self] {
        if (self)
            QCoro::connect(self->bulkDelete(), self.data(), [] {});
    };
    hooks.refreshBrowser = [self] {
        if (self && self->browser_)
            self->browser_->refresh();
    };
    hooks.openNewMenu = [self](QWidget* anchor) {
        if (self && self->browser_)
            self->browser_->openNewMenu(anchor);
    };
    return hooks;
}

void DocumentsPage::rebuild()
{
    const bool library = model_->isLibraryShown();
    const int browserSelected = browser_ ? browser_->selectedCount() : 0;
    if (library && model_->libraryDeckShown()) {
        deck_->setParams(documentsLibraryDeckParams(*model_, deckHooks()));
        deck_->show();
    } else if (!library && browserSelected == 0) {
        deck_->setParams(documentsSourceDeckParams(*model_, deckHooks()));
        deck_->show();
    } else {
        deck_->hide();
    }
    caption_->parentWidget()->setVisible(library && model_->counts() && model_->counts()->linked > 0);
    const QMargins insets = WidthBand::pageBlockInsets(this, 0, OrloSpacing::kLg, 0);
    caption_->setContentsMargins(insets.left(), 0, insets.right(), 0);

    const int selected = library ? (model_->selecting() ? model_->selection().length() : 0) : browserSelected;
    AppScaffoldParams params = scaffold_->params();
    params.title = selected > 0 ? QString::number(selected) + QStringLiteral(" selected") : QStringLiteral("Documents");
    params.selectionMode = library ? model_->selecting() : browserSelected > 0;
    QPointer<DocumentsPage> self(this);
    params.onCancelSelection = [self] {
        if (!self)
            return;
        if (self->model_->isLibraryShown())
            self->model_->exitSelection();
        else if (self->browser_)
            self->browser_->clearSelection();
    };
    if (params.title != scaffold_->params().title || params.selectionMode != scaffold_->params().selectionMode)
        scaffold_->setParams(std::move(params));
    rebuildBody();
}

void DocumentsPage::rebuildBody()
{
    QString key;
    QString state;
    if (model_->isLibraryShown()) {
        const bool waiting = !model_->prefsLoaded() || model_->awaitingSource();
        state = waiting || !DocumentsPageSlots::instance().libraryList ? QStringLiteral("placeholders") : QStringLiteral("list");
        key = state + QLatin1Char('|') + model_->listKey();
    } else {
        state = DocumentsPageSlots::instance().sourceBrowser ? QStringLiteral("browser") : QStringLiteral("placeholders");
        key = state + QLatin1Char('|') + model_->source().id;
    }
    if (key == bodyKey_ && bodyContent_)
        return;
    bodyKey_ = key;
    bodyState_ = state;
    if (bodyContent_) {
        bodyContent_->hide();
        bodyContent_->deleteLater();
    }
    browser_ = nullptr;
    QWidget* next = nullptr;
    if (state == QLatin1String("list")) {
        next = DocumentsPageSlots::instance().libraryList(*this);
    } else if (state == QLatin1String("browser")) {
        auto [widget, port] = DocumentsPageSlots::instance().sourceBrowser(*this);
        next = widget;
        browser_ = port;
    }
    if (!next)
        next = documentsPagePlaceholders(model_->isLibraryShown() ? kPlaceholderRows : kPlaceholderRows);
    bodyContent_ = next;
    bodyLayout_->addWidget(next);
}

QWidget* DocumentsPage::buildEmptyState()
{
    const DocumentsEmptyWords words = model_->emptyWords();
    QWidget* action = nullptr;
    if (words.buttonLabel) {
        QPointer<DocumentsPageModel> model = model_;
        action = ElegantRowAction::quiet({ .label = *words.buttonLabel, .onPressed = [model] {
                                              if (model)
                                                  model->clearFilters();
                                          } });
    }
    return new ElegantEmptyState({ .icon = QChar(documents_deck::kFilesGlyph), .title = words.title, .message = words.message, .action = action });
}

void DocumentsPage::showNotice(const DocumentsNotice& notice)
{
    switch (notice.kind) {
    case DocumentsNotice::Kind::success:
        showSuccess(this, notice.title, notice.message);
        break;
    case DocumentsNotice::Kind::error:
        showError(this, notice.title, notice.message);
        break;
    case DocumentsNotice::Kind::warning:
        showWarning(this, notice.title, notice.message);
        break;
    case DocumentsNotice::Kind::info:
        showInfo(this, notice.title, notice.message);
        break;
    }
}

// ---- drops ----------------------------------------------------------------------------------------

bool DocumentsPage::onTop() const
{
    if (!isVisible())
        return false;
    if (Router* router = Router::of(const_cast<DocumentsPage*>(this)); router && !RoutePage::isCurrent(this, router))
        return false;
    OverlayHost* host = OverlayHost::of(const_cast<DocumentsPage*>(this));
    return !host || host->overlayCount() == 0;
}

std::optional<QRect> DocumentsPage::dropArea() const
{
    if (!onTop() || body_->width() <= 0 || body_->height() <= 0)
        return std::nullopt;
    const int w = body_->width();
    const int h = body_->height();
    const int band = ResponsiveUtils::isExpanded(this) ? int(WidthBand::contentWidth(w)) : w;
    const int left = (w - band) / 2;
    const QPoint topLeft = body_->mapTo(window(), QPoint(left, 0));
    return QRect(topLeft, QSize(band, h));
}

bool DocumentsPage::dropAccepts(const QPoint& windowPosition) const
{
    const std::optional<QRect> area = dropArea();
    return area && area->contains(windowPosition);
}

QString DocumentsPage::dropLabel() const
{
    return model_->dropLabel(browser_ ? browser_->dropLabel() : std::nullopt);
}

QCoro::Task<> DocumentsPage::onDrop(QStringList paths)
{
    if (model_->isLibraryShown()) {
        QList<AttachmentIntakeFile> files;
        for (const QString& path : paths)
            files.append(AttachmentIntakeFile::fromPath(path));
        model_->uploadToOrlo(files);
    } else if (browser_) {
        browser_->uploadFiles(paths);
    }
    co_return;
}

QCoro::Task<> DocumentsPage::pickForOrlo()
{
    QPointer<DocumentsPage> self(this);
    const QList<UploadFile> files = co_await pickFilesToUpload(this);
    if (!self || files.isEmpty())
        co_return;
    model_->uploadToOrlo(files);
}

// ---- bulk actions ---------------------------------------------------------------------------------

QCoro::Task<> DocumentsPage::bulkDelete()
{
    const QList<Document> documents = model_->selectedDocuments();
    if (documents.isEmpty())
        co_return;
    QPointer<DocumentsPage> self(this);
    const DocumentsDeleteWords words = DocumentsPageModel::deleteWords(documents);
    ElegantConfirmOptions options;
    options.body = words.body;
    options.cancelLabel = words.cancelLabel;
    options.destructive = true;
    const std::optional<bool> answer = co_await showElegantConfirm(words.confirmLabel, this, words.title, options);
    if (!self || !answer.value_or(false))
        co_return;
    co_await model_->runDelete(documents);
}

QCoro::Task<> DocumentsPage::bulkMove()
{
    const QList<Document> documents = model_->selectedDocuments();
    if (documents.isEmpty())
        co_return;
    QPointer<DocumentsPage> self(this);
    const std::optional<QString> destination = co_await pickFolder(DocumentsPageModel::moveTitle(int(documents.size())));
    if (!self || !destination)
        co_return;
    co_await model_->runMove(documents, *destination);
}

QCoro::Task<std::optional<QString>> DocumentsPage::pickFolder(QString title, QString subtitle, std::optional<QString> current, bool showCurrent)
{
    QPointer<DocumentsPage> self(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("DocumentsFolderPicker"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<QWidget> sheet(body);
    for (const DocumentsFolderEntry& entry : DocumentsPageModel::folderEntries(model_->folders())) {
        const QString shown = entry.path.mid(1).replace(QLatin1Char('/'), QStringLiteral(" / "));
        column->addWidget(new DocumentsMoveRow(QChar(documents_deck::kFolderGlyph), shown, showCurrent && current == entry.path, [sheet, path = entry.path] {
            if (sheet)
                closeElegantSheet(sheet, path);
        }));
    }
    column->addWidget(new DocumentsMoveRow(QChar(documents_deck::kUnfiledGlyph), QStringLiteral("Unfiled"), showCurrent && !current, [sheet] {
        if (sheet)
            closeElegantSheet(sheet, QStringLiteral("/"));
    }));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, AppTheme::bdrHairline(this));
    divider->setPalette(palette);
    column->addWidget(divider);
    column->addWidget(new DocumentsMoveRow(QChar(documents_deck::kNewFolderGlyph), QStringLiteral("New folder…"), false, [self, sheet] {
        if (!self)
            return;
        QCoro::connect(self->promptText(QStringLiteral("Create and move"), QStringLiteral("Folder name, or a path like Brand/Logos"),
                                        QStringLiteral("New folder")),
                       self.data(), [sheet](const std::optional<QString>& typed) {
                           if (!typed || !sheet)
                               return;
                           const std::optional<QString> path = DocumentsPageModel::typedFolderPath(*typed);
                           if (path)
                               closeElegantSheet(sheet, *path);
                           else
                               dismissElegantSheet(sheet);
                       });
    }));
    ElegantSheetOptions options;
    options.subtitle = subtitle;
    options.scrollable = true;
    const std::optional<QVariant> chosen = co_await showElegantSheet(body, this, title, options);
    if (!chosen || !chosen->isValid())
        co_return std::nullopt;
    co_return chosen->toString();
}

QCoro::Task<std::optional<QString>> DocumentsPage::promptText(QString actionLabel, QString hint, QString title, QString initial)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(initial);
    field->setObjectName(QStringLiteral("DocumentsPromptField"));
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    column->addWidget(field);
    QPointer<QLineEdit> guard(field);
    const auto submit = [guard] {
        if (guard)
            closeElegantSheet(guard, guard->text().trimmed());
    };
    QObject::connect(field, &QLineEdit::returnPressed, field, submit);
    auto* actions = new ElegantSheetActions({ .primaryLabel = actionLabel,
                                              .onPrimary = submit,
                                              .secondaryLabel = QStringLiteral("Cancel"),
                                              .onSecondary = [guard] {
                                                  if (guard)
                                                      dismissElegantSheet(guard);
                                              } });
    QTimer::singleShot(0, field, [guard] {
        if (guard)
            guard->setFocus(Qt::OtherFocusReason);
    });
    ElegantSheetOptions options;
    options.footer = actions;
    const std::optional<QVariant> closed = co_await showElegantSheet(body, this, title, options);
    const QString text = closed ? closed->toString().trimmed() : QString();
    if (text.isEmpty() || text == initial.trimmed())
        co_return std::nullopt;
    co_return text;
}

QCoro::Task<> DocumentsPage::showWhoCanSee()
{
    QPointer<DocumentsPage> self(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("DocumentsWhoCanSee"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    const auto row = [column](const QString& letter, const QString& label) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kMd);
        auto* circle = new DocumentsAccessCluster({ TeamMemberAccess { .name = letter } }, label);
        circle->setFocusPolicy(Qt::NoFocus);
        circle->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(circle);
        layout->addWidget(new ThemedLabel(label, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                          [](const QWidget* context) { return AppTheme::txtPrimary(context); }),
                          1);
        column->addWidget(line);
    };
    std::optional<QString> leaderName;
    if (TeamContextViewModel* team = TeamContextViewModel::live(); team && team->currentTeam())
        leaderName = team->currentTeam()->leaderName;
    row(leaderName ? DocumentsAccessCluster::initialOf(*leaderName) : QStringLiteral("Y"),
        leaderName ? *leaderName + QStringLiteral(" (owner)") : QStringLiteral("You (owner)"));
    for (const TeamMemberAccess& member : model_->roster())
        row(DocumentsAccessCluster::initialOf(member.displayName()), member.displayName());
    const auto note = [column](const QString& text, bool small) {
        auto* label = new ThemedLabel(text, [small](const QWidget*) { return small ? AppTheme::bodySmall() : AppTheme::bodyMedium(); },
                                      [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        label->setWordWrap(true);
        column->addWidget(label);
    };
    if (model_->access() == DocumentsPageModel::AccessState::failed)
        note(QStringLiteral("I couldn't check who has access right now."), false);
    else if (model_->access() == DocumentsPageModel::AccessState::loaded && model_->roster().isEmpty())
        note(QStringLiteral("Nobody else has access to your files yet."), false);
    note(QStringLiteral("Access follows your team permissions. Folders do not change it."), true);
    QPointer<QWidget> sheet(body);
    auto* manage = ElegantRowAction::quiet({ .label = QStringLiteral("Manage team permissions"), .onPressed = [sheet, self] {
                                                if (sheet)
                                                    dismissElegantSheet(sheet);
                                                QTimer::singleShot(0, self.data(), [self] {
                                                    if (Router* router = self ? Router::of(self.data()) : nullptr)
                                                        QCoro::connect(router->push(QStringLiteral("/team")), self.data(), [](const QVariant&) {});
                                                });
                                            } });
    column->addWidget(manage, 0, Qt::AlignLeft);
    co_await showElegantSheet(body, this, QStringLiteral("Who can see this"));
}

// ---- sources --------------------------------------------------------------------------------------

void DocumentsPage::showSourceMenu(QWidget* pill)
{
    QList<ElegantPopupItem<QString>> rows;
    const QList<DocumentSource> sources = model_->menuSources();
    for (int i = 0; i < sources.size(); ++i) {
        const DocumentSource& source = sources.at(i);
        ElegantPopupItem<QString> row;
        row.value = source.id;
        row.label = source.place();
        row.subtitle = DocumentsPageModel::sourceSubtitle(source);
        row.icon = DocumentSourcePill::iconFor(source);
        row.enabled = source.usable;
        row.selected = source.id == model_->source().id;
        if (i == 0)
            row.sectionLabel = QStringLiteral("Where to look");
        if (i == 1)
            row.dividerAbove = true;
        rows.append(row);
    }
    ElegantPopupItem<QString> connectRow;
    connectRow.value = QString();
    connectRow.label = QStringLiteral("Connect another drive");
    connectRow.dividerAbove = true;
    rows.append(connectRow);
    QPointer<DocumentsPage> self(this);
    showElegantPopup<QString>(
        pill, this, rows,
        [self, sources](const QString& id) {
            if (!self)
                return;
            if (id.isEmpty()) {
                if (Router* router = Router::of(self.data()))
                    QCoro::connect(router->push(QStringLiteral("/settings/accounts")), self.data(), [](const QVariant&) {});
                return;
            }
            for (const DocumentSource& source : sources) {
                if (source.id == id) {
                    self->model_->pickSource(source);
                    return;
                }
            }
        },
        { .menuWidth = kSourceMenuWidth });
}
