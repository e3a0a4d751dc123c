#include "card_gallery.h"
#include "test_registry.h"

#include "models/home/widget_preview.h"
#include "theme/active_theme.h"
#include "widgets/home_v2/tile_section_header.h"
#include "widgets/home_v2/widget_tile.h"

#include <QLabel>
#include <QVBoxLayout>

#include <QTest>

namespace {

HomeWidget galleryCard(const QString& id, const QString& title, const char* meta,
                       std::optional<QString> subtitle = std::nullopt, bool raw = false)
{
    HomeWidget card;
    card.id = id;
    card.title = title;
    card.subtitle = std::move(subtitle);
    card.icon = 0xE0F2;
    card.color = QColor::fromRgba(0xFF3B7A57);
    const QJsonObject json = card_gallery::json(meta);
    card.metadata = raw ? std::optional<QJsonObject>(json) : buildWidgetMetadata(json);
    return card;
}

WidgetTileParams galleryParams(HomeWidget card, WidgetTileSize size)
{
    WidgetTileParams params;
    params.widget = std::move(card);
    params.size = size;
    params.onTap = [] { };
    params.onDismiss = [](bool) { };
    params.onRefresh = [] { };
    params.onSetSize = [](WidgetTileSize) { };
    params.onToggleSticky = [] { };
    params.onItemTap = [](const HomeWidgetPreviewItem&) { };
    params.onOpenRoute = [](const QString&) { };
    return params;
}

const char* const kRows
    = "{'areaKey': 'sales', 'previewItems': ["
      "{'id': 'd1', 'title': 'Acme renewal', 'subtitle': 'Proposal sent Tuesday', 'trailing': {'kind': 'badge', 'value': '£12,400', 'tone': 'success'}},"
      "{'id': 'd2', 'title': 'Bloom & Co trial', 'subtitle': 'No reply for 6 days', 'marker': {'tone': 'warning'}},"
      "{'id': 'd1', 'title': 'Acme renewal (again)'},"
      "{'id': 'd3', 'title': 'Harbour Café', 'subtitle': 'Asked for a call back'},"
      "{'id': 'd4', 'title': 'Northwind', 'subtitle': 'Contract signed'},"
      "{'id': 'd5', 'title': 'Juniper', 'subtitle': 'New lead from the site'}],"
      " 'previewRemainder': 4, 'previewRemainderRoute': '/deals',"
      " 'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'Open deals', 'value': '14'}, {'label': 'Won this week', 'value': '3', 'tone': 'success'},"
      " {'label': 'Stalled', 'value': '2', 'tone': 'warning'}]},"
      " 'suggestedActions': [{'title': 'Nudge Bloom & Co', 'description': 'Six days without a reply', 'actionLabel': 'Draft', 'route': '/deals/d2'},"
      " {'title': 'Book the Harbour call', 'route': '/deals/d3'}]}";

} // namespace

// The home card's tile: each size, the rich body's sections, empty reasons and the deck look.
class WidgetTileGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        WidgetTileSheets::hooks() = WidgetTileSheets::standard();
    }
    void gallery();
};

void WidgetTileGalleryTest::gallery()
{
    WidgetTileSheets::hooks().settings = [](QWidget*, WidgetSettingsRequest) { };
    const QList<card_gallery::Shot> shots {
        { QStringLiteral("widget_tile_small"), 200, [] {
             WidgetTileParams params = galleryParams(
                 galleryCard("pipeline", "Pipeline", "{'areaKey': 'sales', 'widgetInstanceId': 'wi1', 'count': 3}",
                             QStringLiteral("Three deals wait on a reply from you this week"), true),
                 WidgetTileSize::small);
             return new WidgetTile(params);
         } },
        { QStringLiteral("widget_tile_small_not_connected"), 200, [] {
             WidgetTileParams params = galleryParams(
                 galleryCard("ads", "Ad spend", "{'emptyState': {'reason': 'not_connected'}, 'narrowing': {'state': 'whole_business'}}"),
                 WidgetTileSize::small);
             params.onDismiss = {};
             return new WidgetTile(params);
         } },
        { QStringLiteral("widget_tile_medium_rich"), 760, [] {
             return new WidgetTile(galleryParams(galleryCard("deals", "Deals", kRows), WidgetTileSize::medium));
         } },
        { QStringLiteral("widget_tile_large_rich"), 1100, [] {
             const char* meta
                 = "{'areaKey': 'operations', 'analysis': {'headline': 'Two suppliers are late this week', 'bullets': ['Oat milk arrives Friday', 'Cups are back in stock']},"
                   " 'previewItems': ["
                   "{'id': 's1', 'title': 'Oat milk order', 'subtitle': 'Due yesterday', 'meta': {'section': 'Late'}, 'marker': {'tone': 'critical'}},"
                   "{'id': 's2', 'title': 'Coffee beans', 'subtitle': 'Due today', 'meta': {'section': 'Late'}},"
                   "{'id': 's3', 'title': 'Paper cups', 'subtitle': 'Delivered', 'meta': {'section': 'Arrived'}}],"
                   " 'decisions': [{'pendingActionId': 'p1', 'label': 'Chase the dairy', 'actionProse': 'Email the dairy about the late order'}],"
                   " 'decisionsTotal': 3, 'decisionsRoute': '/approvals',"
                   " 'actionRow': {'state': 'covered', 'covered': {'line': 'Two standing rules handle reorders.', 'decisions': [{'label': 'Reorder cups when under 200', 'route': '/rules/1'}], 'items': []}},"
                   " 'actions': [{'verb': 'open', 'title': 'See every supplier', 'pair': {'verb': 'open', 'thing': 'suppliers'}, 'target': {'kind': 'route', 'route': '/suppliers'}}],"
                   " 'zoneNote': 'Times are in London time.'}";
             return new WidgetTile(galleryParams(galleryCard("supply", "Supplies", meta), WidgetTileSize::large));
         } },
        { QStringLiteral("widget_tile_empty_reason"), 420, [] {
             const char* meta = "{'emptyState': {'reason': 'connecting'}, 'analysis': {'headline': 'Your shop is connected'},"
                                " 'suggestedActions': [{'title': 'Add your opening hours', 'route': '/settings/hours'}]}";
             WidgetTileParams params = galleryParams(galleryCard("shop", "Shop orders", meta), WidgetTileSize::medium);
             params.hideDigests = true;
             return new WidgetTile(params);
         } },
        { QStringLiteral("widget_tile_deck_empty"), 520, [] {
             const char* meta = "{'areaKey': 'marketing', 'emptyLines': ['The feed is quiet for now'],"
                                " 'tagline': {'gerund': 'Listening', 'line': 'I will tell you when people talk about you.'}}";
             WidgetTileParams params = galleryParams(galleryCard("mentions", "Mentions", meta), WidgetTileSize::large);
             params.deck = true;
             params.fillHeight = true;
             auto* tile = new WidgetTile(params);
             tile->setMinimumHeight(460);
             return tile;
         } },
        { QStringLiteral("widget_tile_deck_rich"), 760, [] {
             WidgetTileParams params = galleryParams(galleryCard("deals", "Deals", kRows), WidgetTileSize::large);
             params.deck = true;
             params.fillHeight = true;
             auto* tile = new WidgetTile(params);
             tile->setMinimumHeight(700);
             return tile;
         } },
        { QStringLiteral("widget_tile_section_headers"), 420, [] {
             auto* column = new QWidget;
             auto* layout = new QVBoxLayout(column);
             layout->setContentsMargins(0, 0, 0, 0);
             layout->setSpacing(4);
             const auto header = [](const QString& title, bool open, bool editorial, std::optional<QString> summary, bool trailing) {
                 TileSectionHeaderParams params;
                 params.title = title;
                 params.open = open;
                 params.onTap = [] { };
                 params.summary = std::move(summary);
                 params.editorial = editorial;
                 if (trailing)
                     params.metaLine = new QLabel(QStringLiteral("For 4 Mar"));
                 return new TileSectionHeader(params);
             };
             layout->addWidget(header(QStringLiteral("The data"), false, false, QStringLiteral("  3 items  "), false));
             layout->addWidget(header(QStringLiteral("Daily social media check"), true, false, std::nullopt, true));
             layout->addWidget(header(QStringLiteral("What I would do next"), false, true,
                                      QStringLiteral("Replies to send (4)  ·  +2 more and a very long tail that is cut"), false));
             layout->addWidget(header(QStringLiteral("Daily social media check"), true, true, std::nullopt, true));
             return column;
         } },
    };
    for (const card_gallery::Shot& shot : shots)
        card_gallery::saveInBothThemes(shot);
}

QUENBY_TEST(WidgetTileGalleryTest)

#include "widget_tile_gallery.moc"
