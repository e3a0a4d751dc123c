#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/csv_buffer.h"
#include "theme/active_theme.h"
#include "widgets/artifact_formats/sheet/csv_grid.h"
#include "widgets/artifact_formats/sheet/sheet_grid_view.h"

#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QByteArray kCsvGridGalleryTable =
    "sku,product,supplier,qty,unit price,note\n"
    "A-100,Asparagus (green),Verdi Farms,24,3.40,\"Arrives Friday, before 9\"\n"
    "A-101,Asparagus (white),Verdi Farms,12,4.10,\n"
    "B-220,Brioche buns,Maison Lune,60,0.85,Ask for the seeded ones\n"
    "C-310,Crème fraîche,Lait du Val,8,2.95,\n"
    "D-044,Dill,Herb & Co,5,1.20,\"Needed for the \"\"spring\"\" plate\"\n"
    "E-507,Eggs (free range),Hill Farm,180,0.32,\n"
    "F-009,Fennel,Verdi Farms,10,1.75,A very long note that runs past the edge of its column and is cut with an ellipsis\n"
    "G-118,Gruyère,Fromagerie Alp,3,18.40,\n";

struct CsvGridGalleryView {
    CsvGridGalleryView()
        : buffer(CsvBuffer::fromBytes(kCsvGridGalleryTable))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new CsvGrid(buffer, &window);
        layout->addWidget(grid);
        testing_kit::showAt(&window, QSize(960, 520));
        testing_kit::drainEvents();
    }
    QWidget window;
    std::shared_ptr<CsvBuffer> buffer;
    CsvGrid* grid;
};

} // namespace

// Shots of the spreadsheet editor: the grid with a cell being edited, the column menu and the row menu,
// in both themes.
class CsvGridGallery : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);

        CsvGridGalleryView v;
        SheetGridView* grid = v.grid->grid();
        grid->setCurrentIndex(grid->model()->index(2, 1));
        testing_kit::drainEvents();
        testing_kit::settleAnimations();
        testing_kit::saveShot(&v.window, QStringLiteral("csv_grid_editing_") + theme);

        v.grid->showColumnMenu(2, QPoint(420, 60));
        testing_kit::drainEvents();
        testing_kit::settleAnimations();
        testing_kit::saveShot(&v.window, QStringLiteral("csv_grid_column_menu_") + theme);

        v.grid->runRowAction(CsvGrid::RowAction::copy, v.buffer->rows()[0].id);
        v.grid->showRowMenu(v.buffer->rows()[6].id, QPoint(40, 470));
        testing_kit::drainEvents();
        testing_kit::settleAnimations();
        testing_kit::saveShot(&v.window, QStringLiteral("csv_grid_row_menu_") + theme);
        v.grid->dismissMenu();
        testing_kit::drainEvents();
    }
};

QUENBY_TEST(CsvGridGallery)
#include "csv_grid_gallery.moc"
