#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

TileSectionHeaderParams headerParams(const QString& title, bool open, bool tappable, std::optional<QString> summary = std::nullopt)
{
    TileSectionHeaderParams params;
    params.title = title;
    params.open = open;
    if (tappable)
        params.onTap = [] { };
    params.summary = std::move(summary);
    return params;
}

QWidget* trailingBox(int width)
{
    auto* view = new QLabel(QString(width / 6, u'x'));
    view->setMinimumWidth(0);
    return view;
}

} // namespace

// The section header in its two looks, and the chevron.
class TileSectionHeaderLooksTest : public QObject {
    Q_OBJECT
private slots:
    void metaMaxWidth()
    {
        QCOMPARE(TileSectionHeader::metaMaxWidth(300), 150.0);
        QVERIFY(std::isinf(TileSectionHeader::metaMaxWidth(std::numeric_limits<qreal>::infinity())));
        QVERIFY(std::isnan(TileSectionHeader::metaMaxWidth(std::numeric_limits<qreal>::quiet_NaN())));
    }

    void titlesByLook()
    {
        TileSectionHeader plain(headerParams(QStringLiteral("Daily social media check"), false, true));
        QVERIFY(!plain.isEditorial());
        QCOMPARE(plain.titleLabel()->text(), QStringLiteral("DAILY SOCIAL MEDIA CHECK"));
        TileSectionHeaderParams deck = headerParams(QStringLiteral("Daily social media check"), false, true);
        deck.editorial = true;
        TileSectionHeader editorial(deck);
        QCOMPARE(editorial.titleLabel()->text(), QStringLiteral("Daily check"));
        QCOMPARE(TileSectionHeader::editorialTitle(QStringLiteral("What I would do next")), QStringLiteral("Next"));
        QCOMPARE(TileSectionHeader::editorialTitle(QStringLiteral("What I am seeing")), QStringLiteral("What I see"));
        QCOMPARE(TileSectionHeader::editorialTitle(QStringLiteral("The data")), QStringLiteral("The data"));
        // The accordion finds the header by its own title whatever the look shows.
        QCOMPARE(editorial.title(), QStringLiteral("Daily social media check"));
    }

    void takesTheLookOfItsScope()
    {
        auto* header = new TileSectionHeader(headerParams(QStringLiteral("The data"), true, true));
        QVERIFY(!header->isEditorial());
        DeckEditorial scope(false, header);
        QVERIFY(testing_kit::showAt(&scope, QSize(400, 80)));
        QVERIFY(header->isEditorial());
        QCOMPARE(header->titleLabel()->text(), QStringLiteral("The data"));
    }

    void summaries()
    {
        TileSectionHeader trimmed(headerParams(QStringLiteral("The data"), false, true, QStringLiteral("  3 items  ")));
        QVERIFY(trimmed.summaryLabel());
        QCOMPARE(trimmed.summaryLabel()->text(), QStringLiteral("3 items"));
        TileSectionHeader blank(headerParams(QStringLiteral("The data"), false, true, QStringLiteral("   ")));
        QVERIFY(!blank.summaryLabel());
        // The editorial look hides the summary while open, even when one is passed.
        TileSectionHeaderParams open = headerParams(QStringLiteral("The data"), true, true, QStringLiteral("3 items"));
        open.editorial = true;
        TileSectionHeader openEditorial(open);
        QVERIFY(!openEditorial.summaryLabel());
        open.open = false;
        TileSectionHeader closedEditorial(open);
        QVERIFY(closedEditorial.summaryLabel());
    }

    void withoutCallback()
    {
        TileSectionHeaderParams params = headerParams(QStringLiteral("Daily check"), false, false);
        params.editorial = true;
        params.metaLine = trailingBox(40);
        TileSectionHeader header(params);
        QVERIFY(testing_kit::showAt(&header, QSize(400, 60)));
        QVERIFY(!header.isTappable());
        QVERIFY(!header.chevron());
        // Inert, the editorial header shows its trailing view while closed.
        QVERIFY(header.trailingView()->isVisible());
        testing_kit::click(&header);

        TileSectionHeaderParams tappable = headerParams(QStringLiteral("Daily check"), false, true);
        tappable.editorial = true;
        tappable.metaLine = trailingBox(40);
        TileSectionHeader closed(tappable);
        QVERIFY(testing_kit::showAt(&closed, QSize(400, 60)));
        QVERIFY(!closed.trailingView()->isVisible());
    }

    void trailingTakesAtMostHalf()
    {
        TileSectionHeaderParams params = headerParams(QStringLiteral("The data"), true, true);
        params.metaLine = trailingBox(400);
        TileSectionHeader header(params);
        // 16 on either side in the plain look: 300 inside.
        QVERIFY(testing_kit::showAt(&header, QSize(332, 60)));
        QCOMPARE(header.trailingView()->maximumWidth(), 150);
        QVERIFY(header.trailingView()->width() <= 150);
    }

    void chevronTurns()
    {
        DisclosureChevron half(false);
        QCOMPARE(half.turns(), 0.0);
        DisclosureChevron quarterClosed(false, DisclosureChevron::Turn::quarter);
        QCOMPARE(quarterClosed.turns(), -0.25);
        DisclosureChevron quarterOpen(true, DisclosureChevron::Turn::quarter);
        QCOMPARE(quarterOpen.turns(), 0.0);
        quarterOpen.setOpen(false);
        QTRY_COMPARE(quarterOpen.turns(), -0.25);
    }
};

QUENBY_TEST(TileSectionHeaderLooksTest)

#include "widget_tile_section_header_test.moc"
