#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/lists/list_section_card.h"
#include "theme/ui/elegant/lists/page_table_parts.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

ElegantListRow listCardRow(const QString& title, std::function<void()> onTap, std::optional<QChar> icon = std::nullopt)
{
    ElegantListRow row;
    row.title = title;
    row.onTap = std::move(onTap);
    row.icon = icon;
    return row;
}

QPoint listCardAt(QWidget* w, QWidget* root) { return w->mapTo(root, QPoint()); }

} // namespace

// The list section card (heading, rows, dividers, taps) and the form card.
class ListSectionCardTest : public QObject {
    Q_OBJECT
private slots:
    void dividersSitBetweenRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void dividersSitBetweenRows()
    {
        QFETCH(int, count);
        QStringList taps;
        ElegantListSectionCardParams params;
        params.title = QStringLiteral("ACCOUNT");
        for (int i = 0; i < count; ++i)
            params.rows << listCardRow(QStringLiteral("Row %1").arg(i), [&taps, i] { taps << QString::number(i); });
        ElegantListSectionCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(400, 400)));
        QCOMPARE(card.findChildren<ElegantDivider*>().size(), count - 1);
        for (auto* divider : card.findChildren<ElegantDivider*>()) {
            QCOMPARE(divider->margin(), QMargins(16, 0, 16, 0));
            QCOMPARE(divider->opacity(), 0.04);
        }
        QCOMPARE(card.rowTiles().size(), count);
        testing_kit::click(card.rowTiles().last());
        QCOMPARE(taps, QStringList { QString::number(count - 1) });
        QCOMPARE(card.card()->params().radius, 6.0);
        QCOMPARE(card.card()->params().padding, QMargins());
    }

    void headingTapsOnlyWithACallback()
    {
        int taps = 0;
        ElegantListSectionCardParams params;
        params.title = QStringLiteral("SIGN OUT");
        params.rows = { listCardRow("Sign out", [] {}) };
        {
            ElegantListSectionCard card(params);
            QVERIFY(testing_kit::showAt(&card, QSize(400, 300)));
            QCOMPARE(card.heading()->cursor().shape(), Qt::ArrowCursor);
            testing_kit::click(card.heading());
        }
        params.onTitleTap = [&taps] { ++taps; };
        auto* dot = new QWidget;
        dot->setFixedSize(6, 6);
        params.titleTrailing = dot;
        ElegantListSectionCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(400, 300)));
        QCOMPARE(card.heading()->cursor().shape(), Qt::PointingHandCursor);
        testing_kit::click(card.heading(), QPoint(card.heading()->width() - 2, card.heading()->height() / 2));
        QCOMPARE(taps, 1);
        // The heading hugs its content (4 on its left, 8 before the trailing control) and sits 12 above the card.
        auto* title = card.findChild<QWidget*>("sectionTitle");
        QCOMPARE(listCardAt(title, &card).x(), 4);
        QCOMPARE(listCardAt(dot, &card).x(), 4 + title->width() + 8);
        QVERIFY(card.heading()->width() < card.width());
        QCOMPARE(listCardAt(card.card(), &card).y(), card.heading()->height() + 12);
    }

    void rowTitlesLineUpWithOrWithoutGlyph()
    {
        ElegantListSectionCardParams params;
        params.title = QStringLiteral("SETTINGS");
        params.rows = { listCardRow("With a glyph", [] {}, QChar(0xE10F)), listCardRow("Without", [] {}) };
        auto chip = [] {
            auto* label = new QLabel("4");
            label->setObjectName("countChip");
            return label;
        };
        params.rows[1].countChip = chip;
        ElegantListSectionCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(400, 300)));
        auto titles = card.findChildren<QWidget*>("rowTitle");
        QCOMPARE(titles.size(), 2);
        QCOMPARE(listCardAt(titles[0], &card).x(), listCardAt(titles[1], &card).x());
        QCOMPARE(listCardAt(titles[0], card.rowTiles()[0]).x(), 16 + 20 + 14);
        QVERIFY(card.rowTiles()[0]->findChild<QWidget*>("rowIcon"));
        QVERIFY(card.rowTiles()[1]->findChild<QWidget*>("rowBlank"));
        // The count chip stands 8 before the chevron.
        auto* badge = card.findChild<QWidget*>("countChip");
        auto* chevron = card.rowTiles()[1]->findChild<QWidget*>("chevron");
        QCOMPARE(listCardAt(badge, &card).x() + badge->width() + 8, listCardAt(chevron, &card).x());
        QCOMPARE(card.rowTiles()[0]->accessibleName(), QStringLiteral("With a glyph"));
    }

    void longRowTitlesStopAtTwoLines()
    {
        ElegantListSectionCardParams params;
        params.title = QStringLiteral("HELP");
        params.rows = { listCardRow(QStringLiteral("A very long row title that has to wrap onto more lines than the row allows for it"), [] {}) };
        ElegantListSectionCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(220, 400)));
        auto* title = card.findChild<QWidget*>("rowTitle");
        const TextStyle style = ElegantListSectionCard::rowTitleStyle(title);
        QCOMPARE(title->height(), int(std::ceil(2 * style.size * *style.height)));
        // Inside a page column that does not stretch it, the tile still grows to hold both lines.
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* inPage = new ElegantListSectionCard(params);
        column->addWidget(inPage);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(220, 600)));
        auto* pageTitle = inPage->findChild<QWidget*>("rowTitle");
        QCOMPARE(pageTitle->height(), int(std::ceil(2 * style.size * *style.height)));
    }

    void formCardFramesItsChild()
    {
        auto* child = new QLabel("Form");
        FormCard form(child);
        QVERIFY(testing_kit::showAt(&form, QSize(300, 200)));
        QCOMPARE(form.card()->params().padding, QMargins(16, 16, 16, 16));
        QCOMPARE(form.card()->params().radius, 6.0);
        QCOMPARE(form.card()->params().elevation, ElegantElevation::standard);
        QVERIFY(!form.card()->look().border);
        QCOMPARE(child->mapTo(&form, QPoint()), QPoint(16, 16));
    }
};
QUENBY_TEST(ListSectionCardTest)

#include "list_section_card_test.moc"
