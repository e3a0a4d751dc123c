#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/fake_clock.h"
#include "widgets/home_v2/deck_icon_tile.h"
#include "widgets/home_v2/mobile_deck_card.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"
#include "widgets/home_v2/mobile_right_now.h"
#include "widgets/home_v2/mobile_section_summary.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

HomeWidget deckCard(const QString& id, const QJsonObject& metadata = {}, const QString& title = {})
{
    HomeWidget card { .id = id, .title = title.isEmpty() ? QStringLiteral("Card ") + id : title };
    card.color = QColor(0xFF3B7DD8);
    card.icon = 0xE0CC;
    if (!metadata.isEmpty())
        card.metadata = metadata;
    return card;
}

QJsonObject deckSuggestion(const QString& title, const QString& tone, const QString& route = QStringLiteral("/x"))
{
    return QJsonObject { { "title", title }, { "tone", tone }, { "route", route }, { "actionLabel", "Fix" } };
}

QJsonObject waitingMeta(int count, const QString& lead = {})
{
    QJsonArray decisions;
    for (int i = 0; i < count; ++i)
        decisions.append(QJsonObject { { "pendingActionId", QStringLiteral("pa-%1-%2").arg(lead).arg(i) }, { "label", "Reply to " + lead } });
    QJsonObject meta { { "decisionsTotal", count }, { "decisions", decisions }, { "count", 3 } };
    if (!lead.isEmpty())
        meta.insert("analysis", QJsonObject { { "headline", lead } });
    return meta;
}

// A tall column of fixed rows.
QWidget* tallContent(int rows)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QWidget;
        row->setFixedHeight(50);
        column->addWidget(row);
    }
    return content;
}

QStringList pointerTexts(const QList<QWidget*>& rows)
{
    QStringList texts;
    for (QWidget* row : rows) {
        if (auto* pointer = qobject_cast<MobileDeckPointerRow*>(row))
            texts.append(pointer->params().title + QLatin1Char('|') + pointer->params().detail.value_or(QString()) + QLatin1Char('|')
                         + pointer->params().sentence);
    }
    return texts;
}

} // namespace

class MobileDeckCardsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        MobileSectionSummaryCard::setClock(nullptr);
        MobileDeckPointerRow::setIconTileFactory({});
    }

    void decoration()
    {
        QWidget context;
        ActiveTheme::instance().setDark(false, false);
        BoxDecoration light = mobileDeckCardDecoration(&context);
        QCOMPARE(light.radius, 24.0);
        QCOMPARE(light.borderWidth, 0.5);
        QCOMPARE(light.fill, AppTheme::bgCard(&context));
        QCOMPARE(light.shadows.size(), 2);
        QCOMPARE(light.shadows[0], (BoxShadow { QColor(0, 0, 0, 0x0A), QPointF(0, 10), 30, -6 }));
        ActiveTheme::instance().setDark(true, false);
        QVERIFY(mobileDeckCardDecoration(&context).shadows.isEmpty());
    }

    // Short content: the card is as tall as it, no fades. Long content scrolls inside, with fades.
    void frameAndFades()
    {
        MobileDeckContentCard shortCard(tallContent(3));
        QVERIFY(testing_kit::showAt(&shortCard, QSize(360, 600)));
        QCOMPARE(shortCard.cardRect(), QRect(8, 4, 344, 150));
        QVERIFY(!shortCard.topFadeShown());
        QVERIFY(!shortCard.bottomFadeShown());

        MobileDeckContentCard longCard(tallContent(30));
        QVERIFY(testing_kit::showAt(&longCard, QSize(360, 600)));
        QCOMPARE(longCard.cardRect(), QRect(8, 4, 344, 592));
        QTRY_VERIFY(longCard.bottomFadeShown());
        QVERIFY(!longCard.topFadeShown());
        QScrollBar* bar = longCard.scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QVERIFY(longCard.topFadeShown());
        QVERIFY(longCard.bottomFadeShown());
        bar->setValue(bar->maximum());
        QVERIFY(longCard.topFadeShown());
        QVERIFY(!longCard.bottomFadeShown());
    }

    void iconTile()
    {
        HomeWidget card = deckCard("a");
        MobileDeckIconTile tile(card);
        QCOMPARE(tile.size(), QSize(34, 34));
        QVERIFY(!tile.drawsAsset());
        QCOMPARE(tile.tintColor(), AppTheme::accentBgTint(&tile, card.color));
        QCOMPARE(tile.iconColor(), AppTheme::accentText(&tile, card.color));
        card.iconAsset = QString();
        QVERIFY(!MobileDeckIconTile(card).drawsAsset());
        card.iconAsset = QStringLiteral("assets/icons/calendar.svg");
        QVERIFY(MobileDeckIconTile(card).drawsAsset());
        installMobileDeckIconTile();
        MobileDeckPointerRow row({ .card = card, .title = "T" });
        QVERIFY(row.findChild<MobileDeckIconTile*>());
    }

    void rightNowEmpty()
    {
        MobileRightNowCard card({ .rightNow = { { deckCard("plain") } } });
        QVERIFY(card.isEmpty());
        QVERIFY(!card.frame());
        QCOMPARE(card.height(), 0);
    }

    // A critical card whose lead suggestion has no route: red dot, the suggestion as detail, the card's
    // own action label, which opens the card's page.
    void rightNowRows()
    {
        QJsonObject critical { { "suggestedActions", QJsonArray { deckSuggestion("Pay the supplier", "critical", "") } }, { "actLabel", "Open" } };
        QJsonObject routed { { "suggestedActions", QJsonArray { deckSuggestion("Answer Ana", "warning", "/inbox/ana") } } };
        const QList<HomeWidget> cards { deckCard("c", critical), deckCard("w", waitingMeta(4)), deckCard("r", routed), deckCard("plain") };
        QStringList opened;
        MobileRightNowCard card({ .rightNow = { cards },
                                  .onOpenCard = [&](const HomeWidget& w) { opened.append("card:" + w.id); },
                                  .onOpenRoute = [&](const QString& route) { opened.append("route:" + route); } });
        QVERIFY(testing_kit::showAt(&card, QSize(380, 700)));
        QCOMPARE(card.rows().size(), 3);
        const MobileDeckPointerRowParams& first = card.rows()[0]->params();
        QCOMPARE(first.dotColor, std::optional<QColor>(QColor(0xFFE53E3E)));
        QCOMPARE(first.sentence, QStringLiteral("Pay the supplier"));
        QCOMPARE(first.actionLabel, std::optional<QString>("Open"));
        QVERIFY(!first.onAction);
        testing_kit::click(card.rows()[0]->actionLink());
        QCOMPARE(card.rows()[1]->params().detail, std::optional<QString>("4 waiting"));
        QVERIFY(!card.rows()[1]->params().dotColor);
        QCOMPARE(card.rows()[2]->params().dotColor, std::optional<QColor>(AppTheme::warningClr(&card)));
        testing_kit::click(card.rows()[2]->actionLink());
        testing_kit::pressKey(card.rows()[1], Qt::Key_Return);
        QCOMPARE(opened, (QStringList { "card:c", "route:/inbox/ana", "card:w" }));
    }

    void summaryWording()
    {
        QCOMPARE(summaryKicker(1), QStringLiteral("1 card"));
        QCOMPARE(summaryKicker(3), QStringLiteral("3 cards"));
        QCOMPARE(summaryMoreText(4, std::nullopt), QStringLiteral("4 more on their cards"));
        QCOMPARE(summaryMoreText(1, QStringLiteral("Leads")), QStringLiteral("1 more on Leads"));
        QJsonObject one { { "suggestedActions", QJsonArray { deckSuggestion("Call Ben", "critical") } } };
        QCOMPARE(summaryNextTeaser(DashboardAreaDigest::of({ deckCard("a", one) })), QStringLiteral("Call Ben"));
        QCOMPARE(summaryNextTeaser(DashboardAreaDigest::of({ deckCard("a", one), deckCard("b", waitingMeta(2)) })), QStringLiteral("3 to review"));
    }

    // Sections appear only with content; a card quoted by the read shows no detail until the read closes.
    void summarySections()
    {
        const QList<HomeWidget> quiet { deckCard("a"), deckCard("b") };
        MobileSectionSummaryCard none({ .title = "Sales", .tabKey = "sales", .widgets = quiet });
        QVERIFY(!none.seeingHeader());
        QVERIFY(!none.nextHeader());
        QCOMPARE(none.summaryRows().size(), 2);

        QJsonObject read = waitingMeta(0, QStringLiteral("Pipeline is healthy"));
        read.insert("subtitle", "x");
        const QList<HomeWidget> cards { deckCard("a", read), deckCard("b", QJsonObject { { "count", 5 }, { "subtitle", "Five open" } }) };
        MobileSectionSummaryCard summary({ .title = "Sales", .tabKey = "sales", .widgets = cards });
        QVERIFY(testing_kit::showAt(&summary, QSize(380, 700)));
        QVERIFY(summary.seeingHeader());
        QVERIFY(summary.seeingOpen());
        QVERIFY(!summary.rowShowsDetail(0));
        summary.toggleSeeing();
        QVERIFY(!summary.seeingOpen());
        QCOMPARE(summary.seeingHeader()->shownSummary(), std::optional<QString>("Pipeline is healthy"));
        QVERIFY(summary.rowShowsDetail(0));
        // The read folds away, then leaves.
        QTRY_VERIFY(!summary.findChild<QWidget*>(QStringLiteral("areaRead")));
        summary.toggleSeeing();
        QVERIFY(summary.findChild<QWidget*>(QStringLiteral("areaRead")));
    }

    // Empty inputs draw nothing and never fail.
    void emptyInputs()
    {
        MobileSectionSummaryCard summary({});
        QVERIFY(testing_kit::showAt(&summary, QSize(360, 400)));
        QCOMPARE(summary.summaryRows().size(), 0);
        QCOMPARE(summary.frame()->cardRect().height(), summary.frame()->child()->minimumHeight());
        MobileDeckContentCard frame(nullptr);
        QVERIFY(testing_kit::showAt(&frame, QSize(360, 400)));
        QVERIFY(frame.cardRect().isEmpty());
        MobileRightNowCard rightNow({});
        QVERIFY(rightNow.isEmpty());
    }

    // Four waiting cards: three rows, then the fourth in the link by its title.
    void summaryActions()
    {
        const QList<HomeWidget> cards { deckCard("a", waitingMeta(1, "A"), "Alpha"), deckCard("b", waitingMeta(2, "B"), "Beta"),
                                        deckCard("c", waitingMeta(1, "C"), "Gamma"), deckCard("d", waitingMeta(2, "D"), "Delta") };
        QStringList opened;
        MobileSectionSummaryCard summary({ .title = "Ops", .tabKey = "ops", .widgets = cards,
                                           .onOpenCard = [&](const HomeWidget& w) { opened.append(w.id); } });
        QVERIFY(testing_kit::showAt(&summary, QSize(380, 900)));
        QVERIFY(!summary.nextOpen());
        QVERIFY(summary.actionRows().isEmpty());
        summary.toggleNext();
        QVERIFY(summary.nextOpen());
        QCOMPARE(pointerTexts(summary.actionRows()),
                 (QStringList { "Alpha|1 waiting|Reply to A", "Beta|2 waiting|Reply to B", "Gamma|1 waiting|Reply to C" }));
        QCOMPARE(summary.actionRows()[0]->objectName(), QStringLiteral("area-waiting-ops-a"));
        QVERIFY(summary.moreLink());
        QCOMPARE(summary.moreLink()->accessibleName(), QStringLiteral("2 more on Delta"));
        testing_kit::click(summary.moreLink());
        testing_kit::click(summary.summaryRows()[1]);
        QCOMPARE(opened, (QStringList { "d", "b" }));
    }

    // Two waiting and three suggestions: one suggestion row, two in the link; a routeless one has no label.
    void summarySuggestions()
    {
        QJsonObject urgent { { "suggestedActions", QJsonArray { deckSuggestion("Now", "critical", ""), deckSuggestion("Soon", "warning"),
                                                                deckSuggestion("Later", "warning") } } };
        const QList<HomeWidget> cards { deckCard("a", waitingMeta(1, "A")), deckCard("b", waitingMeta(1, "B")), deckCard("u", urgent, "Urgent") };
        MobileSectionSummaryCard summary({ .title = "Ops", .tabKey = "ops", .widgets = cards });
        summary.toggleNext();
        QCOMPARE(summary.actionRows().size(), 4);
        auto* suggestion = qobject_cast<MobileDeckPointerRow*>(summary.actionRows()[2]);
        QCOMPARE(suggestion->params().sentence, QStringLiteral("Now"));
        QVERIFY(!suggestion->params().actionLabel);
        QCOMPARE(suggestion->params().dotColor, std::optional<QColor>(QColor(0xFFE53E3E)));
        QCOMPARE(summary.moreLink()->accessibleName(), QStringLiteral("2 more on Urgent"));
    }

    // Opening a section scrolls its header to the top 240 ms later; closing the card cancels it.
    void summaryReveal()
    {
        FakeClock clock;
        MobileSectionSummaryCard::setClock(&clock);
        QList<HomeWidget> cards;
        for (int i = 0; i < 8; ++i)
            cards.append(deckCard(QString::number(i), waitingMeta(1, QStringLiteral("L%1").arg(i))));
        auto summary = std::make_unique<MobileSectionSummaryCard>(MobileSectionSummaryParams { .title = "Ops", .tabKey = "ops", .widgets = cards });
        QVERIFY(testing_kit::showAt(summary.get(), QSize(380, 500)));
        summary->toggleNext();
        QVERIFY(summary->revealPending());
        // The new rows are laid out before the timer runs out.
        QScrollBar* bar = summary->frame()->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(summary->nextHeader()->isVisible() && bar->maximum() > 0);
        clock.advance(239);
        QVERIFY(!summary->lastRevealed());
        clock.advance(1);
        QVERIFY(!summary->revealPending());
        QCOMPARE(summary->lastRevealed(), summary->nextHeader());
        QTRY_VERIFY(bar->value() > 0);
        summary->toggleNext();
        summary->toggleNext();
        QVERIFY(summary->revealPending());
        summary.reset();
        clock.advance(500);
    }
};

QUENBY_TEST(MobileDeckCardsTest)
#include "mobile_deck_cards_test.moc"
