#include "event_helpers.h"
#include "sheet_archives.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/workbook_buffer.h"
#include "theme/pressable_widget.h"
#include "widgets/artifact_formats/sheet/sheet_grid_view.h"
#include "widgets/artifact_formats/sheet/xlsx_viewer.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray xlsxViewerTestSheet(const QByteArray& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

std::shared_ptr<XlsxBuffer> xlsxViewerTestBook()
{
    return XlsxBuffer::fromBytes(sheetArchives::workbook({
        { "People", xlsxViewerTestSheet("<row r=\"1\"><c r=\"A1\"><v>Name</v></c></row>"
                                        "<row r=\"2\"><c r=\"A2\"><v>Ana</v></c><c r=\"B2\"><v>41</v></c></row>") },
        { "Totals", xlsxViewerTestSheet("<row r=\"1\"><c r=\"A1\"><v>Sum</v></c></row>") },
        { "Empty", xlsxViewerTestSheet("") },
    }));
}

} // namespace

class XlsxViewerTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheFirstSheetWithTitles()
    {
        const auto buffer = xlsxViewerTestBook();
        XlsxViewer viewer(buffer);
        testing_kit::showAt(&viewer, QSize(700, 400));
        QCOMPARE(viewer.selectedSheet(), QStringLiteral("People"));
        QAbstractItemModel* model = viewer.grid()->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Column 2"));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("41"));
        QCOMPARE(viewer.tabs().size(), 3);
        QVERIFY(!viewer.boundNote()->isVisible());

        // Clicks never edit and the buffer stays clean.
        QTest::mouseClick(viewer.grid()->viewport(), Qt::LeftButton, {},
                          viewer.grid()->visualRect(model->index(0, 0)).center());
        testing_kit::drainEvents();
        QVERIFY(!viewer.grid()->isEditing());
        QVERIFY(!buffer->isDirty());
    }

    void tabsSelectSheetsAndTellTheBuffer()
    {
        const auto buffer = xlsxViewerTestBook();
        XlsxViewer viewer(buffer);
        testing_kit::showAt(&viewer, QSize(700, 400));
        QSignalSpy changed(buffer.get(), &ChangeNotifier::changed);
        QTest::mouseClick(viewer.tabs()[1], Qt::LeftButton);
        testing_kit::drainEvents();
        QCOMPARE(viewer.selectedSheet(), QStringLiteral("Totals"));
        QCOMPARE(buffer->activeSheetName(), std::optional<QString>(QStringLiteral("Totals")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(viewer.grid()->model()->rowCount(), 0);
        QCOMPARE(viewer.grid()->model()->columnCount(), 1);
        viewer.selectSheet(QStringLiteral("Empty"));
        QCOMPARE(viewer.grid()->model()->columnCount(), 0);

        // A view made again opens on the sheet the buffer remembers.
        XlsxViewer again(buffer);
        QCOMPARE(again.selectedSheet(), QStringLiteral("Empty"));
    }

    void workbookWithoutSheetsSaysSo()
    {
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::storedZip({ { "xl/workbook.xml", "<workbook/>" } }));
        XlsxViewer viewer(buffer);
        testing_kit::showAt(&viewer, QSize(500, 300));
        QVERIFY(viewer.emptyText());
        QCOMPARE(viewer.emptyText()->text(), QStringLiteral("Workbook contains no sheets."));
        QVERIFY(viewer.tabs().isEmpty());
        QVERIFY(!viewer.grid());
    }

    void sheetPastTheBoundsSaysSo()
    {
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::workbook({ { "Far", xlsxViewerTestSheet(
            "<row r=\"1\"><c r=\"A1\"><v>a</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>z</v></c></row>") } }));
        XlsxViewer viewer(buffer);
        testing_kit::showAt(&viewer, QSize(700, 400));
        QVERIFY(viewer.boundNote()->isVisible());
        QVERIFY(viewer.boundNote()->text().startsWith(QStringLiteral("Showing the first")));
    }
};

QUENBY_TEST(XlsxViewerTest)
#include "xlsx_viewer_test.moc"
