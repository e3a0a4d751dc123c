#include "briefing_cards.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/home_widget_ordering.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/briefing_view_parts.h"
#include "widgets/dashboard/briefing_window_panel.h"
#include "widgets/dashboard/goals_band.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

QList<BriefingRailRow*> viewRows(const DashboardBriefingView& view)
{
    return view.findChildren<BriefingRailRow*>();
}

BriefingRailRow* viewRow(const DashboardBriefingView& view, const QString& id)
{
    for (BriefingRailRow* row : viewRows(view)) {
        if (row->entry().widget.id == id)
            return row;
    }
    return nullptr;
}

QStringList viewCaptions(const DashboardBriefingView& view)
{
    QStringList out;
    for (const BriefingQuietLabel* caption : view.findChildren<BriefingQuietLabel*>())
        out.append(caption->label()->text());
    return out;
}

QList<HomeWidget> viewFocusCards()
{
    return {
        briefingCard({ .id = "tasks", .title = "Tasks", .area = "operations", .rows = 2, .tone = "critical" }),
        briefingCard({ .id = "inbox", .title = "Inbox", .area = "operations", .rows = 1 }),
        briefingCard({ .id = "guests", .title = "Guests", .area = "customers", .rows = 3 }),
        briefingCard({ .id = "goals-card", .title = "Goals", .rows = 2, .tone = "warning", .shapeId = "owner.goals" }),
    };
}

} // namespace

// The briefing on screen: its right-now card, bands, expanded rows, goals band and whole-business band.
class BriefingViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardBriefingView> view_;
    QStringList built_;
    QStringList opened_;

    DashboardBriefingViewParams params(QList<HomeWidget> focus, QList<HomeWidget> whole = {}, bool loading = false)
    {
        DashboardBriefingViewParams p;
        p.widgets = std::move(focus);
        p.wholeBusinessWidgets = std::move(whole);
        p.loading = loading;
        p.onOpenRoute = [this](const QString& route) { opened_.append(route); };
        p.tileBuilder = [this](const HomeWidget& card) {
            built_.append(card.id);
            auto* tile = new QLabel(QStringLiteral("Tile of ") + card.id);
            tile->setObjectName(QStringLiteral("tile:") + card.id);
            tile->setMinimumHeight(300);
            return tile;
        };
        return p;
    }

    DashboardBriefingView& show(DashboardBriefingViewParams p, QSize size = QSize(900, 700))
    {
        view_ = std::make_unique<DashboardBriefingView>(std::move(p));
        if (!testing_kit::showAt(view_.get(), size))
            qFatal("briefing never shown");
        return *view_;
    }

private slots:
    void init()
    {
        setModuleShapeIdLookup([](const QString&) { return std::nullopt; });
        built_.clear();
        opened_.clear();
    }
    void cleanup()
    {
        view_.reset();
        setModuleShapeIdLookup({});
    }

    void calmLinesAndPlaceholders()
    {
        // Nothing needs the user: the calm line; narrowed by a whole-business entry: "here".
        const HomeWidget calm = briefingCard({ .id = "inbox", .title = "Inbox" });
        DashboardBriefingView& view = show(params({ calm }));
        QCOMPARE(view.findChild<BriefingRightNowCard*>()->calmText(), QStringLiteral("Nothing needs you right now."));
        QVERIFY(view.findChildren<BriefingWholeBusinessToggle*>().isEmpty());
        // The calm line sits inset 32 inside its card, with 32 below it.
        const auto* card = view.findChild<BriefingRightNowCard*>();
        const auto* calmLabel = card->findChild<QWidget*>(QStringLiteral("briefingCalmLine"));
        QTRY_VERIFY(calmLabel->isVisible() && calmLabel->height() > 0);
        QCOMPARE(calmLabel->mapTo(card, QPoint(0, 0)).x(), 32);
        QCOMPARE(card->height() - calmLabel->geometry().bottom() - 1, 32);
        view.setParams(params({ calm }, { briefingCard({ .id = "cash", .title = "Cash" }) }));
        QCOMPARE(view.findChild<BriefingRightNowCard*>()->calmText(), QStringLiteral("Nothing needs you here right now."));
        QCOMPARE(view.findChild<BriefingWholeBusinessToggle*>()->text(), QStringLiteral("1 more for the whole business"));

        // Loading without need lines: two line placeholders, and two row placeholders after the rails.
        view.setParams(params({ calm }, {}, true));
        QCOMPARE(view.findChildren<BriefingNeedLineSkeleton*>().size(), 2);
        QCOMPARE(view.findChild<BriefingRightNowCard*>()->calmText(), QString());
        QCOMPARE(view.findChildren<ElegantRowSkeleton*>(QStringLiteral("briefingRowSkeleton")).size(), 2);
    }

    void bandsRowsAndLabels()
    {
        DashboardBriefingView& view = show(params(viewFocusCards()));
        // Captions: right now, two areas and the unassigned band is absent (its only card is the goals card).
        const QStringList captions = viewCaptions(view);
        QVERIFY(captions.contains(QStringLiteral("RIGHT NOW")));
        QVERIFY(captions.contains(QStringLiteral("WHERE YOU STAND")));
        QVERIFY(!captions.contains(QStringLiteral("OTHERS")));
        QCOMPARE(viewRows(view).size(), 3);
        QVERIFY(!viewRow(view, QStringLiteral("goals-card")));
        // Count 0 shows no number; the tasks card reads by its module title.
        QCOMPARE(viewRow(view, QStringLiteral("tasks"))->lineText().section(QLatin1Char(' '), 0, 1),
                 QStringLiteral("2 Overdue"));
        QVERIFY(!viewRow(view, QStringLiteral("tasks"))->lineText().startsWith(QLatin1Char('0')));
        // Need lines: the critical card first, then the goals card.
        const QList<BriefingNeedLineRow*> lines = view.findChild<BriefingRightNowCard*>()->rows();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first()->line().card.id, QStringLiteral("tasks"));
    }

    void oneRowExpandedAcrossBands()
    {
        DashboardBriefingView& view = show(params(viewFocusCards()));
        QVERIFY(!view.expandedPanel());

        testing_kit::click(viewRow(view, QStringLiteral("inbox")));
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("inbox")));
        QVERIFY(viewRow(view, QStringLiteral("inbox"))->isExpanded());
        QVERIFY(view.expandedPanel());
        QCOMPARE(built_, QStringList { QStringLiteral("inbox") }); // Today shows the card's tile

        // Another band's row takes over; the first collapses and the new card gets a fresh panel.
        testing_kit::click(viewRow(view, QStringLiteral("guests")));
        QVERIFY(!viewRow(view, QStringLiteral("inbox"))->isExpanded());
        QVERIFY(viewRow(view, QStringLiteral("guests"))->isExpanded());
        QCOMPARE(view.expandedPanel()->card().id, QStringLiteral("guests"));

        // The summary goes while expanded, and comes back once collapsed.
        QVERIFY(!viewRow(view, QStringLiteral("guests"))->lineText().contains(QStringLiteral(" · ")));
        QVERIFY(viewRow(view, QStringLiteral("inbox"))->lineText().contains(QStringLiteral(" · ")));

        // Tapping the row again collapses it; by keyboard too, and the focus stays on the card's row.
        BriefingRailRow* guests = viewRow(view, QStringLiteral("guests"));
        guests->setFocus(Qt::TabFocusReason);
        QTest::keyClick(guests, Qt::Key_Return);
        QCOMPARE(view.expandedId(), std::nullopt);
        QVERIFY(!view.expandedPanel());
        QTRY_COMPARE(QApplication::focusWidget(), viewRow(view, QStringLiteral("guests")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("guests")));
    }

    void statesSurviveNewCardsAndPanelsKeepTheirTab()
    {
        DashboardBriefingView& view = show(params(viewFocusCards(), { briefingCard({ .id = "cash", .title = "Cash" }) }));
        view.toggleExpanded(QStringLiteral("inbox"));
        view.setWholeBusinessOpen(true);
        BriefingWindowPanel* panel = view.expandedPanel();
        panel->chips().at(0)->click(); // Today again: no request, same panel
        QCOMPARE(panel->active(), BriefingTimeWindow::today);

        // The page renders with new cards: the expanded row, the open band and the panel itself survive.
        QList<HomeWidget> next = viewFocusCards();
        next.append(briefingCard({ .id = "reviews", .title = "Reviews", .area = "customers" }));
        view.setParams(params(next, { briefingCard({ .id = "cash", .title = "Cash" }) }));
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("inbox")));
        QVERIFY(view.wholeBusinessOpen());
        QCOMPARE(view.expandedPanel(), panel);
        QVERIFY(viewCaptions(view).contains(QStringLiteral("WHOLE BUSINESS")));
        QVERIFY(viewRow(view, QStringLiteral("cash")));

        // The expanded card goes away: nothing is shown expanded, its panel with it.
        next.removeAt(1);
        view.setParams(params(next));
        QVERIFY(!view.expandedPanel());
        for (BriefingRailRow* row : viewRows(view))
            QVERIFY(!row->isExpanded());
    }

    void needLinesRevealTheirCard()
    {
        DashboardBriefingView& view = show(params(viewFocusCards(), { briefingCard({ .id = "cash", .title = "Cash",
                                                                                     .tone = "critical" }) }),
                                           QSize(900, 420));
        BriefingNeedLineRow* tasks = view.findChild<BriefingRightNowCard*>()->rows().first();
        QVERIFY(tasks->showsText());
        testing_kit::click(tasks);
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("tasks")));
        // Its line now names the card instead; a second reveal never collapses the row.
        tasks = view.findChild<BriefingRightNowCard*>()->rows().first();
        QVERIFY(!tasks->showsText());
        testing_kit::click(tasks);
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("tasks")));
        tasks = view.findChild<BriefingRightNowCard*>()->rows().first();

        // The action of an urgent line opens its suggestion's route.
        QVERIFY(tasks->action());
        tasks->action()->click();
        QCOMPARE(opened_, QStringList { QStringLiteral("/act/tasks") });

        // The goals card's line opens the goals band and scrolls it into view.
        BriefingNeedLineRow* goals = view.findChild<BriefingRightNowCard*>()->rows().at(1);
        QCOMPARE(goals->line().card.id, QStringLiteral("goals-card"));
        QVERIFY(!view.goalsOpen());
        testing_kit::click(goals);
        QVERIFY(view.goalsOpen());
        QCOMPARE(view.expandedId(), std::optional<QString>(QStringLiteral("tasks")));
        QTRY_VERIFY(view.scrollArea()->verticalScrollBar()->value() > 0);
        QVERIFY(static_cast<GoalsBand*>(view.goalsBand())->tile());
    }

    void revealOfACardWithoutARowDoesNothing()
    {
        DashboardBriefingView& view = show(params(viewFocusCards(), { briefingCard({ .id = "cash", .title = "Cash" }) }));
        view.revealCard(briefingCard({ .id = "cash", .title = "Cash" })); // its band is closed
        QCOMPARE(view.expandedId(), std::nullopt);
        QVERIFY(!view.goalsOpen());
    }
};

QUENBY_TEST(BriefingViewTest)
#include "briefing_view_test.moc"
