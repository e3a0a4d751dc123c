#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/home/widget_signals.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/suggested_actions_lane.h"
#include "widgets/home_v2/suggested_actions_lane_model.h"
#include "widgets/home_v2/tile_accordion.h"
#include "widgets/home_v2/tracking_health_section.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

HomeWidgetPreviewItem tileGalleryItem(const QString& id, const QString& title, const char* meta = nullptr)
{
    HomeWidgetPreviewItem item;
    item.id = id;
    item.title = title;
    if (meta)
        item.meta = card_gallery::json(meta);
    return item;
}

QList<HomeWidgetPreviewItem> tileGalleryRows()
{
    QList<HomeWidgetPreviewItem> rows;
    HomeWidgetPreviewItem invoice = tileGalleryItem("inv42", "Invoice 42 to Acme", "{'priority':'high'}");
    invoice.subtitle = QStringLiteral("Due in 3 days · £1,240");
    invoice.trailing = PreviewItemTrailing { PreviewTrailingKind::badge, QStringLiteral("Overdue"), PreviewTone::critical };
    rows.append(invoice);
    HomeWidgetPreviewItem mention = tileGalleryItem("m1", "Ana shared our spring menu", "{'platform':'instagram'}");
    mention.subtitle = QStringLiteral("412 likes · 38 comments");
    mention.similarCount = 3;
    rows.append(mention);
    HomeWidgetPreviewItem review = tileGalleryItem("r1", "“Lovely staff, slow kitchen on Saturday night”");
    review.subtitle = QStringLiteral("Google review");
    WidgetSignal signal;
    signal.tone = WidgetSignalTone { -1, QStringLiteral("Mixed"), QStringLiteral("the kitchen"), QStringLiteral("bad") };
    signal.relevance = WidgetSignalRelevance { 7, QStringLiteral("Worth a reply") };
    review.signal = signal;
    review.trailing = PreviewItemTrailing { PreviewTrailingKind::time, QStringLiteral("yesterday"), PreviewTone::neutral };
    rows.append(review);
    HomeWidgetPreviewItem file = tileGalleryItem("f1", "Supplier price list.xlsx", "{'processed':true}");
    file.subtitle = QStringLiteral("Read and filed");
    file.decisionCount = 2;
    rows.append(file);
    HomeWidgetPreviewItem detail = tileGalleryItem("d1", "Stock of oat milk is low");
    detail.marker = WidgetItemMarker { PreviewTone::warning };
    detail.icon = QStringLiteral("task");
    detail.trailing = PreviewItemTrailing { PreviewTrailingKind::count, 4, PreviewTone::warning };
    detail.expansion = WidgetItemExpansion { { WidgetDetailBlock { TextDetailBlock { QStringLiteral("Why"), QStringLiteral("Four cartons left, two days of use.") } },
                                               WidgetDetailBlock { MeterDetailBlock { QStringLiteral("Shelf"), 0.2, PreviewTone::warning } } } };
    rows.append(detail);
    return rows;
}

QWidget* tileGalleryRowsColumn(bool editorial, bool expandLast)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<HomeWidgetPreviewItem> rows = tileGalleryRows();
    for (int i = 0; i < rows.size(); ++i) {
        PreviewItemRowParams params;
        params.item = rows[i];
        params.accent = QColor::fromRgba(0xFF3B7A57);
        params.editorial = editorial;
        params.decisionCount = rows[i].decisionCount;
        params.onTap = [] { };
        auto* row = new PreviewItemRow(params);
        if (expandLast && i == rows.size() - 1)
            row->toggleExpanded();
        layout->addWidget(row);
    }
    return column;
}

SuggestedAction tileGallerySuggestion(const QString& title, const QString& description, const QString& icon)
{
    SuggestedAction action;
    action.title = title;
    action.description = description;
    action.actionLabel = QStringLiteral("Draft it");
    action.route = QStringLiteral("/tasks");
    action.icon = icon;
    action.dismissId = QStringLiteral("s-") + title;
    action.shapeId = QStringLiteral("shape");
    return action;
}

SuggestedActionsLaneParams tileGalleryLane(bool primary)
{
    SuggestedActionsLaneParams params;
    params.suggestions = { tileGallerySuggestion(QStringLiteral("Reply to the Saturday review"), QStringLiteral("A calm answer keeps the rating up"), QStringLiteral("reply")),
                           tileGallerySuggestion(QStringLiteral("Order oat milk"), QStringLiteral("Two days left"), QStringLiteral("task")),
                           tileGallerySuggestion(QStringLiteral("Thank Ana"), QStringLiteral("She shared the menu"), QStringLiteral("message")) };
    params.primary = primary;
    params.onOpenRoute = [](const QString&) { };
    params.decisionsTotal = 12;
    params.decisionsRest = 7;
    params.hasLeadDecision = false;
    return params;
}

QWidget* tileGalleryEditorial(QWidget* child)
{
    return new DeckEditorial(false, child);
}

} // namespace

// The home card's sections: the accordion stacked and docked, the suggested actions lane, preview rows.
class HomeTileGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery();
};

void HomeTileGalleryTest::gallery()
{
    const auto sections = [](bool editorial) {
        TileSection data;
        data.title = QStringLiteral("The data");
        data.body = tileGalleryRowsColumn(editorial, false);
        data.summary = QStringLiteral("5 items");
        TileSection check;
        check.title = QStringLiteral("Daily social media check");
        check.body = new QLabel(QStringLiteral("Nothing new"));
        check.summary = QStringLiteral("Nothing new since yesterday");
        check.quiet = true;
        TileSection next;
        next.title = QStringLiteral("What I would do next");
        next.body = new SuggestedActionsLane(tileGalleryLane(true));
        next.summary = QStringLiteral("3 to review");
        return QList<TileSection> { data, check, next };
    };
    const QList<card_gallery::Shot> shots {
        { QStringLiteral("home_tile_accordion_stacked"), 980, [&] {
             TileAccordionParams params;
             params.editorial = true;
             params.analysis = TileAnalysis { QStringLiteral("Saturday was your busiest night this month."),
                                              { QStringLiteral("Two reviews mention the kitchen"), QStringLiteral("Oat milk runs out Thursday") }, std::nullopt };
             params.sections = sections(true);
             return tileGalleryEditorial(new TileAccordionGroup(params));
         } },
        { QStringLiteral("home_tile_accordion_docked"), 760, [&] {
             TileAccordionParams params;
             params.editorial = true;
             params.fill = true;
             params.docked = true;
             params.exclusive = true;
             params.analysis = TileAnalysis { QStringLiteral("Saturday was your busiest night this month."),
                                              { QStringLiteral("Two reviews mention the kitchen"), QStringLiteral("Oat milk runs out Thursday") },
                                              QStringLiteral("Compiled at 07:10, 3 Mar") };
             params.sections = sections(true);
             auto* group = new TileAccordionGroup(params);
             group->setMinimumHeight(680);
             return tileGalleryEditorial(group);
         } },
        { QStringLiteral("home_tile_accordion_docked_folded"), 560, [&] {
             TileAccordionParams params;
             params.editorial = true;
             params.fill = true;
             params.docked = true;
             params.exclusive = true;
             params.tagline = std::make_pair(QStringLiteral("Keeping an eye on"), QStringLiteral("the money that comes in and goes out"));
             params.analysis = TileAnalysis { QStringLiteral("Cash is steady this week."), {}, std::nullopt };
             params.sections = sections(true);
             auto* group = new TileAccordionGroup(params);
             group->foldAll();
             group->setMinimumHeight(480);
             return tileGalleryEditorial(group);
         } },
        { QStringLiteral("home_tile_lane_suggestions"), 420, [] {
             auto* lane = new SuggestedActionsLane(tileGalleryLane(true));
             lane->toggleMainFold();
             return lane;
         } },
        { QStringLiteral("home_tile_lane_ready_lines"), 420, [] {
             SuggestedActionsLaneParams params = tileGalleryLane(false);
             params.readyShown = 2;
             params.readyFolded = 0;
             params.readyRemainder = 4;
             params.decisionsRoute = QStringLiteral("/approvals");
             params.readyRow = [](int i, bool) {
                 auto* row = new QLabel(i == 0 ? QStringLiteral("   Replies to send (4)") : QStringLiteral("   Invoices to chase (2)"));
                 row->setMinimumHeight(44);
                 return row;
             };
             return new SuggestedActionsLane(params);
         } },
        { QStringLiteral("home_tile_preview_rows"), 720, [] { return tileGalleryRowsColumn(false, true); } },
        { QStringLiteral("home_tile_preview_rows_editorial"), 720, [] { return tileGalleryEditorial(tileGalleryRowsColumn(true, true)); } },
        { QStringLiteral("home_tile_health_section"), 300, [] {
             HomeSectionParams params;
             HomeWidgetPreviewItem feed = tileGalleryItem("s1", "Reviews feed has no place yet", "{'kind':'feed-unplaced','feedId':'f1'}");
             feed.subtitle = QStringLiteral("Tap to choose where it goes");
             feed.marker = WidgetItemMarker { PreviewTone::warning };
             HomeWidgetPreviewItem broken = tileGalleryItem("s2", "Shop orders stopped arriving", "{'severity':'high'}");
             broken.subtitle = QStringLiteral("Last reading 3 days ago");
             broken.marker = WidgetItemMarker { PreviewTone::critical };
             params.items = { feed, broken };
             params.accent = QColor::fromRgba(0xFF3B7A57);
             return new TrackingHealthSection(params);
         } },
    };
    for (const card_gallery::Shot& shot : shots) {
        card_gallery::saveInBothThemes(shot);
    }
}

QUENBY_TEST(HomeTileGalleryTest)

#include "home_tile_gallery.moc"
