#include "widgets/documents/documents_deck.h"

#include "models/document_source.h"
#include "models/team_member.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "view_models/documents/documents_page_model.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kDocumentsPillHeight = 36;
constexpr int kDocumentsPillGlyph = 16;
constexpr int kDocumentsLoneGlyph = 18;
constexpr qreal kDocumentsCircleBorder = 1.5;
constexpr int kDocumentsCircleText = 9;

using DeckRows = QList<ElegantPopupItem<QVariant>>;

ElegantPopupItem<QVariant> documentsDeckRow(const QString& value, const QString& label, bool selected)
{
    ElegantPopupItem<QVariant> row;
    row.value = value;
    row.label = label;
    row.selected = selected;
    return row;
}

TextStyle documentsDeckPillStyle(const QWidget* context, int weight)
{
    return AppTheme::labelLarge().withWeight(weight).withColor(AppTheme::txtPrimary(context));
}

} // namespace

// ---- DocumentSourcePill ---------------------------------------------------------------------------

DocumentSourcePill::DocumentSourcePill(const DocumentSource& source, QWidget* parent)
    : PressableWidget(parent)
    , place_(source.place())
    , account_(source.account().value_or(QString()))
    , glyph_(iconFor(source))
{
    setObjectName(QStringLiteral("DocumentSourcePill"));
    setAccessibleName(QStringLiteral("Source: ") + source.label + QStringLiteral(". Change source"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QChar DocumentSourcePill::iconFor(const DocumentSource& source)
{
    return QChar(source.isOrlo() ? kOrloGlyph : kDriveGlyph);
}

QSize DocumentSourcePill::sizeHint() const
{
    const QFontMetrics bold(documentsDeckPillStyle(this, 600).font());
    const QFontMetrics plain(documentsDeckPillStyle(this, 400).font());
    int width = OrloSpacing::kMd + kDocumentsPillGlyph + OrloSpacing::kSm + bold.horizontalAdvance(place_);
    if (!account_.isEmpty())
        width += plain.horizontalAdvance(QStringLiteral(" · ") + account_);
    width += OrloSpacing::kSm + kDocumentsPillGlyph + OrloSpacing::kMd;
    return { width, kDocumentsPillHeight };
}

void DocumentSourcePill::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    paintPressWash(painter, box.height() / 2);

    qreal x = OrloSpacing::kMd;
    const qreal mid = height() / 2.0;
    AppIcons::paintGlyph(painter, QRectF(x, mid - kDocumentsPillGlyph / 2.0, kDocumentsPillGlyph, kDocumentsPillGlyph), glyph_,
                         kDocumentsPillGlyph, AppTheme::txtSecondary(this));
    x += kDocumentsPillGlyph + OrloSpacing::kSm;
    const qreal textRight = width() - OrloSpacing::kMd - kDocumentsPillGlyph - OrloSpacing::kSm;
    const QFont boldFont = documentsDeckPillStyle(this, 600).font();
    const QFont plainFont = documentsDeckPillStyle(this, 400).font();
    const QFontMetricsF bold(boldFont);
    const QString place = bold.elidedText(place_, Qt::ElideRight, std::max<qreal>(0, textRight - x));
    painter.setFont(boldFont);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(x, 0, textRight - x, height()), Qt::AlignVCenter | Qt::AlignLeft, place);
    x += bold.horizontalAdvance(place);
    if (!account_.isEmpty() && x < textRight) {
        const QFontMetricsF plain(plainFont);
        painter.setFont(plainFont);
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(x, 0, textRight - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         plain.elidedText(QStringLiteral(" · ") + account_, Qt::ElideRight, textRight - x));
    }
    AppIcons::paintGlyph(painter,
                         QRectF(width() - OrloSpacing::kMd - kDocumentsPillGlyph, mid - kDocumentsPillGlyph / 2.0, kDocumentsPillGlyph,
                                kDocumentsPillGlyph),
                         QChar(kChevronGlyph), kDocumentsPillGlyph, AppTheme::txtSecondary(this));
    PressableWidget::paintEvent(event);
}

// ---- DocumentsAccessCluster -----------------------------------------------------------------------

DocumentsAccessCluster::DocumentsAccessCluster(const QList<TeamMemberAccess>& roster, const QString& tooltip, QWidget* parent)
    : PressableWidget(parent)
{
    setObjectName(QStringLiteral("DocumentsAccessCluster"));
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < roster.size() && i < kShown; ++i)
        circles_.append(initialOf(roster.at(i).displayName()));
    if (roster.size() > kShown) {
        circles_.append(QStringLiteral("+") + QString::number(roster.size() - kShown));
        overflow_ = true;
    }
    new ElegantDelayedTooltip(this, [tooltip](QPoint) { return tooltip; });
    setFixedSize(sizeHint());
}

QString DocumentsAccessCluster::initialOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

int DocumentsAccessCluster::stackWidth() const
{
    if (circles_.isEmpty())
        return kDocumentsLoneGlyph;
    return int(circles_.size() - 1) * kStep + kCircle;
}

QSize DocumentsAccessCluster::sizeHint() const
{
    return { stackWidth() + 2 * OrloSpacing::kXs, kCircle + 2 * OrloSpacing::kXs };
}

void DocumentsAccessCluster::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, OrloRadius::kMd);
    const qreal top = (height() - kCircle) / 2.0;
    const qreal left = (width() - stackWidth()) / 2.0;
    if (circles_.isEmpty()) {
        AppIcons::paintGlyph(painter, QRectF(left, (height() - kDocumentsLoneGlyph) / 2.0, kDocumentsLoneGlyph, kDocumentsLoneGlyph),
                             QChar(kLockGlyph), kDocumentsLoneGlyph, AppTheme::txtSecondary(this));
    }
    QFont font = AppTheme::plainText(kDocumentsCircleText, 600).font();
    painter.setFont(font);
    for (int i = 0; i < circles_.size(); ++i) {
        const bool overflow = overflow_ && i == circles_.size() - 1;
        const QRectF circle(left + i * kStep, top, kCircle, kCircle);
        painter.setPen(QPen(AppTheme::bgCard(this), kDocumentsCircleBorder));
        painter.setBrush(overflow ? AppTheme::bgSecondary(this) : AppTheme::color(this, OrloColor::teamTileDark));
        painter.drawEllipse(circle.adjusted(kDocumentsCircleBorder / 2, kDocumentsCircleBorder / 2, -kDocumentsCircleBorder / 2,
                                            -kDocumentsCircleBorder / 2));
        painter.setPen(overflow ? AppTheme::txtSecondary(this) : AppTheme::color(this, OrloColor::inkOnMedia));
        painter.drawText(circle, Qt::AlignCenter, circles_.at(i));
    }
    PressableWidget::paintEvent(event);
}

// ---- DocumentsBulkBar -----------------------------------------------------------------------------

DocumentsBulkBar::DocumentsBulkBar(DocumentsPageModel& model, const DocumentsDeckHooks& hooks, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentsBulkBar"));
    QPointer<DocumentsPageModel> guard(&model);
    const bool busy = model.busy();
    const auto unlessBusy = [busy](std::function<void()> action) { return busy ? std::function<void()>() : std::move(action); };

    const bool all = model.allLoadedSelected();
    select_ = ElegantRowAction::quiet({ .label = all ? QStringLiteral("Clear") : QStringLiteral("Select all"),
                                        .onPressed = unlessBusy([guard, all] {
                                            if (!guard)
                                                return;
                                            if (all)
                                                guard->exitSelection();
                                            else
                                                guard->selectAllLoaded();
                                        }) });
    cancel_ = ElegantRowAction::quiet({ .label = QStringLiteral("Cancel"), .onPressed = unlessBusy([guard] {
                                            if (guard)
                                                guard->exitSelection();
                                        }) });
    move_ = ElegantRowAction::quiet({ .label = QStringLiteral("Move to folder"),
                                      .onPressed = unlessBusy(hooks.bulkMove),
                                      .busy = busy && model.busyAction() == QLatin1String("move") });
    destructive_ = ElegantRowAction::irreversible({ .label = model.destructiveLabel(),
                                                    .onPressed = unlessBusy(hooks.bulkDelete),
                                                    .busy = busy && model.busyAction() == QLatin1String("delete") });
    // One line beside the deck's actions (the deck itself folds on narrow windows).
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    row->setSizeConstraint(QLayout::SetMinimumSize); // the labels are never cut
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QWidget* button : { static_cast<QWidget*>(select_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(move_),
                             static_cast<QWidget*>(destructive_) }) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    }
}

// ---- deck params ----------------------------------------------------------------------------------

QList<ElegantPopupItem<QVariant>> documentsViewMenu(const DocumentsPageModel& model)
{
    DeckRows rows = documentsSourceViewMenu(model);
    // The library's menu: view, tile sizes, then its own sorts.
    DeckRows library;
    library.append(rows.mid(0, 2));
    struct Tile {
        const char* key;
        const char* label;
    };
    bool first = true;
    for (const Tile& tile : { Tile { "s", "Small tiles" }, Tile { "m", "Medium tiles" }, Tile { "l", "Large tiles" } }) {
        ElegantPopupItem<QVariant> row = documentsDeckRow(QStringLiteral("tile:") + QLatin1String(tile.key), QString::fromLatin1(tile.label),
                                                          model.tile() == QLatin1String(tile.key));
        if (first) {
            row.dividerAbove = true;
            row.sectionLabel = QStringLiteral("Tile size");
            first = false;
        }
        library.append(row);
    }
    first = true;
    for (const DocumentsChoice& choice : DocumentsPageModel::sortChoices()) {
        ElegantPopupItem<QVariant> row = documentsDeckRow(QStringLiteral("sort:") + choice.key, choice.label, model.sort() == choice.key);
        if (first) {
            row.dividerAbove = true;
            row.sectionLabel = QStringLiteral("Sort");
            first = false;
        }
        library.append(row);
    }
    return library;
}

QList<ElegantPopupItem<QVariant>> documentsSourceViewMenu(const DocumentsPageModel& model)
{
    DeckRows rows;
    ElegantPopupItem<QVariant> list = documentsDeckRow(QStringLiteral("view:list"), QStringLiteral("List"), model.view() == QLatin1String("list"));
    list.icon = QChar(documents_deck::kListGlyph);
    list.sectionLabel = QStringLiteral("View");
    rows.append(list);
    ElegantPopupItem<QVariant> grid = documentsDeckRow(QStringLiteral("view:grid"), QStringLiteral("Grid"), model.view() == QLatin1String("grid"));
    grid.icon = QChar(documents_deck::kGridGlyph);
    rows.append(grid);
    bool first = true;
    for (const DocumentsChoice& choice : DocumentsPageModel::sourceSortChoices()) {
        ElegantPopupItem<QVariant> row = documentsDeckRow(QStringLiteral("sort:") + choice.key, choice.label, model.sourceSort() == choice.key);
        if (first) {
            row.dividerAbove = true;
            row.sectionLabel = QStringLiteral("Sort");
            first = false;
        }
        rows.append(row);
    }
    return rows;
}

QList<ListControlsDropdown> documentsLibraryFilters(DocumentsPageModel& model)
{
    QPointer<DocumentsPageModel> guard(&model);

    ListControlsDropdown folders;
    folders.label = model.folderMenuLabel();
    folders.icon = QChar(model.folder() ? documents_deck::kOpenFolderGlyph : documents_deck::kFolderGlyph);
    {
        ElegantPopupItem<QVariant> all;
        all.label = QStringLiteral("All folders"); // an invalid value: no folder filter
        all.selected = !model.folder();
        folders.options.append(all);
    }
    for (const DocumentsFolderEntry& entry : DocumentsPageModel::folderEntries(model.folders())) {
        const int level = int(entry.path.count(QLatin1Char('/'))) - 1;
        folders.options.append(documentsDeckRow(entry.path,
                                                QStringLiteral("   ").repeated(level) + DocumentsPageModel::folderName(entry.path)
                                                    + QStringLiteral(" · ") + QString::number(entry.total),
                                                model.folder() == entry.path));
    }
    if (model.folders() && model.folders()->unfiled > 0) {
        ElegantPopupItem<QVariant> unfiled = documentsDeckRow(QStringLiteral("/"), QStringLiteral("Unfiled · ") + QString::number(model.folders()->unfiled),
                                                              model.folder() == QLatin1String("/"));
        unfiled.dividerAbove = true;
        folders.options.append(unfiled);
    }
    folders.onSelected = [guard](const QVariant& value) {
        if (guard)
            guard->chooseFolder(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    };

    ListControlsDropdown groups;
    groups.label = model.groupMenuLabel();
    for (const DocumentsChoice& choice : DocumentsPageModel::groupChoices())
        groups.options.append(documentsDeckRow(choice.key, choice.label, model.groupBy() == choice.key));
    groups.onSelected = [guard](const QVariant& value) {
        if (guard && value.isValid())
            guard->setGroupBy(value.toString());
    };

    ListControlsDropdown formats;
    const QString current = model.formatMenuValue();
    formats.label = model.formatMenuLabel();
    formats.options.append(documentsDeckRow(QStringLiteral("all"), QStringLiteral("All formats"), current == QLatin1String("all")));
    bool first = true;
    for (const DocumentsChoice& choice : DocumentsPageModel::formatChoices()) {
        ElegantPopupItem<QVariant> row = documentsDeckRow(choice.key, choice.label, current == choice.key);
        if (first) {
            row.dividerAbove = true;
            row.sectionLabel = QStringLiteral("Formats");
            first = false;
        }
        formats.options.append(row);
    }
    first = true;
    for (const DocumentsChoice& choice : DocumentsPageModel::originChoices()) {
        if (choice.key == QLatin1String("LINKED") && !model.offersLinkedOrigin())
            continue;
        const QString value = QStringLiteral("origin:") + choice.key;
        ElegantPopupItem<QVariant> row = documentsDeckRow(value, choice.label, current == value);
        if (first) {
            row.dividerAbove = true;
            row.sectionLabel = QStringLiteral("Where from");
            first = false;
        }
        formats.options.append(row);
    }
    formats.onSelected = [guard](const QVariant& value) {
        if (guard && value.isValid())
            guard->chooseFormat(value.toString());
    };
    return { folders, groups, formats };
}

QList<ListControlsDropdown> documentsSourceFilters(DocumentsPageModel& model)
{
    QPointer<DocumentsPageModel> guard(&model);
    ListControlsDropdown kinds;
    kinds.label = model.sourceKind() ? DocumentsPageModel::labelIn(DocumentsPageModel::kindChoices(), *model.sourceKind()).value_or(QStringLiteral("Kind"))
                                     : QStringLiteral("All kinds");
    {
        ElegantPopupItem<QVariant> all;
        all.label = QStringLiteral("All kinds");
        all.selected = !model.sourceKind();
        kinds.options.append(all);
    }
    bool first = true;
    for (const DocumentsChoice& choice : DocumentsPageModel::kindChoices()) {
        ElegantPopupItem<QVariant> row = documentsDeckRow(choice.key, choice.label, model.sourceKind() == choice.key);
        row.dividerAbove = first;
        first = false;
        kinds.options.append(row);
    }
    kinds.onSelected = [guard](const QVariant& value) {
        if (guard)
            guard->setSourceKind(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    };

    ListControlsDropdown groups;
    groups.label = DocumentsPageModel::labelIn(DocumentsPageModel::sourceGroupChoices(), model.sourceGroupBy()).value_or(QStringLiteral("Group"));
    for (const DocumentsChoice& choice : DocumentsPageModel::sourceGroupChoices())
        groups.options.append(documentsDeckRow(choice.key, choice.label, model.sourceGroupBy() == choice.key));
    groups.onSelected = [guard](const QVariant& value) {
        if (guard && value.isValid())
            guard->setSourceGroupBy(value.toString());
    };
    return { kinds, groups };
}

namespace {

DeckIconAction documentsDeckKeysAction(const DocumentsDeckHooks& hooks)
{
    return { .icon = documents_deck::kKeysGlyph, .tooltip = QStringLiteral("Keyboard shortcuts (?)"), .onTap = hooks.showKeys };
}

QWidget* documentsDeckPill(DocumentsPageModel& model, const DocumentsDeckHooks& hooks)
{
    auto* pill = new DocumentSourcePill(model.source());
    if (!hooks.expanded)
        pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(pill, &QAbstractButton::clicked, pill, [pill, open = hooks.showSourceMenu] {
        if (open)
            open(pill);
    });
    return pill;
}

} // namespace

ElegantCommandDeckParams documentsLibraryDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks)
{
    if (model.selecting())
        return documentsSelectionDeckParams(model, hooks);
    QPointer<DocumentsPageModel> guard(&model);
    ElegantCommandDeckParams params;
    if (model.hasDriveSources())
        params.hero = documentsDeckPill(model, hooks);
    params.searchController = &model.searchController();
    params.searchHint = QStringLiteral("Find a file, or describe it");
    params.searchFocusNode = hooks.findFocus;
    params.filters = documentsLibraryFilters(model);
    params.filtersActive = model.filtersActive();

    params.actions.append({ .icon = documents_deck::kUploadGlyph, .tooltip = model.uploadTooltip(), .onTap = hooks.pickForOrlo });
    if (const std::optional<QString> tooltip = model.attentionTooltip()) {
        DeckIconAction attention { .icon = documents_deck::kWarningGlyph, .tooltip = *tooltip, .onTap = [guard] {
                                      if (guard)
                                          guard->toggleAttention();
                                  } };
        attention.dot = !model.attentionOnly();
        attention.dotColor = AppTheme::warningClr(nullptr);
        attention.active = model.attentionOnly();
        params.actions.append(attention);
    }
    DeckIconAction viewSort { .icon = model.view() == QLatin1String("grid") ? documents_deck::kGridGlyph : documents_deck::kListGlyph,
                              .tooltip = QStringLiteral("View and sort") };
    viewSort.menu = documentsViewMenu(model);
    viewSort.onMenuSelected = [guard](const QVariant& value) {
        if (guard)
            guard->chooseViewMenu(value.toString());
    };
    params.actions.append(viewSort);
    if (hooks.expanded)
        params.actions.append(documentsDeckKeysAction(hooks));

    if (model.access() == DocumentsPageModel::AccessState::loaded) {
        auto* cluster = new DocumentsAccessCluster(model.roster(), model.accessTooltip());
        QObject::connect(cluster, &QAbstractButton::clicked, cluster, [open = hooks.showWhoCanSee] {
            if (open)
                open();
        });
        params.leading = cluster;
    }
    return params;
}

ElegantCommandDeckParams documentsSelectionDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks)
{
    ElegantCommandDeckParams params;
    params.stats = { DeckStat::count(model.selection().length(), QStringLiteral("selected")) };
    if (hooks.expanded)
        params.actions.append(documentsDeckKeysAction(hooks));
    params.hero = new DocumentsBulkBar(model, hooks);
    return params;
}

ElegantCommandDeckParams documentsSourceDeckParams(DocumentsPageModel& model, const DocumentsDeckHooks& hooks)
{
    QPointer<DocumentsPageModel> guard(&model);
    ElegantCommandDeckParams params;
    params.hero = documentsDeckPill(model, hooks);
    params.searchController = &model.sourceSearchController();
    params.searchHint = QStringLiteral("Find in this folder");
    params.searchFocusNode = hooks.findFocus;
    params.filters = documentsSourceFilters(model);
    params.filtersActive = model.sourceKind().has_value();
    params.actions.append({ .icon = documents_deck::kRefreshGlyph, .tooltip = QStringLiteral("Refresh this folder"), .onTap = hooks.refreshBrowser });
    DeckIconAction viewSort { .icon = model.view() == QLatin1String("grid") ? documents_deck::kGridGlyph : documents_deck::kListGlyph,
                              .tooltip = QStringLiteral("View and sort") };
    viewSort.menu = documentsSourceViewMenu(model);
    viewSort.onMenuSelected = [guard](const QVariant& value) {
        if (!guard)
            return;
        const QString chosen = value.toString();
        if (chosen.startsWith(QLatin1String("view:")))
            guard->setView(chosen.mid(5));
        else if (chosen.startsWith(QLatin1String("sort:")))
            guard->setSourceSort(chosen.mid(5));
    };
    params.actions.append(viewSort);
    if (hooks.expanded) {
        params.actions.append(documentsDeckKeysAction(hooks));
        auto* newButton = ElegantRowAction::quiet({ .label = QStringLiteral("New"), .icon = documents_deck::kPlusGlyph });
        newButton->setObjectName(QStringLiteral("SourceNewButton"));
        QPointer<QWidget> anchor(newButton);
        newButton->setParams({ .label = QStringLiteral("New"), .icon = documents_deck::kPlusGlyph, .onPressed = [anchor, open = hooks.openNewMenu] {
                                  if (anchor && open)
                                      open(anchor);
                              } });
        params.leading = newButton;
    }
    return params;
}
