#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "theme/ui/elegant/lists/page_table.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "toolkit/fake_clock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace kit_tables_page_table {

const QString kTablesDash = QStringLiteral("\u2014");

ElegantPageTableColumn tablesColumn(const QString& title, Qt::Alignment align = Qt::AlignLeft,
                                    std::optional<qreal> width = std::nullopt, std::optional<PhoneSlot> slot = std::nullopt)
{
    ElegantPageTableColumn c;
    c.title = title;
    c.align = align;
    c.width = width;
    c.slot = slot;
    return c;
}

ElegantPageTableRecord tablesRecord(const QStringList& texts, std::function<void()> onTap = {})
{
    ElegantPageTableRecord r;
    for (const QString& t : texts)
        r.cells << ElegantPageTableCell::ofText(t);
    r.onTap = std::move(onTap);
    return r;
}

// A page-like host: the table in a column, shown at a window size.
struct TablesHost {
    QWidget window;
    ElegantPageTable* table;
    explicit TablesHost(ElegantPageTableParams params)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        table = new ElegantPageTable(std::move(params));
        column->addWidget(table);
        column->addStretch(1);
    }
};

QList<QWidget*> tablesNamed(QWidget* root, const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>(name))
        if (w->isVisibleTo(root))
            found << w;
    return found;
}

void tablesHover(QWidget* widget)
{
    const QPointF at(2, 2);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

} // namespace kit_tables_page_table
using namespace kit_tables_page_table;

Q_DECLARE_METATYPE(ElegantPageTableRecord)
Q_DECLARE_METATYPE(ElegantPageTableParams)

// The page table: which rows it draws, how records lay out on wide windows and fold on narrow ones.
class PageTableTest : public QObject {
    Q_OBJECT
private slots:
    void primaryColumnAndSlots()
    {
        // No slots: the first column without a fixed width is primary; other free columns are facts,
        // fixed ones trail.
        QList<ElegantPageTableColumn> columns { tablesColumn("Avatar", Qt::AlignLeft, 40), tablesColumn("Name"),
                                                tablesColumn("Total", Qt::AlignRight), tablesColumn("Due", Qt::AlignLeft, 90) };
        QCOMPARE(ElegantPageTable::primaryColumn(columns), 1);
        QCOMPARE(ElegantPageTable::resolvedSlots(columns),
                 (QList<PhoneSlot> { PhoneSlot::trailing, PhoneSlot::primary, PhoneSlot::secondary, PhoneSlot::trailing }));
        // An explicit primary wins; an explicit slot is kept.
        columns[3].slot = PhoneSlot::primary;
        columns[2].slot = PhoneSlot::hidden;
        QCOMPARE(ElegantPageTable::primaryColumn(columns), 3);
        QCOMPARE(ElegantPageTable::resolvedSlots(columns),
                 (QList<PhoneSlot> { PhoneSlot::trailing, PhoneSlot::secondary, PhoneSlot::hidden, PhoneSlot::primary }));
        // Every column fixed: the first is primary.
        QCOMPARE(ElegantPageTable::primaryColumn({ tablesColumn("A", Qt::AlignLeft, 10), tablesColumn("B", Qt::AlignLeft, 10) }), 0);
        QCOMPARE(ElegantPageTable::primaryColumn({}), -1);
    }

    void foldedLine_data()
    {
        QTest::addColumn<QList<ElegantPageTableColumn>>("columns");
        QTest::addColumn<ElegantPageTableRecord>("record");
        QTest::addColumn<bool>("showsTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("facts");
        QTest::addColumn<QStringList>("trailing");

        const QList<ElegantPageTableColumn> base { tablesColumn("Name"), tablesColumn("City"), tablesColumn("Orders", Qt::AlignRight),
                                                   tablesColumn("Stage", Qt::AlignLeft, 100) };
        QTest::newRow("right-aligned fact takes its title; fixed column trails")
            << base << tablesRecord({ "Ada", "Leeds", "12", "Won" }) << true << "Ada" << "Leeds \u00B7 Orders 12" << QStringList { "Won" };
        QTest::newRow("blank texts add nothing; empty title is a dash")
            << base << tablesRecord({ "  ", " ", "", " " }) << true << kTablesDash << "" << QStringList {};
        QTest::newRow("texts are trimmed")
            << base << tablesRecord({ " Ada ", " Leeds ", " 3 ", " Won " }) << true << "Ada" << "Leeds \u00B7 Orders 3" << QStringList { "Won" };

        QList<ElegantPageTableColumn> labelled = base;
        labelled[1].prefixLabel = true;
        labelled[2].prefixLabel = false;
        QTest::newRow("prefixLabel overrides the alignment rule")
            << labelled << tablesRecord({ "Ada", "Leeds", "12", "" }) << true << "Ada" << "City Leeds \u00B7 12" << QStringList {};

        ElegantPageTableRecord viewTitle = tablesRecord({ "", "Leeds", "", "" });
        viewTitle.cells[0].child = [] { return new QLabel("chip"); };
        QTest::newRow("a view as primary without foldText: no title line")
            << base << viewTitle << false << "" << "Leeds" << QStringList {};
        viewTitle.cells[0].foldText = QStringLiteral(" Ada L. ");
        QTest::newRow("a view as primary with foldText: that is the title")
            << base << viewTitle << true << "Ada L." << "Leeds" << QStringList {};

        QTest::newRow("records but no columns: a dash as title")
            << QList<ElegantPageTableColumn> {} << tablesRecord({ "x" }) << true << kTablesDash << "" << QStringList {};
        QTest::newRow("fewer cells than columns count as empty")
            << base << tablesRecord({ "Ada" }) << true << "Ada" << "" << QStringList {};
    }
    void foldedLine()
    {
        QFETCH(QList<ElegantPageTableColumn>, columns);
        QFETCH(ElegantPageTableRecord, record);
        QFETCH(bool, showsTitle);
        QFETCH(QString, title);
        QFETCH(QString, facts);
        QFETCH(QStringList, trailing);
        const ElegantFoldedLine line = ElegantPageTable::foldedLine(columns, record);
        QCOMPARE(line.showsTitle, showsTitle);
        QCOMPARE(line.title, title);
        QCOMPARE(line.factsText(), facts);
        QStringList texts;
        for (const auto& item : line.trailing)
            texts << (item.isView ? QStringLiteral("<view>") : item.text);
        QCOMPARE(texts, trailing);
    }

    void drawsNothingWithoutRows_data()
    {
        QTest::addColumn<ElegantPageTableParams>("params");
        QTest::newRow("nothing given") << ElegantPageTableParams {};
        ElegantPageTableParams columnsOnly;
        columnsOnly.columns = { tablesColumn("Name") };
        columnsOnly.margin = QMargins(10, 10, 10, 10);
        QTest::newRow("columns but no records") << columnsOnly;
        ElegantPageTableParams emptyRows;
        emptyRows.rows = QList<ElegantPageTableRow> {};
        emptyRows.records = { tablesRecord({ "ignored" }) };
        QTest::newRow("an empty rows list wins over records") << emptyRows;
    }
    void drawsNothingWithoutRows()
    {
        QFETCH(ElegantPageTableParams, params);
        for (QSize size : { QSize(1000, 300), QSize(500, 300) }) {
            TablesHost host(params);
            QVERIFY(testing_kit::showAt(&host.window, size));
            QCOMPARE(host.table->height(), 0);
            QCOMPARE(host.table->sizeHint(), QSize(0, 0));
            QVERIFY(!host.table->frame()->isVisible());
            QVERIFY(host.table->rowSurfaces().isEmpty());
        }
    }

    void readyRowsWinAndRidgesSitBetween_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one row") << 1;
        QTest::newRow("three rows") << 3;
    }
    void readyRowsWinAndRidgesSitBetween()
    {
        QFETCH(int, count);
        int tapped = -1;
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name") };
        params.records = { tablesRecord({ "never drawn" }) };
        QList<ElegantPageTableRow> rows;
        for (int i = 0; i < count; ++i)
            rows << ElegantPageTableRow { [i] { return new QLabel(QStringLiteral("Row %1").arg(i)); }, QStringLiteral("row-%1").arg(i),
                                          i == 0 ? std::function<void()>([&tapped] { tapped = 0; }) : std::function<void()>(),
                                          QMargins(10, 8, 10, 8) };
        params.rows = rows;
        TablesHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(1000, 400)));
        QCOMPARE(host.table->rowSurfaces().size(), count);
        QVERIFY(!host.table->hasHeader());
        QCOMPARE(host.table->findChildren<ElegantRidge*>().size(), count - 1);
        QVERIFY(tablesNamed(host.table, "cellText").isEmpty());
        QVERIFY(host.table->findChild<QWidget*>("row-0"));
        auto* first = static_cast<ElegantInkSurface*>(host.table->rowSurfaces()[0]);
        QVERIFY(first->isPressable());
        QCOMPARE(first->child()->geometry().topLeft(), QPoint(10, 8));
        testing_kit::click(first);
        QCOMPARE(tapped, 0);
        if (count > 1)
            QVERIFY(!static_cast<ElegantInkSurface*>(host.table->rowSurfaces()[1])->isPressable());
    }

    void desktopRowsAlignAndKeepChevronRoom()
    {
        QStringList taps;
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name"), tablesColumn("Orders", Qt::AlignRight, 120), tablesColumn("City") };
        params.columns[2].flex = 2;
        params.records = { tablesRecord({ "Ada", "12", "Leeds" }, [&] { taps << "Ada"; }), tablesRecord({ "Bo", "", "  " }) };
        TablesHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(1000, 400)));
        QVERIFY(!host.table->isFolded());
        QVERIFY(host.table->hasHeader());
        const QList<QWidget*> surfaces = host.table->rowSurfaces();
        QCOMPARE(surfaces.size(), 3);
        QCOMPARE(host.table->findChildren<ElegantRidge*>().size(), 2);

        // Titles in capitals.
        QStringList titles;
        for (auto* w : surfaces[0]->findChildren<ElegantLineText*>("headerTitle"))
            titles << w->text();
        QCOMPARE(titles, (QStringList { "NAME", "ORDERS", "CITY" }));

        // Every row keeps the 26 of chevron room; only the tappable record shows a chevron.
        QCOMPARE(surfaces[1]->findChildren<QWidget*>("chevron").size(), 1);
        QCOMPARE(surfaces[2]->findChildren<QWidget*>("chevron").size(), 0);
        QCOMPARE(surfaces[2]->findChildren<QWidget*>("chevronBlank").size(), 1);

        // Columns line up across header and rows: the fixed column is exactly 120, the flex columns 1:2.
        auto boxes = [](QWidget* surface) {
            auto* layout = qobject_cast<ElegantColumnsLayout*>(static_cast<ElegantInkSurface*>(surface)->child()->layout());
            return layout->columnBoxes(layout->geometry());
        };
        const QList<QRectF> header = boxes(surfaces[0]);
        for (QWidget* row : { surfaces[1], surfaces[2] }) {
            const QList<QRectF> cells = boxes(row);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(cells[i].left(), header[i].left());
                QCOMPARE(cells[i].width(), header[i].width());
            }
        }
        QCOMPARE(header[1].width(), 120.0);
        QVERIFY(qAbs(header[2].width() - 2 * header[0].width()) <= 1);
        const int inner = surfaces[0]->width() - 32;
        QVERIFY(qAbs(header[0].width() + header[1].width() + header[2].width() + 2 * ElegantPageTable::kColumnGutter + 26 - inner) <= 1);
        // A gutter between neighbours, so a right-aligned figure never runs into the next column's text.
        for (int i = 0; i + 1 < 3; ++i)
            QVERIFY(header[i + 1].left() - header[i].right() >= ElegantPageTable::kColumnGutter - 1);

        // Empty and blank cells show a dash; the tap reaches the record's action.
        QCOMPARE(surfaces[2]->findChildren<ElegantLineText*>("emptyCell").size(), 2);
        QVERIFY(!static_cast<ElegantInkSurface*>(surfaces[2])->isPressable());
        testing_kit::click(surfaces[1]);
        testing_kit::click(surfaces[2]);
        QCOMPARE(taps, QStringList { "Ada" });
        // The keyboard reaches it too.
        surfaces[1]->setFocus();
        testing_kit::pressKey(surfaces[1], Qt::Key_Return);
        QCOMPARE(taps.size(), 2);
    }

    void cellsTakeTheirStyleAndLeading()
    {
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name"), tablesColumn("Status") };
        ElegantPageTableRecord record = tablesRecord({ "Ada", "Late" });
        record.cells[1].color = QColor(Qt::red);
        record.cells[1].weight = 700;
        record.leading = [] {
            auto* avatar = new QLabel("AL");
            avatar->setObjectName("avatar");
            return avatar;
        };
        params.records = { record };
        TablesHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(1000, 300)));
        const auto texts = host.table->rowSurfaces()[1]->findChildren<ElegantLineText*>("cellText");
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0]->style().weightOr400(), 500);
        QCOMPARE(texts[1]->color(), QColor(Qt::red));
        QCOMPARE(texts[1]->style().weightOr400(), 700);
        auto* avatar = host.table->findChild<QWidget*>("avatar");
        QVERIFY(avatar && avatar->isVisible());
        QVERIFY(avatar->mapTo(&host.window, QPoint()).x() + avatar->width() + 12 <= texts[0]->mapTo(&host.window, QPoint()).x());
    }

    void foldsOnNarrowWindowsAndBack()
    {
        QStringList taps;
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name"), tablesColumn("Orders", Qt::AlignRight), tablesColumn("Stage", Qt::AlignLeft, 90) };
        params.records = { tablesRecord({ "Ada", "12", "Won" }, [&] { taps << "Ada"; }), tablesRecord({ "Bo", "3", "" }) };
        TablesHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(839, 400)));
        QVERIFY(host.table->isFolded());
        QVERIFY(!host.table->hasHeader());
        QList<QWidget*> surfaces = host.table->rowSurfaces();
        QCOMPARE(surfaces.size(), 2);
        QCOMPARE(static_cast<ElegantLineText*>(tablesNamed(surfaces[0], "foldedTitle")[0])->text(), QStringLiteral("Ada"));
        QCOMPARE(static_cast<ElegantLineText*>(tablesNamed(surfaces[0], "foldedTrailing")[0])->text(), QStringLiteral("Won"));
        QCOMPARE(tablesNamed(surfaces[0], "chevron").size(), 1);
        QCOMPARE(tablesNamed(surfaces[1], "chevron").size(), 0);
        QCOMPARE(tablesNamed(surfaces[1], "chevronBlank").size(), 0);
        QCOMPARE(surfaces[0]->findChild<QWidget*>("foldedFacts")->accessibleName(), QStringLiteral("Orders 12"));
        testing_kit::click(surfaces[0]);
        QCOMPARE(taps, QStringList { "Ada" });

        // Widening the window past 840 lays the same records out in columns again.
        host.window.resize(840, 400);
        QTRY_VERIFY(!host.table->isFolded());
        QVERIFY(host.table->hasHeader());
        QCOMPARE(host.table->rowSurfaces().size(), 3);
        host.window.resize(600, 400);
        QTRY_VERIFY(host.table->isFolded());
        QCOMPARE(host.table->rowSurfaces().size(), 2);
    }

    void longFactsAreCutButTheTooltipKeepsThemAll()
    {
        FakeClock clock;
        FigureTooltip::setClock(&clock);
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name"), tablesColumn("Note"), tablesColumn("City") };
        const QString note = QStringLiteral("Asked twice about the spring catalogue and the delivery windows for the north");
        params.records = { tablesRecord({ "Ada", note, "Leeds" }) };
        TablesHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(360, 300)));
        auto* facts = host.table->findChild<QWidget*>("foldedFacts");
        QVERIFY(facts);
        auto* tooltip = facts->findChild<FigureTooltip*>();
        QVERIFY(tooltip);
        QCOMPARE(tooltip->text(), note + QStringLiteral(" \u00B7 Leeds"));
        QCOMPARE(tooltip->delayMs(), 500);
        tablesHover(facts);
        clock.advance(499);
        QVERIFY(!tooltip->isShown());
        clock.advance(1);
        QVERIFY(tooltip->isShown());
        FigureTooltip::setClock(nullptr);
        // What is drawn fits the width and ends in an ellipsis.
        QVERIFY(facts->width() < facts->sizeHint().width());
        QVERIFY(facts->width() > 0);
    }

    void rebuildFromInsideATapIsSafe()
    {
        // An owner that replaces the records from the row's own tap.
        ElegantPageTableParams params;
        params.columns = { tablesColumn("Name") };
        TablesHost* hostPtr = nullptr;
        int taps = 0;
        params.records = { tablesRecord({ "Ada" }, [&] {
            ++taps;
            ElegantPageTableParams next = hostPtr->table->params();
            next.records << tablesRecord({ "Bo" });
            hostPtr->table->setParams(next);
        }) };
        TablesHost host(params);
        hostPtr = &host;
        QVERIFY(testing_kit::showAt(&host.window, QSize(1000, 300)));
        testing_kit::click(host.table->rowSurfaces()[1]);
        QCOMPARE(taps, 1);
        QCOMPARE(host.table->rowSurfaces().size(), 3);
        QVERIFY(testing_kit::drainEvents()); // the replaced rows are deleted later, out of their own tap
        QCOMPARE(taps, 1);

    }
};
QUENBY_TEST(PageTableTest)

#include "page_table_test.moc"
