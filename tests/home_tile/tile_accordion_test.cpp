#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/home/widget_signals.h"
#include "theme/app_theme.h"
#include "widgets/home_v2/tile_accordion.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

QLabel* tileBody(const QString& text)
{
    auto* label = new QLabel(text);
    label->setMinimumHeight(40);
    return label;
}

TileSection tileSection(const QString& title, bool quiet = false)
{
    TileSection section;
    section.title = title;
    section.body = tileBody(title + QStringLiteral(" body"));
    section.summary = QStringLiteral("  3 items  ");
    section.quiet = quiet;
    return section;
}

QStringList tileOpenTitles(const TileAccordionGroup& group, const QStringList& titles)
{
    QStringList open;
    for (int i = 0; i < titles.size(); ++i) {
        if (group.isOpen(i))
            open << titles[i];
    }
    return open;
}

} // namespace

// Pure helpers of the card body: runs of rows under one section label, and the analysis points.
class TileRunsTest : public QObject {
    Q_OBJECT
private slots:
    void sectionRuns_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("labels");
        QTest::addColumn<QList<TileSectionRunSlice>>("runs");
        const auto s = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
        const std::optional<QString> none;
        QTest::newRow("empty") << QList<std::optional<QString>> {} << QList<TileSectionRunSlice> {};
        QTest::newRow("no labels: one slice each")
            << QList<std::optional<QString>> { none, none }
            << QList<TileSectionRunSlice> { { 0, 1, none }, { 1, 1, none } };
        QTest::newRow("same label joins, trimmed")
            << QList<std::optional<QString>> { s("Today"), s(" Today "), s("Later"), none, s("Today") }
            << QList<TileSectionRunSlice> { { 0, 2, s("Today") }, { 2, 1, s("Later") }, { 3, 1, none }, { 4, 1, s("Today") } };
        QTest::newRow("blank label counts as none")
            << QList<std::optional<QString>> { s("  "), s("") }
            << QList<TileSectionRunSlice> { { 0, 1, none }, { 1, 1, none } };
    }
    void sectionRuns()
    {
        QFETCH(QList<std::optional<QString>>, labels);
        QFETCH(QList<TileSectionRunSlice>, runs);
        QCOMPARE(tileSectionRuns(labels), runs);
    }

    void analysisPoints()
    {
        const QStringList five { QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4"), QStringLiteral("B5") };
        // A blank headline: the first bullet is the lead, the next three are the points.
        QCOMPARE(tileAnalysisPoints(QStringLiteral("  "), five), QStringList({ "B2", "B3", "B4" }));
        QCOMPARE(tileAnalysisPoints(std::nullopt, five), QStringList({ "B2", "B3", "B4" }));
        QCOMPARE(tileAnalysisPoints(QStringLiteral("Head"), five), QStringList({ "B1", "B2", "B3" }));
        // Blank bullets never count, also not as the lead.
        QCOMPARE(tileAnalysisPoints(std::nullopt, { QStringLiteral(" "), QStringLiteral("Lead"), QStringLiteral(" P ") }), QStringList({ "P" }));
        QCOMPARE(tileAnalysisPoints(QStringLiteral("Head"), {}), QStringList());
        // From the record: a blank headline and B1..B5 lead with B1 and point at B2..B4; no time, no label.
        HomeWidgetAnalysis analysis;
        analysis.headline = QStringLiteral(" ");
        analysis.bullets = five;
        analysis.generatedAt = QStringLiteral("yesterday");
        const TileAnalysis shown = tileAnalysisOf(analysis);
        QCOMPARE(shown.lead, QStringLiteral("B1"));
        QCOMPARE(shown.points, QStringList({ "B2", "B3", "B4" }));
        QVERIFY(!shown.compiledLabel);
    }

    void runFoldsAboveSix_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("button");
        QTest::newRow("six: all, no button") << 6 << 6 << QString();
        QTest::newRow("seven: five and show all") << 7 << 5 << QStringLiteral("Show all 7");
    }
    void runFoldsAboveSix()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(QString, button);
        int built = 0;
        TileSectionRun run(QStringLiteral("Today"), count, [&built](int i) {
            ++built;
            return new QLabel(QStringLiteral("row %1").arg(i));
        });
        QCOMPARE(run.shownRows(), shown);
        QCOMPARE(built, shown);
        QCOMPARE(run.toggleText(), button);
        QCOMPARE(run.toggleButton() != nullptr, !button.isEmpty());
        if (!run.toggleButton())
            return;
        QVERIFY(testing_kit::showAt(&run, QSize(400, 600)));
        testing_kit::click(run.toggleButton());
        QVERIFY(run.showsAll());
        QCOMPARE(run.shownRows(), count);
        QCOMPARE(run.findChildren<QLabel*>(QString()).size() >= count, true);
        QCOMPARE(run.toggleText(), QStringLiteral("Show fewer"));
        QCOMPARE(run.toggleButton()->accessibleName(), QStringLiteral("Show fewer"));
        testing_kit::pressKey(run.toggleButton(), Qt::Key_Return);
        QCOMPARE(run.shownRows(), 5);
    }
};

// The accordion of a card's sections: initial and remembered open states, quiet sections, the docked layout.
class TileAccordionTest : public QObject {
    Q_OBJECT
private slots:
    void openStates()
    {
        const QStringList titles { QStringLiteral("The data"), QStringLiteral("Daily check"), QStringLiteral("What I would do next") };
        {
            // Without exclusive every section starts open; closing one and opening another leaves the rest.
            TileAccordionParams params;
            for (const QString& t : titles)
                params.sections.append(tileSection(t));
            TileAccordionGroup group(params);
            QCOMPARE(tileOpenTitles(group, titles), titles);
            group.tapHeader(1);
            QCOMPARE(tileOpenTitles(group, titles), QStringList({ titles[0], titles[2] }));
            group.tapHeader(1);
            QCOMPARE(tileOpenTitles(group, titles), titles);
        }
        {
            // Exclusive: only "The data" starts open; opening another closes it.
            TileAccordionParams params;
            params.exclusive = true;
            for (const QString& t : titles)
                params.sections.append(tileSection(t));
            TileAccordionGroup group(params);
            QCOMPARE(tileOpenTitles(group, titles), QStringList({ titles[0] }));
            group.tapHeader(2);
            QCOMPARE(tileOpenTitles(group, titles), QStringList({ titles[2] }));
            // New data under the same titles keeps the state; a new title starts by the rule.
            TileAccordionParams next;
            next.exclusive = true;
            next.sections = { tileSection(titles[0]), tileSection(titles[2]) };
            group.setParams(next);
            QVERIFY(!group.isOpen(0));
            QVERIFY(group.isOpen(1));
        }
        {
            // Exclusive without "The data": everything starts closed.
            TileAccordionParams params;
            params.exclusive = true;
            params.sections = { tileSection(titles[2]), tileSection(titles[1]) };
            TileAccordionGroup group(params);
            QCOMPARE(group.openIndex(), -1);
        }
    }

    void quietSectionNeverOpens()
    {
        TileAccordionParams params;
        params.sections = { tileSection(QStringLiteral("The data")), tileSection(QStringLiteral("Daily check"), true) };
        TileAccordionGroup group(params);
        QVERIFY(testing_kit::showAt(&group, QSize(480, 500)));
        QVERIFY(!group.isOpen(1));
        TileSectionHeader* quiet = group.headerFor(QStringLiteral("Daily check"));
        QVERIFY(quiet);
        QVERIFY(!quiet->isTappable());
        QVERIFY(!quiet->chevron());
        // Its summary shows, trimmed, though nothing can open it.
        QCOMPARE(quiet->shownSummary(), QStringLiteral("3 items"));
        testing_kit::click(quiet);
        QVERIFY(testing_kit::drainEvents());
        group.tapHeader(1);
        QVERIFY(!group.isOpen(1));
        // The summary paints in the tertiary colour, not the button's text colour.
        QVERIFY(testing_kit::countPixels(quiet->summaryLabel(), AppTheme::txtTertiary(quiet), 30) > 0);
        // An open header shows no summary.
        QVERIFY(!group.headerFor(QStringLiteral("The data"))->shownSummary());
    }

    void headerTapFoldsBody()
    {
        testing_kit::FakeMotion motion;
        TileAccordionParams params;
        params.sections = { tileSection(QStringLiteral("The data")), tileSection(QStringLiteral("Next")) };
        TileAccordionGroup group(params);
        QVERIFY(testing_kit::showAt(&group, QSize(480, 500)));
        QVERIFY(group.isBodyShown(0));
        TileSectionHeader* header = group.headerFor(QStringLiteral("The data"));
        QCOMPARE(header->accessibleName(), QStringLiteral("The data"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(header);
        QVERIFY(node && node->state().expanded);
        testing_kit::pressKey(header, Qt::Key_Return);
        motion.settle();
        QVERIFY(!group.isOpen(0));
        QVERIFY(!group.isBodyShown(0));
        // The rebuilt header is closed and shows its summary.
        QCOMPARE(group.headerFor(QStringLiteral("The data"))->shownSummary(), QStringLiteral("3 items"));
        QVERIFY(!QAccessible::queryAccessibleInterface(group.headerFor(QStringLiteral("The data")))->state().expanded);
        testing_kit::click(group.headerFor(QStringLiteral("The data")));
        motion.settle();
        QVERIFY(group.isBodyShown(0));
    }

    void bareHasNoHeaders()
    {
        TileAccordionParams params;
        params.bare = true;
        params.sections = { tileSection(QStringLiteral("The data")), tileSection(QStringLiteral("Next")) };
        TileAccordionGroup group(params);
        QVERIFY(group.headers().isEmpty());
        QVERIFY(testing_kit::showAt(&group, QSize(400, 300)));
        QVERIFY(group.isBodyShown(0));
        QVERIFY(group.isBodyShown(1));
    }

    void dockedLayout()
    {
        TileAccordionParams params;
        params.fill = true;
        params.docked = true;
        params.exclusive = true;
        params.editorial = true;
        params.tagline = std::make_pair(QStringLiteral("Watching"), QStringLiteral("Your cash, day by day"));
        params.analysis = TileAnalysis { QStringLiteral("Cash is up"), { QStringLiteral("P1"), QStringLiteral("P2") }, std::nullopt };
        params.sections = { tileSection(QStringLiteral("The data")), tileSection(QStringLiteral("Daily check"), true),
                            tileSection(QStringLiteral("What I would do next")) };
        TileAccordionGroup group(params);
        QVERIFY(testing_kit::showAt(&group, QSize(420, 640)));
        // "The data" open: its header, then a tray of the two after it; the lead offers the more-lines action.
        QVERIFY(group.isDockedLayout());
        QCOMPARE(group.openIndex(), 0);
        QCOMPARE(group.headers().size(), 3);
        QVERIFY(group.pointLabels().isEmpty());
        QVERIFY(group.moreLinesAction());
        QCOMPARE(group.moreLinesAction()->accessibleName(), QStringLiteral("2 more lines"));
        testing_kit::click(group.moreLinesAction());
        QVERIFY(testing_kit::drainEvents());
        // Folded: the points fill the free space, every header sits in the tray, no more-lines action.
        QCOMPARE(group.openIndex(), -1);
        QCOMPARE(group.pointLabels().size(), 2);
        QVERIFY(!group.moreLinesAction());
        QVERIFY(!group.taglineView());
        // A tray header opens its section; the quiet one never does.
        testing_kit::click(group.headerFor(QStringLiteral("Daily check")));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(group.openIndex(), -1);
        testing_kit::click(group.headerFor(QStringLiteral("What I would do next")));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(group.openIndex(), 2);
        QVERIFY(group.isBodyShown(2));
        QVERIFY(!group.isBodyShown(0));
    }

    void dockedTaglineWithoutPoints()
    {
        TileAccordionParams params;
        params.fill = true;
        params.docked = true;
        params.exclusive = true;
        params.tagline = std::make_pair(QStringLiteral("Watching"), QStringLiteral("Your cash"));
        params.analysis = TileAnalysis { QStringLiteral("Only a headline"), {}, std::nullopt };
        params.sections = { tileSection(QStringLiteral("What I would do next")) };
        TileAccordionGroup group(params);
        QVERIFY(group.leadLabel());
        QVERIFY(group.pointLabels().isEmpty());
        QVERIFY(group.taglineView());
    }
};

QUENBY_TEST(TileRunsTest)
QUENBY_TEST(TileAccordionTest)

#include "tile_accordion_test.moc"
