#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/home/widget_preview.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "widgets/home_v2/card_menu.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/refreshing_overlay.h"
#include "widgets/home_v2/tile_accordion.h"
#include "widgets/home_v2/tile_audio_playbar.h"
#include "widgets/home_v2/tile_body.h"
#include "widgets/home_v2/tile_footer.h"
#include "widgets/home_v2/tile_header.h"
#include "widgets/home_v2/tile_rich_body.h"
#include "widgets/home_v2/tile_section_header.h"
#include "widgets/home_v2/widget_tile.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTest>

namespace {

HomeWidget tileCard(const char* meta, bool raw = false)
{
    HomeWidget card;
    card.id = QStringLiteral("deals");
    card.title = QStringLiteral("Deals");
    card.icon = 0xE0F2;
    card.color = QColor::fromRgba(0xFF3B7A57);
    const QJsonObject json = QJsonDocument::fromJson(QByteArray(meta).replace('\'', '"')).object();
    card.metadata = raw ? std::optional<QJsonObject>(json) : buildWidgetMetadata(json);
    return card;
}

WidgetTileParams tileParams(const char* meta, WidgetTileSize size)
{
    WidgetTileParams params;
    params.widget = tileCard(meta);
    params.size = size;
    return params;
}

// Six rows with one duplicate and four more on the server.
const char* const kSixRows = "{'previewItems': [{'id': 'a', 'title': 'A'}, {'id': 'b', 'title': 'B'}, {'id': 'a', 'title': 'A again'},"
                             " {'id': 'c', 'title': 'C'}, {'id': 'd', 'title': 'D'}, {'id': 'e', 'title': 'E'}],"
                             " 'previewRemainder': 4, 'previewRemainderRoute': '/deals'}";

QStringList menuLabels(const WidgetTile& tile)
{
    TileTopRightControls* controls = tile.body()->findChild<TileTopRightControls*>();
    if (!controls || !controls->moreButton())
        return {};
    QStringList labels;
    for (const CardMenuEntry& entry : cardMenuEntries(controls->moreButton()->inputs()))
        labels << entry.label;
    return labels;
}

// The tile's sheets answer into lists instead of opening.
struct TileSheetsFake {
    QList<WidgetSettingsRequest> settings;
    QList<BriefingTimeWindow> digests;
    bool hasDigest = true;

    TileSheetsFake()
    {
        WidgetTileSheets& hooks = WidgetTileSheets::hooks();
        hooks.settings = [this](QWidget*, WidgetSettingsRequest request) { settings.append(request); };
        hooks.digest = [this](QWidget*, QColor, const HomeWidget&, BriefingTimeWindow window) { digests.append(window); };
        hooks.hasDigest = [this](const HomeWidget&) { return hasDigest; };
    }
    ~TileSheetsFake() { WidgetTileSheets::hooks() = WidgetTileSheets::standard(); }
};

} // namespace

// Which body a tile draws and what its controls offer.
class WidgetTileTest : public QObject {
    Q_OBJECT
private slots:
    void bodyPerSizeAndLook()
    {
        const char* rowsAndGrid = "{'previewItems': [{'id': 'a', 'title': 'A'}],"
                                  " 'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'Open', 'value': '4'}]}}";
        WidgetTile small(tileParams(rowsAndGrid, WidgetTileSize::small));
        QCOMPARE(small.bodyKind(), WidgetTileBodyKind::small);
        QVERIFY(qobject_cast<TileSmallBody*>(small.body()));
        WidgetTile medium(tileParams(rowsAndGrid, WidgetTileSize::medium));
        QCOMPARE(medium.bodyKind(), WidgetTileBodyKind::rich);
        QVERIFY(qobject_cast<TileRichBody*>(medium.body()));

        const char* zeros = "{'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'A', 'value': '0'}, {'label': 'B', 'value': '-'}]}}";
        WidgetTileParams deck = tileParams(zeros, WidgetTileSize::large);
        deck.deck = true;
        WidgetTile emptyDeck(deck);
        QCOMPARE(emptyDeck.bodyKind(), WidgetTileBodyKind::emptyDeck);
        QVERIFY(qobject_cast<TileEmptyDeckCard*>(emptyDeck.body()));
        WidgetTile plain(tileParams(zeros, WidgetTileSize::large));
        QCOMPARE(plain.bodyKind(), WidgetTileBodyKind::rich);

        // A new size for the same card swaps the body.
        WidgetTileParams grown = tileParams(rowsAndGrid, WidgetTileSize::small);
        WidgetTile tile(grown);
        grown.size = WidgetTileSize::large;
        tile.setParams(grown);
        QCOMPARE(tile.bodyKind(), WidgetTileBodyKind::rich);
        QCOMPARE(tile.effectiveMaxRows(), 7);
    }

    void moreMenuHoldsOnlyGivenEntries()
    {
        TileSheetsFake sheets;
        WidgetTileParams params = tileParams("{'count': 2}", WidgetTileSize::small);
        params.widget.isDismissible = false;
        params.onRefresh = [] { };
        params.onDismiss = [](bool) { };
        params.hideDigests = true;
        WidgetTile refreshOnly(params);
        QCOMPARE(menuLabels(refreshOnly), QStringList({ "Refresh widget" }));

        params.widget.isDismissible = true;
        params.hideDigests = false;
        params.onToggleSticky = [] { };
        params.isSticky = true;
        WidgetTile every(params);
        QCOMPARE(menuLabels(every), QStringList({ "Refresh widget", "Yesterday", "Last week", "Last month",
                                                  "Unpin from dashboard", "Dismiss for now", "Remove from dashboard" }));

        // No actions, no digests and no settings: no controls at all.
        WidgetTileParams bare = tileParams("{'count': 2}", WidgetTileSize::small);
        bare.hideDigests = true;
        WidgetTile none(bare);
        QVERIFY(!none.body()->findChild<TileTopRightControls*>());
    }

    void chosenEntriesCallTheHost()
    {
        TileSheetsFake sheets;
        QList<bool> dismissed;
        QList<WidgetTileSize> sizes;
        WidgetTileParams params = tileParams("{'count': 2}", WidgetTileSize::small);
        params.onDismiss = [&dismissed](bool persistent) { dismissed << persistent; };
        params.onSetSize = [&sizes](WidgetTileSize size) { sizes << size; };
        WidgetTile tile(params);
        const CardMenuInputs inputs = tile.body()->findChild<TileTopRightControls*>()->moreButton()->inputs();
        const TileAction::Handlers handlers = cardMenuHandlers(inputs);
        TileAction { TileActionKind::dismissPersistent }.when(handlers);
        TileAction { TileActionKind::dismissTemporary }.when(handlers);
        TileAction { TileActionKind::openDigest, BriefingTimeWindow::lastWeek }.when(handlers);
        QCOMPARE(dismissed, QList<bool>({ true, false }));
        QCOMPARE(sheets.digests, QList<BriefingTimeWindow>({ BriefingTimeWindow::lastWeek }));
        QVERIFY(inputs.onSize);
        QVERIFY(testing_kit::drainEvents());
        inputs.onSize(WidgetTileSize::large);
        QCOMPARE(sizes, QList<WidgetTileSize>({ WidgetTileSize::large }));
    }

    void settingsButton()
    {
        TileSheetsFake sheets;
        WidgetTileParams params;
        params.widget = tileCard("{'widgetInstanceId': 'wi7', 'subject': {'id': 's1', 'name': 'Acme'}, 'count': 1}", true);
        params.size = WidgetTileSize::small;
        params.hideDigests = true;
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(480, 160)));
        auto* controls = tile.body()->findChild<TileTopRightControls*>();
        QVERIFY(controls && controls->settingsButton());
        QVERIFY(!controls->moreButton());
        QCOMPARE(controls->settingsButton()->accessibleName(), QStringLiteral("Tune this widget"));
        testing_kit::click(controls->settingsButton());
        QCOMPARE(sheets.settings.size(), 1);
        QCOMPARE(sheets.settings.first().widgetInstanceId, QStringLiteral("wi7"));
        QCOMPARE(sheets.settings.first().subject, std::make_optional(std::make_pair(QStringLiteral("s1"), QStringLiteral("Acme"))));

        params.widget = tileCard("{'widgetInstanceId': '', 'count': 1}", true);
        WidgetTile blank(params);
        QVERIFY(!blank.body()->findChild<TileSettingsButton*>());
    }

    void rowsCapAndFooter()
    {
        QStringList opened;
        int taps = 0;
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::medium);
        params.maxRows = 3;
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        params.onTap = [&taps] { ++taps; };
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 700)));
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QVERIFY(rich);
        QCOMPARE(rich->shownRowIds(), QStringList({ "a", "b", "c" }));
        QVERIFY(rich->footer());
        QCOMPARE(rich->footer()->text(), QStringLiteral("and 6 more"));
        QCOMPARE(rich->teaserOf(TileRichBody::kDataTitle), std::optional<QString>(QStringLiteral("3 items")));
        testing_kit::click(rich->footer());
        QCOMPARE(opened, QStringList({ "/deals" }));
        QCOMPARE(taps, 0);

        // Without a route opener the footer runs the card's tap; without either it takes no presses.
        params.onOpenRoute = {};
        tile.setParams(params);
        rich = qobject_cast<TileRichBody*>(tile.body());
        QVERIFY(rich->footer()->isTappable());
        rich->footer()->activate();
        QCOMPARE(taps, 1);
        params.onTap = {};
        tile.setParams(params);
        QVERIFY(!qobject_cast<TileRichBody*>(tile.body())->footer()->isTappable());
    }

    void bareBodyAndLookChange()
    {
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::large);
        params.bare = true;
        params.maxRows = 50;
        WidgetTile tile(params);
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QVERIFY(!rich->header());
        QCOMPARE(rich->shownRowIds(), QStringList({ "a", "b", "c", "d", "e" }));
        QCOMPARE(rich->footer()->text(), QStringLiteral("and 4 more"));
        // Another look is another body.
        QPointer<TileRichBody> old(rich);
        params.bare = false;
        tile.setParams(params);
        QTRY_VERIFY(!old);
        QVERIFY(qobject_cast<TileRichBody*>(tile.body())->header());
    }

    void keyboardReachesTheCard()
    {
        QStringList opened;
        int taps = 0;
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::medium);
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        params.onTap = [&taps] { ++taps; };
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 700)));
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QCOMPARE(rich->header()->accessibleName(), QStringLiteral("Deals"));
        QVERIFY(rich->header()->focusPolicy() & Qt::TabFocus);
        testing_kit::pressKey(rich->header(), Qt::Key_Return);
        QCOMPARE(taps, 1);
        QCOMPARE(rich->footer()->accessibleName(), QStringLiteral("and 6 more"));
        testing_kit::pressKey(rich->footer(), Qt::Key_Space);
        QCOMPARE(opened, QStringList({ "/deals" }));
    }

    void aPressThatRebuildsTheCard()
    {
        // The host answers a tap with new parameters at once: the pressed header and footer go safely.
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::medium);
        WidgetTile* tilePointer = nullptr;
        params.onTap = [&params, &tilePointer] {
            params.size = params.size == WidgetTileSize::medium ? WidgetTileSize::large : WidgetTileSize::medium;
            params.widget.id += QStringLiteral("x");
            tilePointer->setParams(params);
        };
        params.onOpenRoute = {};
        WidgetTile tile(params);
        tilePointer = &tile;
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 700)));
        testing_kit::click(qobject_cast<TileRichBody*>(tile.body())->header());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(tile.params().size, WidgetTileSize::large);
        testing_kit::click(qobject_cast<TileRichBody*>(tile.body())->footer());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(tile.params().size, WidgetTileSize::medium);
    }

    void newDataKeepsOpenSections()
    {
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::large);
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 800)));
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        TileAccordionGroup* accordion = rich->accordion();
        QVERIFY(accordion->isOpen(0));
        accordion->tapHeader(0);
        QVERIFY(!accordion->isOpen(0));
        params.widget = tileCard("{'previewItems': [{'id': 'z', 'title': 'Z'}]}");
        tile.setParams(params);
        QCOMPARE(tile.body(), rich);
        QCOMPARE(rich->accordion(), accordion);
        QVERIFY(!accordion->isOpen(0));
        QCOMPARE(rich->shownRowIds(), QStringList({ "z" }));

        // A row of the same item stays the same row, with its details still open.
        params.widget = tileCard("{'previewItems': [{'id': 'z', 'title': 'Z', 'expansion': {'blocks': [{'kind': 'text', 'value': 'Why'}]}}]}");
        tile.setParams(params);
        auto* row = rich->findChild<PreviewItemRow*>(QStringLiteral("row:z"));
        QVERIFY(row);
        row->toggleExpanded();
        QVERIFY(row->isExpanded());
        params.widget = tileCard("{'previewItems': [{'id': 'z', 'title': 'Z now', 'expansion': {'blocks': [{'kind': 'text', 'value': 'Why'}]}}]}");
        tile.setParams(params);
        QCOMPARE(rich->findChild<PreviewItemRow*>(QStringLiteral("row:z")), row);
        QVERIFY(row->isExpanded());
    }

    void playbackTicksRedrawOnlyTheStrips()
    {
        using namespace std::chrono_literals;
        QList<std::chrono::milliseconds> seeks;
        WidgetTileAudioState audio;
        audio.playingItemId = QStringLiteral("a");
        audio.playing = true;
        audio.position = 1000ms;
        audio.duration = 60000ms;
        audio.onToggle = [](const HomeWidgetPreviewItem&) { };
        audio.onSeek = [&seeks](std::chrono::milliseconds at) { seeks << at; };
        WidgetTileParams params = tileParams(
            "{'previewItems': [{'id': 'a', 'title': 'Morning digest', 'meta': {'audioPlayable': true}}, {'id': 'b', 'title': 'B'}],"
            " 'playbar': {'digestId': 'dg1', 'title': 'Weekly', 'audioReady': true}}",
            WidgetTileSize::medium);
        params.audio = audio;
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 700)));
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QVERIFY(rich->playbarStrip());
        QPointer<TileAudioProgressStrip> strip = rich->progressStrip();
        QVERIFY(strip);
        QCOMPARE(strip->timesText(), QStringLiteral("0:01 / 1:00"));
        QPointer<PreviewItemRow> row = rich->findChild<PreviewItemRow*>(QStringLiteral("row:a"));
        const QList<TileSectionHeader*> headers = rich->accordion()->headers();

        // The host hands a new position: rows and sections stay, the strip reads it.
        params.audio->position = 61500ms;
        tile.setParams(params);
        QVERIFY(row);
        QCOMPARE(rich->accordion()->headers(), headers);
        QVERIFY(!strip);
        QCOMPARE(rich->progressStrip()->timesText(), QStringLiteral("1:01 / 1:00"));

        // While the slider is dragged the strip stays under the pointer.
        strip = rich->progressStrip();
        strip->slider()->grabMouse();
        params.audio->position = 2000ms;
        tile.setParams(params);
        QCOMPARE(rich->progressStrip(), strip.data());
        strip->slider()->releaseMouse();

        // Pausing changes the marks: the body is drawn again, the row kept.
        params.audio->playing = false;
        tile.setParams(params);
        QVERIFY(row);
        QVERIFY(rich->progressStrip() != nullptr);
    }

    void dismissingFadesAndRefreshingVeils()
    {
        WidgetTileParams params = tileParams(kSixRows, WidgetTileSize::medium);
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(520, 600)));
        QCOMPARE(tile.opacity(), 1.0);
        params.refreshing = true;
        tile.setParams(params);
        QVERIFY(tile.overlay());
        QCOMPARE(tile.overlay()->child(), tile.body());
        QCOMPARE(tile.overlay()->radius(), qreal(WidgetTile::kOverlayRadius));
        // Another body while the veil is on: the new body goes under the veil.
        params.size = WidgetTileSize::small;
        tile.setParams(params);
        QCOMPARE(tile.bodyKind(), WidgetTileBodyKind::small);
        QVERIFY(tile.overlay());
        QCOMPARE(tile.overlay()->child(), tile.body());
        params.size = WidgetTileSize::medium;
        tile.setParams(params);
        QCOMPARE(tile.overlay()->child(), tile.body());
        params.refreshing = false;
        params.dismissing = true;
        tile.setParams(params);
        QVERIFY(!tile.overlay());
        QCOMPARE(tile.body()->parentWidget(), &tile);
        QTRY_COMPARE(tile.opacity(), 0.0);

        WidgetTileParams deck = params;
        deck.deck = true;
        deck.refreshing = true;
        deck.dismissing = false;
        WidgetTile deckTile(deck);
        QCOMPARE(deckTile.overlay()->radius(), qreal(WidgetTile::kDeckOverlayRadius));
    }
};

// The small body, the header and the empty states of a card.
class WidgetTileBodiesTest : public QObject {
    Q_OBJECT
private slots:
    void smallBodyAndConnectGlyph()
    {
        QStringList opened;
        int taps = 0;
        WidgetTileParams params = tileParams("{'emptyState': {'reason': 'not_connected'}, 'areaKey': 'sales',"
                                             " 'narrowing': {'state': 'whole_business'}}",
                                             WidgetTileSize::medium);
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        params.onTap = [&taps] { ++taps; };
        WidgetTile tile(params);
        QVERIFY(testing_kit::showAt(&tile, QSize(480, 200)));
        auto* small = qobject_cast<TileSmallBody*>(tile.body());
        QVERIFY(small);
        QCOMPARE(small->lineText(), std::optional<QString>(QStringLiteral("Nothing connected yet.")));
        QCOMPARE(small->kicker()->text(), QStringLiteral("SALES"));
        QVERIFY(small->wholeBusinessNote());
        auto* glyph = qobject_cast<ElegantIconButton*>(small->connectGlyph());
        QVERIFY(glyph);
        QCOMPARE(glyph->accessibleName(), QStringLiteral("Connect an account"));
        glyph->activate();
        QCOMPARE(opened, QStringList({ "/settings/accounts" }));
        testing_kit::click(small->tapArea());
        QCOMPARE(taps, 1);

        // Without a route opener the glyph draws nothing; a card without an area shows its own title.
        params.onOpenRoute = {};
        params.widget.metadata = buildWidgetMetadata(QJsonObject { { "emptyState", QJsonObject { { "reason", "not_connected" } } } });
        tile.setParams(params);
        small = qobject_cast<TileSmallBody*>(tile.body());
        QVERIFY(!qobject_cast<ElegantIconButton*>(small->connectGlyph()));
        QCOMPARE(small->connectGlyph()->size(), QSize(0, 0));
        QCOMPARE(small->kicker()->text(), QStringLiteral("DEALS"));
        QVERIFY(!small->wholeBusinessNote());
    }

    void richEmptyReason()
    {
        WidgetTileParams params = tileParams("{'emptyState': {'reason': 'connecting'}, 'analysis': {'headline': 'Connected'}}",
                                             WidgetTileSize::medium);
        WidgetTile tile(params);
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QVERIFY(rich);
        QVERIFY(rich->dataPieces().contains(QStringLiteral("emptyReason")));
        auto* row = rich->findChild<TileEmptyReasonRow*>();
        QCOMPARE(row->text(), QStringLiteral("Connected. The first data is on its way."));
        QVERIFY(!row->connectGlyph());
    }

    void emptyDeckCard()
    {
        WidgetTileParams params = tileParams("{'areaKey': 'marketing', 'emptyLines': ['The feed is quiet'],"
                                             " 'tagline': {'gerund': 'Listening', 'line': 'I will tell you.'}}",
                                             WidgetTileSize::large);
        params.deck = true;
        params.fillHeight = true;
        WidgetTile tile(params);
        auto* card = qobject_cast<TileEmptyDeckCard*>(tile.body());
        QVERIFY(card);
        QCOMPARE(card->lineText(), std::optional<QString>(QStringLiteral("The feed is quiet.")));
        QVERIFY(card->tagline());
        QVERIFY(card->header());
        QCOMPARE(card->header()->kicker()->text(), QStringLiteral("MARKETING"));
        // The area's illustration is not among the assets: the card's glyph stands in at any height.
        QVERIFY(testing_kit::showAt(&tile, QSize(480, 359)));
        QVERIFY(!card->art()->showsIllustration());
        QCOMPARE(card->art()->size(), QSize(56, 56));
        tile.resize(480, 420);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!card->art()->showsIllustration());
        QCOMPARE(card->art()->size(), QSize(56, 56));
    }

    void dailyCheckSections()
    {
        // All quiet: a fixed section that never opens, with the quiet line.
        WidgetTile quiet(tileParams("{'previewItems': [{'id': 'a', 'title': 'A'}],"
                                    " 'yesterday': {'localDate': '2025-03-04', 'expected': 2, 'landed': 2, 'allQuiet': true}}",
                                    WidgetTileSize::medium));
        auto* rich = qobject_cast<TileRichBody*>(quiet.body());
        QCOMPARE(rich->sectionTitles(), QStringList({ TileRichBody::kDataTitle, QStringLiteral("Daily social media check") }));
        TileSectionHeader* header = rich->accordion()->headerFor(QStringLiteral("Daily social media check"));
        QVERIFY(header && !header->isTappable());
        QVERIFY(!rich->accordion()->isOpen(1));

        // Landed accounts: the waiting count and the checked line.
        WidgetTile landed(tileParams("{'yesterday': {'localDate': '2025-03-04', 'expected': 3, 'landed': 2,"
                                     " 'waiting': {'count': 5}}, 'decisions': [{'pendingActionId': 'p', 'label': 'Send'}]}",
                                     WidgetTileSize::medium));
        rich = qobject_cast<TileRichBody*>(landed.body());
        QCOMPARE(rich->teaserOf(QStringLiteral("Daily social media check")),
                 std::optional<QString>(QStringLiteral("5 waiting for your reply \u00B7 2 of 3 accounts checked")));
        QVERIFY(rich->accordion()->headerFor(QStringLiteral("Daily social media check"))->isTappable());
    }

    void nextSectionOrderAndTeaser()
    {
        WidgetTile tile(tileParams(
            "{'decisions': [{'pendingActionId': 'p1', 'label': 'Send'}], 'decisionsTotal': 1,"
            " 'actionQueue': {'items': [{'id': 'a', 'source': 'A'}, {'id': 'b', 'source': 'B'}]},"
            " 'suggestedActions': [{'title': 'Call', 'route': '/a'}]}",
            WidgetTileSize::medium));
        auto* rich = qobject_cast<TileRichBody*>(tile.body());
        QCOMPARE(rich->sectionTitles(), QStringList({ TileRichBody::kNextTitle }));
        QCOMPARE(rich->nextPieces(), QStringList({ "decisionLane", "queue", "suggestions" }));
        QCOMPARE(rich->teaserOf(TileRichBody::kNextTitle), std::optional<QString>(QStringLiteral("Send")));
    }
};

QUENBY_TEST(WidgetTileTest)
QUENBY_TEST(WidgetTileBodiesTest)

#include "widget_tile_test.moc"
