#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/lists/sortable_table.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

namespace kit_tables_sortable {

struct SortCampaign {
    QString name;
    std::optional<double> spend;
};

QList<ElegantTableColumn<SortCampaign>> sortColumns()
{
    ElegantTableColumn<SortCampaign> name;
    name.title = QStringLiteral("Campaign");
    name.cellBuilder = [](QWidget*, const SortCampaign& c) { return new QLabel(c.name); };
    name.sortValue = [](const SortCampaign& c) { return QVariant(c.name); };
    name.size = ElegantColumnSizeFlex { 4 };
    ElegantTableColumn<SortCampaign> spend;
    spend.title = QStringLiteral("Spend");
    spend.cellBuilder = [](QWidget*, const SortCampaign& c) { return new QLabel(c.spend ? QString::number(*c.spend) : QStringLiteral("\u2014")); };
    spend.sortValue = [](const SortCampaign& c) { return c.spend ? QVariant(*c.spend) : QVariant(); };
    spend.size = ElegantColumnSizeFlex { 2 };
    spend.alignment = Qt::AlignRight;
    ElegantTableColumn<SortCampaign> action;
    action.title = QString();
    action.cellBuilder = [](QWidget*, const SortCampaign&) {
        auto* l = new QLabel(QStringLiteral("Open"));
        l->setObjectName("action");
        return l;
    };
    action.size = ElegantColumnSizeFixed { 60 };
    ElegantTableColumn<SortCampaign> status;
    status.title = QStringLiteral("Status");
    status.cellBuilder = [](QWidget*, const SortCampaign& c) { return new QLabel(c.spend ? QStringLiteral("Running long") : QStringLiteral("Off")); };
    status.size = ElegantColumnSizeContent {};
    return { name, spend, action, status };
}

const QList<SortCampaign> kSortCampaigns { { "Spring", 120 }, { "Autumn", std::nullopt }, { "Winter", 40 }, { "Summer", 300 } };

// The owner: keeps the sort, reorders its records and rebuilds the table.
struct SortOwner {
    QList<std::optional<ElegantTableSort>> reported;
    QStringList tapped;
    std::optional<ElegantTableSort> sort;
    ElegantTable<SortCampaign>* table = nullptr;

    ElegantTableParams<SortCampaign> params()
    {
        ElegantTableParams<SortCampaign> p;
        p.columns = sortColumns();
        p.rows = ElegantTable<SortCampaign>::sorted(kSortCampaigns, p.columns, sort);
        p.sort = sort;
        p.onSortChanged = [this](std::optional<ElegantTableSort> next) {
            reported << next;
            sort = next;
            table->setParams(params());
        };
        p.onRowTap = [this](const SortCampaign& c) { tapped << c.name; };
        p.rowLabel = [](const SortCampaign& c) { return QStringLiteral("Campaign ") + c.name; };
        return p;
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& c : table->params().rows)
            list << c.name;
        return list;
    }
};

} // namespace kit_tables_sortable
using namespace kit_tables_sortable;

Q_DECLARE_METATYPE(std::optional<ElegantTableSort>)

// The sortable table: the sort cycle, what the owner gets, empty tables, stripes and hover, and widths.
class SortableTableTest : public QObject {
    Q_OBJECT
private slots:
    void nextSortCycles_data()
    {
        QTest::addColumn<std::optional<ElegantTableSort>>("current");
        QTest::addColumn<int>("column");
        QTest::addColumn<std::optional<ElegantTableSort>>("next");
        using S = ElegantTableSort;
        const auto asc = ElegantSortDirection::ascending;
        const auto desc = ElegantSortDirection::descending;
        QTest::newRow("none starts descending") << std::optional<S>() << 1 << std::optional(S { 1, desc });
        QTest::newRow("descending turns ascending") << std::optional(S { 1, desc }) << 1 << std::optional(S { 1, asc });
        QTest::newRow("ascending drops the sort") << std::optional(S { 1, asc }) << 1 << std::optional<S>();
        QTest::newRow("another column starts descending") << std::optional(S { 0, asc }) << 1 << std::optional(S { 1, desc });
    }
    void nextSortCycles()
    {
        QFETCH(std::optional<ElegantTableSort>, current);
        QFETCH(int, column);
        QFETCH(std::optional<ElegantTableSort>, next);
        QCOMPARE(elegantNextSort(current, column), next);
    }

    void ownerSortsWithMissingValuesLast()
    {
        const auto columns = sortColumns();
        auto names = [&](std::optional<ElegantTableSort> sort) {
            QStringList list;
            for (const auto& c : ElegantTable<SortCampaign>::sorted(kSortCampaigns, columns, sort))
                list << c.name;
            return list;
        };
        QCOMPARE(names(std::nullopt), (QStringList { "Spring", "Autumn", "Winter", "Summer" }));
        QCOMPARE(names(ElegantTableSort { 1, ElegantSortDirection::descending }), (QStringList { "Summer", "Spring", "Winter", "Autumn" }));
        QCOMPARE(names(ElegantTableSort { 1, ElegantSortDirection::ascending }), (QStringList { "Winter", "Spring", "Summer", "Autumn" }));
        QCOMPARE(names(ElegantTableSort { 0, ElegantSortDirection::ascending }), (QStringList { "Autumn", "Spring", "Summer", "Winter" }));
        // A column without a sort value leaves the order alone.
        QCOMPARE(names(ElegantTableSort { 2, ElegantSortDirection::ascending }), (QStringList { "Spring", "Autumn", "Winter", "Summer" }));
    }

    void headerTapsCycleThroughTheOwner()
    {
        SortOwner owner;
        ElegantTable<SortCampaign> table(ElegantTableParams<SortCampaign> {});
        owner.table = &table;
        table.setParams(owner.params());
        QVERIFY(testing_kit::showAt(&table, QSize(700, 400)));

        auto tapSpend = [&] { testing_kit::click(table.headerCells()[1]); };
        tapSpend();
        QCOMPARE(owner.reported.last(), std::optional(ElegantTableSort { 1, ElegantSortDirection::descending }));
        QCOMPARE(owner.names(), (QStringList { "Summer", "Spring", "Winter", "Autumn" }));
        QCOMPARE(table.headerCells()[1]->direction(), std::optional(ElegantSortDirection::descending));
        QVERIFY(!table.headerCells()[0]->direction());
        tapSpend();
        QCOMPARE(owner.reported.last(), std::optional(ElegantTableSort { 1, ElegantSortDirection::ascending }));
        QCOMPARE(table.headerCells()[1]->direction(), std::optional(ElegantSortDirection::ascending));
        tapSpend();
        QCOMPARE(owner.reported.last(), std::optional<ElegantTableSort>());
        QCOMPARE(owner.names(), (QStringList { "Spring", "Autumn", "Winter", "Summer" }));
        QVERIFY(!table.headerCells()[1]->direction());

        // Another column after the first starts descending; the keyboard works too.
        tapSpend();
        table.headerCells()[0]->setFocus();
        testing_kit::pressKey(table.headerCells()[0], Qt::Key_Space);
        QCOMPARE(owner.reported.last(), std::optional(ElegantTableSort { 0, ElegantSortDirection::descending }));

        // A column without a sort value calls nothing.
        const qsizetype before = owner.reported.size();
        QVERIFY(!table.headerCells()[2]->isSortable());
        testing_kit::click(table.headerCells()[2]);
        table.tapHeader(2);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(owner.reported.size(), before);

    }

    void rowsTapStripeAndHover()
    {
        SortOwner owner;
        ElegantTable<SortCampaign> table(ElegantTableParams<SortCampaign> {});
        owner.table = &table;
        table.setParams(owner.params());
        QVERIFY(testing_kit::showAt(&table, QSize(700, 400)));
        const auto rows = table.rowViews();
        QCOMPARE(rows.size(), 4);
        QVERIFY(!table.emptyLine());
        QCOMPARE(rows[1]->accessibleName(), QStringLiteral("Campaign Autumn"));
        QVERIFY(!rows[0]->baseFill());
        QCOMPARE(rows[1]->baseFill(), std::optional(ColorMath::withAlpha(Qt::black, 0.025)));
        QVERIFY(!rows[2]->baseFill());
        QCOMPARE(rows[3]->baseFill(), std::optional(ColorMath::withAlpha(Qt::black, 0.025)));
        // A hovered striped row shows the hover fill, not the stripe.
        const QPointF at(2, 2);
        QEnterEvent enter(at, at, rows[1]->mapToGlobal(at));
        QApplication::sendEvent(rows[1], &enter);
        QCOMPARE(rows[1]->baseFill(), std::optional(AppTheme::subtleOverlay(rows[1], 0.05)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(rows[1], &leave);
        QCOMPARE(rows[1]->baseFill(), std::optional(ColorMath::withAlpha(Qt::black, 0.025)));

        testing_kit::click(rows[2]);
        rows[0]->setFocus();
        testing_kit::pressKey(rows[0], Qt::Key_Return);
        QCOMPARE(owner.tapped, (QStringList { "Winter", "Spring" }));
        QCOMPARE(rows[0]->cursor().shape(), Qt::PointingHandCursor);
    }

    void emptyTableKeepsItsHeader()
    {
        ElegantTableParams<SortCampaign> params;
        params.columns = sortColumns();
        params.onRowTap = [](const SortCampaign&) {};
        params.rowLabel = [](const SortCampaign& c) { return c.name; };
        ElegantTable<SortCampaign> table(params);
        QVERIFY(testing_kit::showAt(&table, QSize(600, 300)));
        QCOMPARE(table.headerCells().size(), 4);
        QVERIFY(table.header()->isVisible());
        QVERIFY(table.rowViews().isEmpty());
        auto* empty = qobject_cast<ElegantLineText*>(table.emptyLine());
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("Nothing to show yet."));
        QCOMPARE(empty->color(), QColor::fromRgba(0xFF8C887F));
        QCOMPARE(empty->mapTo(&table, QPoint()).y(), table.header()->height() + 24);
    }

    void columnWidthsFollowTheirRules()
    {
        SortOwner owner;
        ElegantTable<SortCampaign> table(ElegantTableParams<SortCampaign> {});
        owner.table = &table;
        table.setParams(owner.params());
        QVERIFY(testing_kit::showAt(&table, QSize(800, 400)));
        auto boxesOf = [](ElegantInkSurface* surface) {
            auto* layout = qobject_cast<ElegantColumnsLayout*>(surface->child()->layout());
            return layout->columnBoxes(layout->geometry());
        };
        const QList<QRectF> header = boxesOf(table.header());
        // The content column is as wide as its widest cell; fixed is exact; flex 4 is twice flex 2.
        QCOMPARE(header[3].width(), std::round(table.contentWidth(3)));
        QVERIFY(table.contentWidth(3) >= QLabel(QStringLiteral("Running long")).sizeHint().width());
        QCOMPARE(header[2].width(), 60.0);
        QVERIFY(qAbs(header[0].width() - 2 * header[1].width()) <= 1);
        const qreal inner = table.header()->width() - 32;
        QVERIFY(qAbs(header[0].width() + header[1].width() + header[2].width() + header[3].width() + 3 * 12 - inner) <= 1);
        for (ElegantInkSurface* row : table.rowViews()) {
            const QList<QRectF> cells = boxesOf(row);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(cells[i].left(), header[i].left());
                QCOMPARE(cells[i].width(), header[i].width());
            }
        }
        // Right-aligned cells end at their column's right edge.
        auto* spend = table.rowViews()[0]->findChildren<QLabel*>()[1];
        QCOMPARE(spend->geometry().right() + 1.0, header[1].right());
    }
};
QUENBY_TEST(SortableTableTest)

#include "sortable_table_test.moc"
