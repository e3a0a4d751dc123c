#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/figures/compact_figure.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/active_theme.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/figure_wording.h"

#include <QLineEdit>
#include <QPushButton>
#include <QEasingCurve>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page with one deck at a given window width.
struct DeckHost {
    QWidget window;
    ElegantCommandDeck* deck;

    explicit DeckHost(ElegantCommandDeckParams params)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        deck = new ElegantCommandDeck(std::move(params));
        column->addWidget(deck);
        column->addStretch(1);
    }
    bool show(int width)
    {
        if (!testing_kit::showAt(&window, QSize(width, 700)))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return true;
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    ElegantIconButton* button(const QString& tooltip) const
    {
        for (ElegantIconButton* b : deck->findChildren<ElegantIconButton*>()) {
            if (b->params().tooltip == tooltip && b->isVisibleTo(&window))
                return b;
        }
        return nullptr;
    }
    QList<ElegantListControls*> shownControls() const
    {
        QList<ElegantListControls*> out;
        for (ElegantListControls* c : deck->findChildren<ElegantListControls*>()) {
            if (c->isVisibleTo(&window))
                out.append(c);
        }
        return out;
    }
};

QList<DeckStat> deckTestStats(int count)
{
    QList<DeckStat> stats;
    for (int i = 0; i < count; ++i)
        stats.append(DeckStat::count(i * 10, QStringLiteral("Figure %1").arg(i)));
    return stats;
}

ListControlsDropdown deckTestFilter(QList<QString>* picked, const QString& current = QStringLiteral("all"))
{
    return ListControlsDropdown::of<QString>(current == "all" ? QStringLiteral("All") : QStringLiteral("Open"),
        { { .value = "all", .label = "All", .selected = current == "all" },
          { .value = "open", .label = "Open", .selected = current == "open" } },
        [picked](const std::optional<QString>& v) { picked->append(v.value_or(QStringLiteral("none"))); });
}

// Saves the window in both themes under `name` (only with QUENBY_SHOTS_DIR).
void deckTestShots(QWidget* window, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
        return;
    for (const bool dark : { false, true }) {
        ActiveTheme::instance().setDark(dark, false);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        testing_kit::saveShot(window, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }
    ActiveTheme::instance().setDark(false, false);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class CommandDeckTest : public QObject {
    Q_OBJECT
private slots:
    void countFigures_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("hasExact");
        QTest::newRow("12345") << 12345.0 << false << true;
        QTest::newRow("9999") << 9999.0 << false << false;
        QTest::newRow("9999.6 rounds up") << 9999.6 << false << true;
        QTest::newRow("-12345") << -12345.0 << false << true;
        QTest::newRow("12345 and more") << 12345.0 << true << true;
        QTest::newRow("12 and more") << 12.0 << true << false;
    }
    void countFigures()
    {
        QFETCH(double, n);
        QFETCH(bool, more);
        QFETCH(bool, hasExact);
        const DeckStat stat = DeckStat::count(n, QStringLiteral("Open"), std::nullopt, more);
        const QString suffix = more ? QStringLiteral("+") : QString();
        QCOMPARE(stat.value, formatCountCompact(n) + suffix);
        QCOMPARE(stat.exact.has_value(), hasExact);
        if (hasExact)
            QCOMPARE(*stat.exact, formatCountExact(n) + suffix);
        QCOMPARE(stat.label, QStringLiteral("Open"));
        QVERIFY(!stat.key);
    }

    void planFollowsWindowAndContent_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("stats");
        QTest::addColumn<int>("filters");
        QTest::addColumn<bool>("searchInline");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("searchInRow");
        QTest::newRow("desktop, no figures") << 1200 << 0 << 1 << false << true << false << true;
        QTest::newRow("desktop, figures") << 1200 << 3 << 1 << false << false << false << false;
        QTest::newRow("desktop, figures, inline search") << 1200 << 3 << 1 << true << false << false << true;
        QTest::newRow("narrow, three filters") << 600 << 3 << 3 << false << false << true << false;
        QTest::newRow("narrow, four filters") << 600 << 3 << 4 << false << false << false << false;
    }
    void planFollowsWindowAndContent()
    {
        QFETCH(int, window);
        QFETCH(int, stats);
        QFETCH(int, filters);
        QFETCH(bool, searchInline);
        QFETCH(bool, bare);
        QFETCH(bool, stacked);
        QFETCH(bool, searchInRow);
        ValueNotifier<QString> query;
        QList<QString> picked;
        ElegantCommandDeckParams params { .stats = deckTestStats(stats), .searchController = &query,
                                          .searchInline = searchInline };
        for (int i = 0; i < filters; ++i)
            params.filters.append(deckTestFilter(&picked));
        DeckHost host(params);
        QVERIFY(host.show(window));
        const ElegantCommandDeck::Plan plan = host.deck->plan();
        QCOMPARE(plan.bare, bare);
        QCOMPARE(plan.stacked, stacked);
        QCOMPARE(plan.searchInRow, searchInRow);
        // A search field or a search button, never both and never neither.
        bool field = false;
        for (PageSearchField* f : host.deck->findChildren<PageSearchField*>())
            field = field || f->isVisibleTo(&host.window);
        QCOMPARE(field, searchInRow || stacked);
        QCOMPARE(host.button(QStringLiteral("Search")) != nullptr, !field);
        QCOMPARE(host.deck->card()->params().padding.left(), window >= 840 ? 24 : 16);
    }

    void narrowFiltersInlineUpToThreeThenInASheet()
    {
        ValueNotifier<QString> query;
        QList<QString> picked;
        ElegantCommandDeckParams params { .stats = deckTestStats(2), .searchController = &query,
                                          .filters = { deckTestFilter(&picked), deckTestFilter(&picked), deckTestFilter(&picked) } };
        DeckHost three(params);
        QVERIFY(three.show(600));
        QCOMPARE(three.shownControls().size(), 1);
        ElegantListControls* inline3 = three.shownControls().first();
        QCOMPARE(inline3->filterPills().size(), 3);
        QVERIFY(inline3->params().quietPills);
        QVERIFY(!three.button(QStringLiteral("Filter")));

        params.filters.append(deckTestFilter(&picked));
        DeckHost four(params);
        QVERIFY(four.show(600));
        QVERIFY(four.shownControls().isEmpty());
        QVERIFY(four.button(QStringLiteral("Search")));
        ElegantIconButton* filter = four.button(QStringLiteral("Filter"));
        QVERIFY(filter);
        testing_kit::click(filter);
        QTRY_VERIFY(four.deck->filterSheet());
        QTRY_VERIFY(four.deck->filterSheet()->isVisible());
        QVERIFY(!four.deck->isFiltersOpened());
        OverlayHost::of(&four.window)->dismissTop();
    }

    void filterSheetPassesChoicesAndShowsTheNewOne()
    {
        QList<QString> picked;
        ElegantCommandDeck* deckRef = nullptr;
        QString current = QStringLiteral("all");
        std::function<ElegantCommandDeckParams()> build;
        build = [&] {
            ElegantCommandDeckParams params;
            for (int i = 0; i < 4; ++i) {
                ListControlsDropdown d = deckTestFilter(&picked, current);
                d.onSelected = [&, i](const QVariant& v) {
                    picked.append(v.toString());
                    if (i == 0) {
                        current = v.toString();
                        deckRef->setParams(build());
                    }
                };
                params.filters.append(d);
            }
            return params;
        };
        DeckHost host(build());
        deckRef = host.deck;
        QVERIFY(host.show(600));
        host.deck->pressFilter();
        QTRY_VERIFY(host.deck->filterSheet() && host.deck->filterSheet()->isVisible());
        QWidget* sheet = host.deck->filterSheet();
        const auto optionRows = [sheet] {
            QList<QWidget*> rows;
            for (QWidget* w : sheet->findChildren<QWidget*>(QStringLiteral("DeckFilterOption"))) {
                if (w->isVisible())
                    rows.append(w);
            }
            return rows;
        };
        QTRY_COMPARE(optionRows().size(), 8);
        testing_kit::click(optionRows()[1]); // "Open" of the first dropdown
        QTRY_COMPARE(picked, QList<QString> { QStringLiteral("open") });
        // The sheet stays open and, once rebuilt, ticks the page's new choice.
        QTRY_COMPARE(optionRows().size(), 8);
        QTRY_VERIFY(optionRows()[1]->accessibleName() == "Open" && sheet->isVisible());
        QCOMPARE(host.deck->params().filters.first().options[1].selected, true);
        OverlayHost::of(&host.window)->dismissTop();
    }

    void searchRowOpensByHandOrByText()
    {
        ValueNotifier<QString> query;
        DeckHost host({ .stats = deckTestStats(3), .searchController = &query });
        QVERIFY(host.show(1200));
        QVERIFY(!host.deck->plan().searchRow);
        testing_kit::click(host.button(QStringLiteral("Search")));
        host.settle();
        QVERIFY(host.deck->plan().searchRow);
        QVERIFY(host.button(QStringLiteral("Search"))->params().active);
        ElegantListControls* row = host.shownControls().value(0);
        QVERIFY(row && row->searchField());
        QCOMPARE(row->searchField()->lineEdit()->placeholderText(), QString()); // no hint given: none shown

        // Typing keeps the row (and the field) in place.
        testing_kit::typeText(row->searchField()->lineEdit(), QStringLiteral("inv"));
        host.settle();
        QCOMPARE(query.value(), QStringLiteral("inv"));
        QCOMPARE(host.shownControls().value(0), row);
        QVERIFY(row->searchField()->lineEdit()->hasFocus());

        // Closed by hand, the row stays while the text is not blank and goes when it is cleared.
        host.deck->toggleSearch();
        host.settle();
        QVERIFY(host.deck->plan().searchRow);
        query.setValue(QStringLiteral("  "));
        host.settle();
        QVERIFY(!host.deck->plan().searchRow);

        // A prefilled controller opens the row on its own.
        ValueNotifier<QString> prefilled(QStringLiteral("acme"));
        DeckHost second({ .stats = deckTestStats(3), .searchController = &prefilled });
        QVERIFY(second.show(1200));
        QVERIFY(second.deck->plan().searchRow);
    }

    void activeFiltersOpenTheFilterRow()
    {
        QList<QString> picked;
        ElegantCommandDeckParams params { .stats = deckTestStats(3), .filters = { deckTestFilter(&picked) } };
        DeckHost host(params);
        QVERIFY(host.show(1200));
        ElegantIconButton* filter = host.button(QStringLiteral("Filter"));
        QVERIFY(filter && !filter->params().dot && !filter->params().active);
        QVERIFY(host.shownControls().isEmpty());
        testing_kit::click(filter); // a desktop press toggles the row
        host.settle();
        QVERIFY(host.deck->isFiltersOpened());
        QCOMPARE(host.shownControls().size(), 1);
        QVERIFY(!host.shownControls().first()->params().quietPills);
        QCOMPARE(host.shownControls().first()->objectName(), host.deck->filterRowKey());
        host.deck->pressFilter();
        host.settle();
        QVERIFY(host.shownControls().isEmpty());

        params.filtersActive = true;
        host.deck->setParams(params);
        host.settle();
        QVERIFY(host.deck->plan().filterRow);
        QCOMPARE(host.shownControls().size(), 1);
        filter = host.button(QStringLiteral("Filter"));
        QVERIFY(filter->params().dot && filter->params().active);
    }

    void phoneStripWidths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("four share the width") << 4 << false;
        QTest::newRow("five scroll") << 5 << true;
    }
    void phoneStripWidths()
    {
        QFETCH(int, count);
        QFETCH(bool, scrolls);
        DeckHost host({ .stats = deckTestStats(count) });
        QVERIFY(host.show(500));
        host.settle();
        const int inner = host.deck->innerWidth();
        QCOMPARE(inner, 500 - 32 - 32);
        QWidget* strip = host.deck->findChild<QWidget*>(QStringLiteral("DeckPhoneStrip"));
        QVERIFY(strip);
        QCOMPARE(qobject_cast<QScrollArea*>(strip) != nullptr, scrolls);
        QList<CompactFigure*> figures = strip->findChildren<CompactFigure*>();
        QCOMPARE(figures.size(), count);
        const int expected = ElegantCommandDeck::stripFigureWidth(inner, count);
        QCOMPARE(expected, scrolls ? int((inner - 24) / 4.5) : (inner - 18) / 4);
        for (CompactFigure* figure : figures)
            QVERIFY(qAbs(figure->parentWidget()->width() - expected) <= 1);
    }

    void iconActionsAndMenus()
    {
        int taps = 0;
        QList<QVariant> chosen;
        const QList<ElegantPopupItem<QVariant>> menu { { .value = QVariant(QStringLiteral("name")), .label = "Name" },
                                                       { .value = QVariant(QStringLiteral("date")), .label = "Date" } };
        DeckHost host({ .stats = deckTestStats(2),
                        .actions = { { .icon = 0xE14A, .tooltip = "Reload", .onTap = [&] { ++taps; } },
                                     { .icon = 0xE11D, .tooltip = "View", .onTap = [&] { ++taps; }, .menu = menu,
                                       .onMenuSelected = [&](const QVariant& v) { chosen.append(v); } },
                                     { .icon = 0xE11D, .tooltip = "Sort", .onTap = [&] { ++taps; }, .enabled = false,
                                       .menu = menu },
                                     { .icon = 0xE11D, .tooltip = "Off", .onTap = [&] { ++taps; }, .enabled = false } } });
        QVERIFY(host.show(1200));
        testing_kit::click(host.button(QStringLiteral("Reload")));
        QCOMPARE(taps, 1);

        ElegantIconButton* view = host.button(QStringLiteral("View"));
        QCOMPARE(view->objectName(), *host.deck->menuAnchor(1));
        testing_kit::click(view);
        QTRY_VERIFY(host.deck->openMenu().menu());
        QCOMPARE(taps, 1); // the menu wins over onTap
        testing_kit::click(host.deck->openMenu().menu()->rowFor(1));
        QTRY_COMPARE(chosen, (QList<QVariant> { QStringLiteral("date") }));

        // The anchor survives rebuilds.
        const QString anchor = *host.deck->menuAnchor(1);
        host.deck->setParams(host.deck->params());
        host.settle();
        QCOMPARE(host.button(QStringLiteral("View"))->objectName(), anchor);

        // Disabled actions, with or without a menu, do nothing.
        const ElegantPopupHandle before = host.deck->openMenu();
        testing_kit::click(host.button(QStringLiteral("Sort")));
        testing_kit::click(host.button(QStringLiteral("Off")));
        QVERIFY(!host.button(QStringLiteral("Sort"))->isEnabledButton());
        QVERIFY(host.deck->openMenu().state() == before.state());
        QCOMPARE(taps, 1);
    }

    void figureButtonsCarryTheirKeys()
    {
        int taps = 0;
        DeckStat tappable = DeckStat::count(5, QStringLiteral("Overdue"), std::nullopt, false, [&] { ++taps; });
        tappable.key = QStringLiteral("overdueFigure");
        DeckStat plain = DeckStat::count(7, QStringLiteral("Open"));
        plain.key = QStringLiteral("openFigure");
        DeckHost host({ .stats = { tappable, plain } });
        QVERIFY(host.show(1200));
        QWidget* button = host.deck->findChild<QWidget*>(QStringLiteral("overdueFigure"));
        QVERIFY(button);
        QVERIFY(!host.deck->findChild<QWidget*>(QStringLiteral("openFigure")));
        testing_kit::click(button);
        QCOMPARE(taps, 1);
    }

    void bareDeckMovesSearchToItsOwnLine_data()
    {
        QTest::addColumn<bool>("hero");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("split");
        QTest::newRow("no hero, wide") << false << 1000 << false;   // inner 856
        QTest::newRow("no hero, below 800") << false << 900 << true; // inner 756
        QTest::newRow("hero, below 1120") << true << 1200 << true;   // inner 1056
        QTest::newRow("hero, wide") << true << 1400 << false;        // inner 1256
    }
    void bareDeckMovesSearchToItsOwnLine()
    {
        QFETCH(bool, hero);
        QFETCH(int, window);
        QFETCH(bool, split);
        ValueNotifier<QString> query;
        QList<QString> picked;
        DeckHost host({ .hero = hero ? new QPushButton(QStringLiteral("All sites")) : nullptr, .searchController = &query,
                        .filters = { deckTestFilter(&picked) } });
        QVERIFY(host.show(window));
        host.settle();
        QVERIFY(host.deck->plan().bare);
        PageSearchField* field = host.deck->findChild<PageSearchField*>(host.deck->searchFieldKey());
        QVERIFY(field && field->isVisibleTo(&host.window));
        QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Search"));
        ElegantListControls* filters = host.shownControls().value(0);
        QVERIFY(filters);
        const QPoint fieldAt = field->mapTo(&host.window, QPoint(0, 0));
        const QPoint filtersAt = filters->mapTo(&host.window, QPoint(0, 0));
        QCOMPARE(filtersAt.y() > fieldAt.y() + field->height() - 1, split);
        if (!split) {
            const int inner = host.deck->innerWidth();
            QCOMPARE(field->width(), std::min(hero ? 260 : 320, int(0.4 * inner)));
        }
    }

    // In the bare row the filter pill takes all the width between the search field and the cluster.
    void bareRowFilterFillsTheRestOfTheLine()
    {
        ValueNotifier<QString> query;
        QList<QString> picked;
        DeckHost host({ .searchController = &query, .filters = { deckTestFilter(&picked) },
                        .actions = { { .icon = 0xE14A, .tooltip = "Reload", .onTap = [] { } } } });
        QVERIFY(host.show(1280));
        host.settle();
        deckTestShots(&host.window, QStringLiteral("deck_bare_filter"));
        QVERIFY(host.deck->plan().bare);
        ElegantListControls* filters = host.shownControls().value(0);
        QVERIFY(filters);
        auto* pill = filters->findChild<ElegantDropdownButton*>();
        QVERIFY(pill && pill->isVisibleTo(&host.window));
        PageSearchField* field = host.deck->findChild<PageSearchField*>(host.deck->searchFieldKey());
        ElegantIconButton* reload = host.button(QStringLiteral("Reload"));
        QVERIFY(field && reload);
        const QRect pillBox(pill->mapTo(&host.window, QPoint(0, 0)), pill->size());
        const int fieldRight = field->mapTo(&host.window, QPoint(field->width(), 0)).x();
        const int reloadLeft = reload->mapTo(&host.window, QPoint(0, 0)).x();
        QCOMPARE(pillBox.left(), fieldRight + 12);
        QCOMPARE(pillBox.right() + 1, reloadLeft - 12);
    }

    // A desktop card follows a change of its height over 200 ms, ease-out cubic, its top edge and
    // content staying in place while the bottom moves.
    void desktopCardAnimatesItsHeightFromTheTop()
    {
        ValueNotifier<QString> query;
        DeckHost host({ .stats = deckTestStats(3), .searchController = &query });
        QVERIFY(host.show(1200));
        host.settle();
        testing_kit::FakeMotion motion;
        ElegantCard* card = host.deck->card();
        const int top = card->mapTo(&host.window, QPoint(0, 0)).y();
        const int closed = card->height();

        host.deck->toggleSearch();
        motion.advance(100);
        const int mid = card->height();
        const QWidget* row = host.shownControls().value(0);
        QVERIFY(row);
        const int rowTop = row->mapTo(&host.window, QPoint(0, 0)).y();
        deckTestShots(&host.window, QStringLiteral("deck_height_midway"));
        motion.settle();
        const int open = card->height();
        QVERIFY2(open > closed + 20, qPrintable(QStringLiteral("%1 -> %2").arg(closed).arg(open)));
        const double expected = closed + (open - closed) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5);
        QVERIFY2(std::abs(mid - expected) <= 2, qPrintable(QStringLiteral("midway %1, expected %2").arg(mid).arg(expected)));
        QCOMPARE(card->mapTo(&host.window, QPoint(0, 0)).y(), top);
        QCOMPARE(row->mapTo(&host.window, QPoint(0, 0)).y(), rowTop);

        // Closing runs back the same way.
        host.deck->toggleSearch();
        motion.advance(100);
        const double back = open + (closed - open) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5);
        QVERIFY2(std::abs(card->height() - back) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(card->height()).arg(back)));
        motion.settle();
        QCOMPARE(card->height(), closed);
    }

    // A narrow card takes its new height at once.
    void narrowCardTakesItsHeightAtOnce()
    {
        ValueNotifier<QString> query;
        QList<QString> picked;
        DeckHost host({ .stats = deckTestStats(3), .searchController = &query,
                        .filters = { deckTestFilter(&picked), deckTestFilter(&picked), deckTestFilter(&picked),
                                     deckTestFilter(&picked) } });
        QVERIFY(host.show(500));
        host.settle();
        testing_kit::FakeMotion motion;
        const int closed = host.deck->card()->height();
        host.deck->toggleSearch();
        motion.advance(16);
        QVERIFY(host.deck->plan().searchRow);
        QVERIFY(host.deck->card()->height() > closed + 20);
    }

    void emptyDeckStillShowsItsCard()
    {
        DeckHost host({});
        QVERIFY(host.show(1200));
        QVERIFY(host.deck->card()->isVisible());
        QCOMPARE(host.deck->card()->height(), 32); // the padding around an empty column
        QVERIFY(host.deck->card()->params().bordered);
    }

    void focusNodeReachesTheField()
    {
        ValueNotifier<QString> query;
        FocusNode node;
        DeckHost host({ .stats = deckTestStats(2), .searchController = &query, .searchFocusNode = &node,
                        .searchInline = true });
        QVERIFY(host.show(1200));
        host.window.activateWindow();
        node.requestFocus();
        PageSearchField* field = host.deck->findChild<PageSearchField*>(host.deck->searchFieldKey());
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        QTRY_VERIFY(node.hasFocus());
        QVERIFY(field->maximumWidth() <= 260);
    }
};

QUENBY_TEST(CommandDeckTest)
#include "command_deck_test.moc"
