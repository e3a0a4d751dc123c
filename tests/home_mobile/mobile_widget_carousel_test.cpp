#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/home_v2/mobile_widget_carousel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

// A card with one preview row (so it renders) in `area`; `whole` marks a whole-business card.
HomeWidget carouselCard(const QString& id, const QString& area, bool whole = false)
{
    QJsonObject meta { { "shapeId", id + "-shape" }, { "areaKey", area },
                       { "previewItems", QJsonArray { QJsonObject { { "id", id + "-row" }, { "title", "Row of " + id } } } } };
    if (whole)
        meta.insert("narrowing", QJsonObject { { "state", "whole_business" } });
    HomeWidget card;
    card.id = id;
    card.title = id.toUpper();
    card.metadata = meta;
    return card;
}

QList<HomeWidget> without(QList<HomeWidget> cards, const QString& id)
{
    cards.removeIf([&](const HomeWidget& c) { return c.id == id; });
    return cards;
}

} // namespace

class MobileWidgetCarouselTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DashboardConfigViewModel> config_;
    std::unique_ptr<QWidget> window_;

    MobileWidgetCarousel* show(const QList<HomeWidget>& cards, bool loading = false)
    {
        window_ = std::make_unique<QWidget>();
        auto* carousel = new MobileWidgetCarousel({ .widgets = cards, .loading = loading }, config_.get(), window_.get());
        carousel->setGeometry(0, 0, 400, 720);
        window_->resize(400, 720);
        [&] { QVERIFY(testing_kit::showAt(window_.get(), QSize(400, 720))); }();
        return carousel;
    }
    void setCards(MobileWidgetCarousel* carousel, const QList<HomeWidget>& cards)
    {
        MobileWidgetCarouselParams params = carousel->params();
        params.widgets = cards;
        carousel->setParams(params);
    }
    // Three operations cards (a summary page leads the tab), one customer card, one finance card.
    static QList<HomeWidget> deckCards()
    {
        return { carouselCard("ops1", "operations"), carouselCard("ops2", "operations"), carouselCard("ops3", "operations"),
                 carouselCard("cust1", "customers"), carouselCard("fin1", "finance") };
    }

private slots:
    void initTestCase()
    {
        setModuleShapeIdLookup([](const QString&) -> std::optional<QString> { return std::nullopt; });
    }
    void init() { config_ = std::make_unique<DashboardConfigViewModel>(); }
    void cleanup()
    {
        window_.reset();
        config_.reset();
    }

    // No visible card: nothing at all, or the loading line and the meditating card without dots.
    void emptyDeckCollapsesOrShowsLoading()
    {
        MobileWidgetCarousel* idle = show({});
        QVERIFY(idle->isCollapsed());
        QVERIFY(!idle->isVisible());
        QCOMPARE(idle->sizeHint(), QSize(0, 0));

        MobileWidgetCarousel* loading = show({}, true);
        QVERIFY(loading->showsLoading());
        QVERIFY(loading->isVisible());
        QVERIFY(loading->dotWidths().isEmpty());
        bool lineShown = false;
        for (QLabel* label : loading->findChildren<QLabel*>())
            lineShown = lineShown || (label->isVisible() && label->text() == MobileWidgetCarousel::kLoadingLine);
        QVERIFY(lineShown);
        QVERIFY(loading->findChild<QWidget*>(QStringLiteral("carouselMeditatingCard")));
    }

    // With no card needing the user the right-now page is the all-clear card; "here" only beside whole-business.
    void allClearSaysHereOnlyBesideTheWholeBusiness_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("heading");
        QTest::newRow("focused only") << false << MobileWidgetCarousel::kAllClearHeading;
        QTest::newRow("with whole business") << true << MobileWidgetCarousel::kAllClearHeadingHere;
    }
    void allClearSaysHereOnlyBesideTheWholeBusiness()
    {
        QFETCH(bool, whole);
        QFETCH(QString, heading);
        QList<HomeWidget> cards { carouselCard("ops1", "operations") };
        if (whole)
            cards.append(carouselCard("wide1", "operations", true));
        MobileWidgetCarousel* carousel = show(cards);
        QCOMPARE(carousel->deck().tabs.first().key, DashboardDeckTab::rightNowKey);
        QWidget* page = carousel->pageView(0);
        QVERIFY(page);
        auto* label = page->findChild<QLabel*>(QStringLiteral("allClearHeading"));
        QVERIFY(label);
        QCOMPARE(label->text(), heading);
    }

    // A tab 5 pages away is jumped to at once; one 2 pages away slides there over 280 ms on the clock.
    void farTabsJumpNearTabsSlide()
    {
        testing_kit::FakeMotion motion;
        // Six single-card areas: tab i starts at page i.
        QList<HomeWidget> cards;
        for (int i = 1; i <= 6; ++i)
            cards.append(carouselCard(QStringLiteral("c%1").arg(i), QStringLiteral("zone_%1").arg(i)));
        MobileWidgetCarousel* carousel = show(cards);
        const DashboardDeck& deck = carousel->deck();
        const QString farTab = deck.tabs.last().key;
        const int far = deck.firstPageOf(farTab);
        QCOMPARE(far, 6);
        carousel->goToPage(1);
        motion.settle();
        QCOMPARE(carousel->currentIndex(), 1);

        carousel->goToTab(farTab); // 5 away
        QVERIFY(!carousel->isSliding());
        QCOMPARE(carousel->pagePosition(), qreal(far));
        QCOMPARE(carousel->currentIndex(), far);
        QCOMPARE(carousel->activeTabKey(), std::optional<QString>(farTab));

        carousel->goToPage(far - 2);
        motion.settle();
        QCOMPARE(carousel->currentIndex(), far - 2);
        carousel->goToTab(farTab); // 2 away
        motion.advance(4 * 16);
        QVERIFY(carousel->isSliding());
        QVERIFY(carousel->pagePosition() > far - 2 && carousel->pagePosition() < far);
        motion.advance(MobileWidgetCarousel::kPageSlideMs);
        QVERIFY(!carousel->isSliding());
        QCOMPARE(carousel->pagePosition(), qreal(far));
        QCOMPARE(carousel->currentIndex(), far);
    }

    // Dismissing the card on screen keeps its tab: the same index while it stays in the tab, else the tab's last
    // page; when the whole tab goes, the index is clamped.
    void dismissingTheShownCardKeepsItsTab()
    {
        testing_kit::FakeMotion motion;
        QList<HomeWidget> cards = deckCards();
        MobileWidgetCarousel* carousel = show(cards);
        const QString ops = carousel->deck().pages.at(carousel->deck().pageOfCard("ops2")).tabKey;
        carousel->goToPage(carousel->deck().pageOfCard("ops2"));
        motion.settle();
        const int shown = carousel->currentIndex();
        QCOMPARE(carousel->activePageId(), std::optional<QString>(ops + ":ops2"));

        cards = without(cards, "ops2");
        setCards(carousel, cards);
        QCOMPARE(carousel->currentIndex(), shown); // ops3 moved into that place, same tab
        QCOMPARE(carousel->activeTabKey(), std::optional<QString>(ops));
        QCOMPARE(carousel->activePageId(), std::optional<QString>(ops + ":ops3"));

        cards = without(cards, "ops3");
        setCards(carousel, cards);
        QCOMPARE(carousel->activeTabKey(), std::optional<QString>(ops)); // the tab's last page: its one card
        QCOMPARE(carousel->activePageId(), std::optional<QString>(ops + ":ops1"));
        QCOMPARE(carousel->pagePosition(), qreal(carousel->currentIndex()));

        const int before = carousel->currentIndex();
        cards = without(cards, "ops1");
        setCards(carousel, cards);
        QCOMPARE(carousel->currentIndex(), std::min(before, int(carousel->deck().pages.size()) - 1));
        QVERIFY(carousel->activeTabKey() != std::optional<QString>(ops));
    }

    // Dots count the current tab's pages: none for a single page; a summary-led tab keeps its first dot long.
    void dotsFollowTheCurrentTab()
    {
        testing_kit::FakeMotion motion;
        MobileWidgetCarousel* carousel = show(deckCards());
        QVERIFY(carousel->dotWidths().isEmpty()); // right now: one page
        carousel->goToPage(carousel->deck().pageOfCard("ops2"));
        motion.settle();
        QCOMPARE(carousel->dotWidths(), (QList<int> { 14, 5, 14, 5 }));
        carousel->goToPage(carousel->deck().pageOfCard("cust1"));
        motion.settle();
        QVERIFY(carousel->dotWidths().isEmpty());
    }

    // The pills are buttons named by their labels; a press goes to the tab's first page.
    void tabPillsAreNamedButtons()
    {
        testing_kit::FakeMotion motion;
        MobileWidgetCarousel* carousel = show(deckCards());
        const QList<QWidget*> pills = carousel->tabPills();
        QCOMPARE(pills.size(), carousel->deck().tabs.size());
        QCOMPARE(pills.first()->accessibleName(), QStringLiteral("Right now"));
        testing_kit::pressKey(pills.at(1), Qt::Key_Return);
        motion.settle();
        QCOMPARE(carousel->currentIndex(), carousel->deck().firstPageOf(carousel->deck().tabs.at(1).key));
    }

    void rowsFitThePageHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        QTest::newRow("no room") << 100 << 2;
        QTest::newRow("just under three") << 144 + 3 * 76 - 1 << 2;
        QTest::newRow("six") << 600 << 6;
        QTest::newRow("very tall") << 3000 << 8;
    }
    void rowsFitThePageHeight()
    {
        QFETCH(int, height);
        QFETCH(int, rows);
        QCOMPARE(MobileWidgetCarousel::capForHeight(carouselCard("a", "operations"), height), rows);
    }
};

QUENBY_TEST(MobileWidgetCarouselTest)
#include "mobile_widget_carousel_test.moc"
