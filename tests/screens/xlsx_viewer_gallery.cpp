#include "event_helpers.h"
#include "sheet_archives.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/workbook_buffer.h"
#include "theme/active_theme.h"
#include "widgets/artifact_formats/sheet/xlsx_viewer.h"

#include <QTest>

namespace {

QByteArray xlsxViewerGallerySheet(const QList<QStringList>& rows)
{
    QList<QPair<QString, QString>> cells;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            if (!rows[r][c].isEmpty())
                cells.append({ QString(QChar(u'A' + c)) + QString::number(r + 1), rows[r][c] });
        }
    }
    return sheetArchives::sheetXml(cells);
}

QByteArray xlsxViewerGalleryBook()
{
    const QByteArray sales = xlsxViewerGallerySheet({
        { "Week", "Channel", "Orders", "Revenue", "Comment" },
        { "2024-W14", "Web", "412", "10230.50", "" },
        { "2024-W14", "Shop", "188", "4120.00", "Easter weekend" },
        { "2024-W15", "Web", "398", "9870.25", "" },
        { "2024-W15", "Shop", "201", "4480.10", "" },
        { "2024-W16", "Web", "455", "11310.00", "Spring menu launched; a comment long enough to be cut in its cell" },
        { "2024-W16", "Shop", "240", "5302.75", "" },
    });
    const QByteArray staff = xlsxViewerGallerySheet({ { "Name", "", "Hours" }, { "Ana", "Kitchen", "38" }, { "Noor", "Floor", "24" } });
    return sheetArchives::workbook({ { "Sales", sales }, { "Staff", staff }, { "Suppliers", xlsxViewerGallerySheet({ { "Name" } }) },
                                     { "Notes 2024", xlsxViewerGallerySheet({}) } });
}

} // namespace

// Shots of the workbook viewer: the first sheet, another sheet chosen by its tab, and a workbook without
// sheets, in both themes.
class XlsxViewerGallery : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);

        const auto buffer = XlsxBuffer::fromBytes(xlsxViewerGalleryBook());
        {
            XlsxViewer viewer(buffer);
            testing_kit::showAt(&viewer, QSize(820, 420));
            testing_kit::drainEvents();
            testing_kit::saveShot(&viewer, QStringLiteral("xlsx_viewer_sales_") + theme);
            viewer.selectSheet(QStringLiteral("Staff"));
            testing_kit::drainEvents();
            testing_kit::saveShot(&viewer, QStringLiteral("xlsx_viewer_staff_") + theme);
            viewer.selectSheet(QStringLiteral("Sales"));
        }
        const auto empty = XlsxBuffer::fromBytes(sheetArchives::storedZip({ { "xl/workbook.xml", "<workbook/>" } }));
        XlsxViewer nothing(empty);
        testing_kit::showAt(&nothing, QSize(520, 240));
        testing_kit::drainEvents();
        testing_kit::saveShot(&nothing, QStringLiteral("xlsx_viewer_empty_") + theme);
    }
};

QUENBY_TEST(XlsxViewerGallery)
#include "xlsx_viewer_gallery.moc"
