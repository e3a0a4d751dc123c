#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/fields/search_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page holding one set of controls at a given window width.
struct DeckListHost {
    QWidget window;
    ElegantListControls* controls;

    explicit DeckListHost(ElegantListControlsParams params)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        controls = new ElegantListControls(std::move(params));
        column->addWidget(controls);
        column->addStretch(1);
    }
    bool show(int width) { return testing_kit::showAt(&window, QSize(width, 400)); }
};

ListControlsDropdown deckListStatus(QList<std::optional<QString>>* picked, const QString& label = QStringLiteral("All"))
{
    return ListControlsDropdown::of<QString>(label,
        { { .value = "all", .label = "All", .selected = label == "All" }, { .value = "open", .label = "Open" } },
        [picked](const std::optional<QString>& value) { picked->append(value); });
}

} // namespace

class ListControlsTest : public QObject {
    Q_OBJECT
private slots:
    void selectChecksTheValueType()
    {
        QList<std::optional<QString>> picked;
        const ListControlsDropdown dropdown = deckListStatus(&picked);
        QVERIFY(dropdown.select(QStringLiteral("open")));
        QVERIFY(dropdown.select(QVariant()));        // "none" is always accepted
        QVERIFY(!dropdown.select(QVariant(42)));      // another type is refused
        QCOMPARE(picked, (QList<std::optional<QString>> { QStringLiteral("open"), std::nullopt }));
    }

    void arrangementFollowsTheBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("breakpoint");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("wide") << 700 << 640.0 << true;
        QTest::newRow("exactly the breakpoint") << 640 << 640.0 << true;
        QTest::newRow("narrow") << 639 << 640.0 << false;
        QTest::newRow("infinite breakpoint always wraps") << 2000 << ElegantListControls::kAlwaysWrap << false;
    }
    void arrangementFollowsTheBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(qreal, breakpoint);
        QFETCH(bool, oneLine);
        ValueNotifier<QString> query;
        QList<std::optional<QString>> picked;
        DeckListHost host({ .embedded = true, .breakpoint = breakpoint, .searchController = &query,
                            .filters = { deckListStatus(&picked), deckListStatus(&picked) } });
        QVERIFY(host.show(width));
        QCOMPARE(host.controls->isOneLine(), oneLine);
        PageSearchField* search = host.controls->searchField();
        QVERIFY(search);
        const QList<ElegantDropdownButton*> pills = host.controls->filterPills();
        if (oneLine) {
            // Search takes the free width; the pills follow 12 after it and sit 8 apart.
            QCOMPARE(pills[0]->geometry().left(), search->geometry().right() + 1 + 12);
            QCOMPARE(pills[1]->geometry().left(), pills[0]->geometry().right() + 1 + 8);
            QCOMPARE(pills[1]->geometry().right() + 1, width);
        } else {
            // Search across the width, the pills 8 below it, centred on their line.
            QCOMPARE(search->width(), width);
            QCOMPARE(pills[0]->geometry().top(), search->geometry().bottom() + 1 + 8);
            const int left = pills[0]->geometry().left();
            const int right = width - pills[1]->geometry().right() - 1;
            QVERIFY(qAbs(left - right) <= 1);
        }
    }

    void pillLookDependsOnQuietness()
    {
        QList<std::optional<QString>> picked;
        for (const bool quiet : { false, true }) {
            ElegantListControls controls({ .quietPills = quiet, .embedded = true, .filters = { deckListStatus(&picked) } });
            const ElegantDropdownButtonParams& pill = controls.filterPills().first()->params();
            QCOMPARE(pill.height, quiet ? 40.0 : 44.0);
            QCOMPARE(pill.fillColor->alpha() == 0, quiet);
            QVERIFY(!pill.pill);
        }
    }

    void filterAndSortPillsOpenTheirPopups()
    {
        QList<std::optional<QString>> filterPicks;
        QList<std::optional<QString>> sortPicks;
        DeckListHost host({ .embedded = true,
                            .filters = { deckListStatus(&filterPicks) },
                            .sort = deckListStatus(&sortPicks, QStringLiteral("Newest")) });
        QVERIFY(host.show(800));

        testing_kit::click(host.controls->filterPills().first());
        QTRY_VERIFY(host.controls->openPopup().menu());
        QCOMPARE(host.controls->openPopup().menu()->width(), ElegantListControls::kFilterMenuWidth);
        testing_kit::click(host.controls->openPopup().menu()->rowFor(1));
        QTRY_COMPARE(filterPicks, (QList<std::optional<QString>> { QStringLiteral("open") }));

        testing_kit::click(host.controls->sortPill());
        QTRY_VERIFY(host.controls->openPopup().menu());
        QCOMPARE(host.controls->openPopup().menu()->width(), ElegantListControls::kSortMenuWidth);
        testing_kit::click(host.controls->openPopup().menu()->rowFor(0));
        QTRY_COMPARE(sortPicks, (QList<std::optional<QString>> { QStringLiteral("all") }));
        QVERIFY(filterPicks.size() == 1);
    }

    void keysSurviveALabelChangeButNotANewFilter()
    {
        QList<std::optional<QString>> picked;
        ElegantListControlsParams params { .embedded = true, .filters = { deckListStatus(&picked) } };
        DeckListHost host(params);
        QVERIFY(host.show(800));
        const QStringList keys = host.controls->filterKeys();
        const QString sortKey = host.controls->sortKey();
        QCOMPARE(host.controls->filterPills().first()->objectName(), keys.first());

        // An open popup stays on its pill while the page relabels it.
        host.controls->openFilter(0);
        QTRY_VERIFY(host.controls->openPopup().menu());
        params.filters = { deckListStatus(&picked, QStringLiteral("Open")) };
        host.controls->setParams(params);
        QCOMPARE(host.controls->filterKeys(), keys);
        QCOMPARE(host.controls->filterPills().first()->params().text, QStringLiteral("Open"));
        QVERIFY(!host.controls->openPopup().isDismissed());

        params.filters.append(deckListStatus(&picked));
        host.controls->setParams(params);
        const QStringList renewed = host.controls->filterKeys();
        QCOMPARE(renewed.size(), 2);
        for (const QString& key : renewed)
            QVERIFY(!keys.contains(key));
        QCOMPARE(host.controls->sortKey(), sortKey);
    }

    void emptyControlsCollapseWhenNarrow()
    {
        DeckListHost narrow({});
        QVERIFY(narrow.show(500));
        QCOMPARE(narrow.controls->height(), 0);
        QVERIFY(!narrow.controls->isFramed());

        // At a wide window an empty row still shows, inside its card.
        DeckListHost wide({});
        QVERIFY(wide.show(1000));
        QVERIFY(wide.controls->isFramed());
        QCOMPARE(wide.controls->card()->params().padding, QMargins(24, 20, 24, 20));
        QVERIFY(wide.controls->card()->params().bordered);
        QVERIFY(wide.controls->height() >= 40);
    }

    void frameFollowsTheWindowAndEmbedding()
    {
        ValueNotifier<QString> query(QStringLiteral("tea"));
        DeckListHost host({ .searchController = &query });
        QVERIFY(host.show(1000));
        QVERIFY(host.controls->isFramed());
        PageSearchField* search = host.controls->searchField();
        search->lineEdit()->setFocus();
        host.window.resize(600, 400);
        QTRY_VERIFY(!host.controls->isFramed());
        // The field survived the move out of the card, text and all.
        QCOMPARE(host.controls->searchField(), search);
        QCOMPARE(search->lineEdit()->text(), QStringLiteral("tea"));

        DeckListHost embedded({ .embedded = true, .searchController = &query });
        QVERIFY(embedded.show(1000));
        QVERIFY(!embedded.controls->isFramed());
    }

    void searchHintAndActions()
    {
        ValueNotifier<QString> query;
        auto* action = new QPushButton(QStringLiteral("New"));
        auto* trailing = new QPushButton(QStringLiteral("Add"));
        DeckListHost host({ .embedded = true, .searchController = &query, .actions = { action }, .trailing = trailing });
        QVERIFY(host.show(900));
        QCOMPARE(host.controls->searchField()->lineEdit()->placeholderText(), QString());
        QCOMPARE(trailing->geometry().left(), action->geometry().right() + 1 + 8);
        QCOMPARE(action->geometry().left(), host.controls->searchField()->geometry().right() + 1 + 12);

        testing_kit::typeText(host.controls->searchField()->lineEdit(), QStringLiteral("ab"));
        QCOMPARE(query.value(), QStringLiteral("ab"));

        // A rebuild without the action deletes it; the trailing view stays.
        QPointer<QPushButton> gone(action);
        host.controls->setParams({ .embedded = true, .searchController = &query,
                                   .searchHint = QStringLiteral("Search flows"), .trailing = trailing });
        QTRY_VERIFY(!gone);
        QCOMPARE(host.controls->searchField()->lineEdit()->placeholderText(), QStringLiteral("Search flows"));
        QCOMPARE(trailing->parentWidget() != nullptr, true);
    }
};

QUENBY_TEST(ListControlsTest)
#include "list_controls_test.moc"
