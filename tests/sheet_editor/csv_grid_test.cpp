#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/csv_buffer.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "widgets/artifact_formats/sheet/csv_grid.h"
#include "widgets/artifact_formats/sheet/csv_grid_model.h"
#include "widgets/artifact_formats/sheet/sheet_grid_view.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<int> csvGridTestIds(const CsvBuffer& buffer)
{
    QList<int> ids;
    for (const CsvRow& row : buffer.rows())
        ids.append(row.id);
    return ids;
}

QStringList csvGridTestColumn(const CsvBuffer& buffer, int column) { return buffer.columnCells(column); }

// The editor in a window of its own.
struct CsvGridTestView {
    explicit CsvGridTestView(const QByteArray& bytes, QSize size = QSize(900, 600))
        : buffer(CsvBuffer::fromBytes(bytes))
    {
        grid = new CsvGrid(buffer, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        testing_kit::showAt(&window, size);
        testing_kit::drainEvents();
    }
    SheetGridView* view() const { return grid->grid(); }
    QPoint cellCentre(int row, int column) const { return view()->visualRect(view()->model()->index(row, column)).center(); }
    QStringList menuLabels() const
    {
        QStringList labels;
        ElegantPopupMenu* menu = grid->openMenu();
        for (int i = 0; menu && i < menu->shownIndices().size(); ++i)
            labels.append(menu->shownLabel(i));
        return labels;
    }
    // Chooses the open menu's entry with that label.
    bool choose(const QString& label)
    {
        ElegantPopupMenu* menu = grid->openMenu();
        const QStringList labels = menuLabels();
        const int index = int(labels.indexOf(label));
        if (!menu || index < 0)
            return false;
        menu->choose(index);
        testing_kit::drainEvents();
        return true;
    }
    QWidget window;
    std::shared_ptr<CsvBuffer> buffer;
    CsvGrid* grid;
};

} // namespace

class CsvGridTest : public QObject {
    Q_OBJECT
private slots:
    void columnLettersAreBijectiveBase26_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("letters");
        QTest::newRow("first") << 0 << "A";
        QTest::newRow("last single") << 25 << "Z";
        QTest::newRow("first double") << 26 << "AA";
        QTest::newRow("second double") << 27 << "AB";
        QTest::newRow("B after AZ") << 52 << "BA";
        QTest::newRow("last double") << 701 << "ZZ";
        QTest::newRow("first triple") << 702 << "AAA";
    }
    void columnLettersAreBijectiveBase26()
    {
        QFETCH(int, index);
        QFETCH(QString, letters);
        QCOMPARE(CsvGrid::columnLetter(index), letters);
    }

    void menusStayInsideTheWindow_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("origin");
        // A window of 800 by 600; 7 entries estimate 38 × 7 + 16 = 282 high.
        QTest::newRow("room everywhere") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("near the right edge") << QPoint(700, 100) << QPoint(800 - 8 - 220, 100);
        QTest::newRow("near the bottom edge") << QPoint(100, 500) << QPoint(100, 600 - 8 - 282);
        QTest::newRow("in the top left corner") << QPoint(2, 3) << QPoint(8, 8);
    }
    void menusStayInsideTheWindow()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, origin);
        QCOMPARE(CsvGrid::menuOrigin(pointer, QSize(800, 600), 7), origin);
    }

    // A click on a data cell edits it at once; the first keystroke marks the buffer dirty before the cell
    // is left, and Enter moves one row down.
    void typingReachesTheBufferAtOnce()
    {
        CsvGridTestView v("name,qty\nnuts,2\nfigs,3");
        QSignalSpy changed(v.buffer.get(), &ChangeNotifier::changed);
        QTest::mouseClick(v.view()->viewport(), Qt::LeftButton, {}, v.cellCentre(0, 1));
        testing_kit::drainEvents();
        QVERIFY(v.view()->isEditing());
        QCOMPARE(v.grid->cellRef(), QStringLiteral("B1"));
        auto* editor = qobject_cast<QLineEdit*>(v.view()->openEditor());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_7);
        QVERIFY(v.buffer->isDirty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(v.buffer->rows()[0].cells[1], QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Return);
        testing_kit::drainEvents();
        QCOMPARE(v.grid->cellRef(), QStringLiteral("B2"));
        QCOMPARE(v.buffer->serialize(), QByteArray("name,qty\r\nnuts,7\r\nfigs,3"));
    }

    // A click on a row number opens the row menu; it starts no editing.
    void rowNumberOpensTheRowMenu()
    {
        CsvGridTestView v("a,b\n1,2\n3,4");
        QHeaderView* numbers = v.view()->verticalHeader();
        const QPoint at(numbers->width() / 2, numbers->sectionViewportPosition(1) + 10);
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, at);
        testing_kit::drainEvents();
        QVERIFY(!v.view()->isEditing());
        QCOMPARE(v.menuLabels(), (QStringList { "Insert row above", "Insert row below", "Duplicate row", "Copy row",
                                                "Paste row above", "Paste row below", "Delete row(s)" }));
        // Pasting is off until a row was copied in this view.
        QVERIFY(v.choose("Paste row below"));
        QVERIFY(v.grid->openMenu());
        QVERIFY(!v.buffer->isDirty());
        QVERIFY(v.choose("Copy row"));
        QVERIFY(v.grid->hasCopiedRow());
        v.grid->showRowMenu(v.buffer->rows()[0].id, QPoint(20, 20));
        QVERIFY(v.choose("Paste row above"));
        QCOMPARE(v.buffer->serialize(), QByteArray("a,b\r\n3,4\r\n1,2\r\n3,4"));
        QCOMPARE(v.grid->model()->rowCount(), 3);
    }

    void columnMenuCopiesPastesAndRefuses()
    {
        CsvGridTestView v("a,b,c\n1,2,3");
        QTest::mouseClick(v.grid->letters()->letter(1), Qt::LeftButton);
        testing_kit::drainEvents();
        QCOMPARE(v.menuLabels(), (QStringList { "Insert column left", "Insert column right", "Move column left", "Move column right",
                                                "Rename column", "Copy column", "Paste column before", "Paste column after",
                                                "Delete column" }));
        QVERIFY(v.choose("Copy column"));
        v.grid->showColumnMenu(2, QPoint(30, 30));
        QVERIFY(v.choose("Paste column after"));
        QCOMPARE(v.buffer->headers(), (QStringList { "a", "b", "c", "b (copy)" }));
        QCOMPARE(csvGridTestColumn(*v.buffer, 3), QStringList { "2" });

        const int generation = v.grid->gridGeneration();
        v.grid->runColumnAction(CsvGrid::ColumnAction::insertLeft, 0);
        QCOMPARE(v.buffer->headers().first(), QStringLiteral("column_5"));
        QCOMPARE(v.grid->gridGeneration(), generation + 1);
        v.grid->runColumnAction(CsvGrid::ColumnAction::moveLeft, 0);
        v.grid->runColumnAction(CsvGrid::ColumnAction::moveRight, 4);
        QCOMPARE(v.buffer->headers(), (QStringList { "column_5", "a", "b", "c", "b (copy)" }));
        QCOMPARE(v.grid->letters()->letter(4) != nullptr, true);
    }

    // The last column stays, but the grid is made anew all the same.
    void lastColumnCannotBeDeleted()
    {
        CsvGridTestView v("only\nx");
        const int generation = v.grid->gridGeneration();
        v.grid->showColumnMenu(0, QPoint(40, 40));
        QVERIFY(v.choose("Delete column"));
        QCOMPARE(v.buffer->headers(), QStringList { "only" });
        QVERIFY(!v.buffer->isDirty());
        QCOMPARE(v.grid->gridGeneration(), generation + 1);
        v.view()->setCurrentIndex(v.view()->model()->index(0, 0));
        v.grid->toolButton("Delete column")->activate();
        QCOMPARE(v.buffer->headers(), QStringList { "only" });
    }

    // Renaming trims what was typed; a name of spaces changes nothing.
    void renameTrimsAndIgnoresBlank()
    {
        CsvGridTestView v("a,b\n1,2");
        v.grid->renameColumnTo(1, QStringLiteral("   "));
        QVERIFY(!v.buffer->isDirty());
        v.grid->renameColumnTo(1, QStringLiteral("  price "));
        QCOMPARE(v.buffer->headers(), (QStringList { "a", "price" }));
    }

    void toolbarInsertsAtTheEndWithoutACurrentCell()
    {
        CsvGridTestView v("a\n1\n2");
        v.grid->toolButton("Insert row below")->activate();
        QCOMPARE(v.buffer->columnCells(0), (QStringList { "1", "2", "" }));
        QCOMPARE(v.grid->model()->rowCount(), 3);
        v.grid->toolButton("Insert column")->activate();
        QCOMPARE(v.buffer->headers(), (QStringList { "a", "column_2" }));
        QCOMPARE(v.grid->nameBox()->text(), QStringLiteral("—"));
    }

    // Dragging a row by its number reorders the buffer, unless a filter hides rows: then only the grid's
    // order changes. Deleting the selection deletes only shown rows.
    void draggingWhileFilteredKeepsTheBufferOrder()
    {
        CsvGridTestView v("fruit\napple\nbanana\napricot\ncherry");
        const QList<int> before = csvGridTestIds(*v.buffer);
        QHeaderView* numbers = v.view()->verticalHeader();
        numbers->moveSection(0, 2);
        QCOMPARE(v.buffer->columnCells(0), (QStringList { "banana", "apricot", "apple", "cherry" }));
        QCOMPARE(numbers->logicalIndex(0), 0); // the numbers stay in grid order

        v.grid->setFilter(0, QStringLiteral("ap"));
        QCOMPARE(v.grid->model()->rowCount(), 2);
        const QList<int> filteredBefore = csvGridTestIds(*v.buffer);
        numbers->moveSection(0, 1);
        QCOMPARE(csvGridTestIds(*v.buffer), filteredBefore);
        QCOMPARE(v.grid->model()->data(v.grid->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("apple"));

        v.view()->setCurrentIndex(v.view()->model()->index(0, 0));
        v.view()->selectionModel()->select(QItemSelection(v.view()->model()->index(0, 0), v.view()->model()->index(1, 0)),
                                           QItemSelectionModel::ClearAndSelect);
        v.grid->toolButton("Delete selected row(s)")->activate();
        QCOMPARE(v.buffer->columnCells(0), (QStringList { "banana", "cherry" }));
        v.grid->resetFilter();
        QCOMPARE(v.grid->model()->rowCount(), 2);
        Q_UNUSED(before);
    }

    // "Delete row(s)" on a row outside the selected range deletes that row alone.
    void deleteOutsideTheSelectionDeletesOneRow()
    {
        CsvGridTestView v("n\n1\n2\n3\n4");
        v.view()->setCurrentIndex(v.view()->model()->index(0, 0));
        v.view()->selectionModel()->select(QItemSelection(v.view()->model()->index(0, 0), v.view()->model()->index(1, 0)),
                                           QItemSelectionModel::ClearAndSelect);
        QCOMPARE(v.grid->selectedRowIds().size(), 2);
        v.grid->runRowAction(CsvGrid::RowAction::remove, v.buffer->rows()[3].id);
        QCOMPARE(v.buffer->columnCells(0), (QStringList { "1", "2", "3" }));
        v.grid->runRowAction(CsvGrid::RowAction::remove, v.buffer->rows()[1].id);
        QCOMPARE(v.buffer->columnCells(0), QStringList { "3" });
    }

    void sortingChangesOnlyTheGrid()
    {
        CsvGridTestView v("n\nb\nc\na");
        v.view()->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(v.grid->model()->data(v.grid->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("a"));
        QCOMPARE(v.buffer->columnCells(0), (QStringList { "b", "c", "a" }));
        QVERIFY(!v.buffer->isDirty());
    }

    // A long text is cut in the cell and shown whole by the tooltip.
    void longCellShowsItsWholeTextInTheTooltip()
    {
        const QString longText = QString(60, u'x') + QStringLiteral(" end");
        CsvGridTestView v(("a\n" + longText).toUtf8());
        QCOMPARE(v.view()->tooltipTextAt(v.cellCentre(0, 0)), longText);
        QCOMPARE(v.view()->tooltipTextAt(QPoint(5, 500)), QString());
    }
};

QUENBY_TEST(CsvGridTest)
#include "csv_grid_test.moc"
