#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/scroll_gutters.h"
#include "theme/ui/responsive/transparency_backdrop.h"
#include "theme/ui/responsive/two_column_flow.h"
#include "theme/ui/responsive/width_band.h"
#include "theme/ui/responsive/zoom_scope.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

// A top-level window of `width` whose whole area is `content`.
struct ResponsiveWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    explicit ResponsiveWindow(QWidget* content, QSize size)
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        testing_kit::showAt(window.get(), size);
        QApplication::processEvents();
    }
};

QWidget* responsiveFixedBox(int height)
{
    auto* box = new QWidget;
    box->setMinimumHeight(height);
    return box;
}

} // namespace

class ResponsiveUtilsTest : public QObject {
    Q_OBJECT
private slots:
    void widthClasses_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<LayoutBreakpoint>("expected");
        QTest::newRow("599") << 599.0 << LayoutBreakpoint::compact;
        QTest::newRow("600") << 600.0 << LayoutBreakpoint::medium;
        QTest::newRow("839") << 839.0 << LayoutBreakpoint::medium;
        QTest::newRow("840") << 840.0 << LayoutBreakpoint::expanded;
    }
    void widthClasses()
    {
        QFETCH(qreal, width);
        QFETCH(LayoutBreakpoint, expected);
        QCOMPARE(ResponsiveUtils::breakpointFor(width), expected);
    }

    void breakpointFollowsTheWindow()
    {
        auto* child = new QWidget;
        ResponsiveWindow w(child, QSize(900, 400));
        QVERIFY(ResponsiveUtils::isExpanded(child));
        QVERIFY(ResponsiveUtils::isWindowExpanded(child));
        w.window->resize(700, 400);
        QCOMPARE(ResponsiveUtils::getBreakpoint(child), LayoutBreakpoint::medium);
        QCOMPARE(ResponsiveUtils::windowWidth(child), 700.0);
    }

    void pageBlockInsets()
    {
        auto* child = new QWidget;
        ResponsiveWindow w(child, QSize(1000, 400));
        QCOMPARE(WidthBand::pageBlockInsets(child), QMargins(0, 8, 0, 24));
        w.window->resize(700, 400);
        QCOMPARE(WidthBand::pageBlockInsets(child), QMargins(16, 8, 16, 24));
    }
};

class WidthBandTest : public QObject {
    Q_OBJECT
private slots:
    // A band layout nested in another layout is a layout item, not its content's widget item: the outer
    // layout must not find (and remove or delete) the band when it looks for the content widget.
    void nestedBandIsNotTakenForItsContent()
    {
        QWidget host;
        auto* outer = new QVBoxLayout(&host);
        auto* band = new BandLayout;
        outer->addLayout(band);
        auto* content = new QWidget;
        band->setWidget(content);
        QCOMPARE(band->contentWidget(), content);
        QCOMPARE(outer->indexOf(content), -1);
        outer->removeWidget(content);
        QCOMPARE(outer->count(), 1);
        QCOMPARE(band->contentWidget(), content);
    }
    void bandRule_data()
    {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("1500") << 1500.0 << 1376.0;
        QTest::newRow("1000") << 1000.0 << 904.0;
        QTest::newRow("96") << 96.0 << 96.0;
        QTest::newRow("97") << 97.0 << 1.0;
        QTest::newRow("200") << 200.0 << 104.0;
        QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity() << 1376.0;
        QTest::newRow("nan") << std::numeric_limits<qreal>::quiet_NaN() << 1376.0;
    }
    void bandRule()
    {
        QFETCH(qreal, available);
        QFETCH(qreal, expected);
        QCOMPARE(WidthBand::bandWidth(available, 1376, 48), expected);
    }

    void contentAndBarWidths()
    {
        QCOMPARE(WidthBand::contentWidth(1000, false, 800), 800.0);
        QCOMPARE(WidthBand::contentWidth(1000, true), 1000.0);
        QCOMPARE(WidthBand::contentWidth(3000, false, 2000), 1376.0);
        QCOMPARE(WidthBand::barWidth(1500), 1376.0);
    }

    void centresTheChildOnExpandedLayouts_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QRect>("childRect");
        QTest::newRow("1000 wide pane") << 1000 << QRect(48, 0, 904, 120);
        QTest::newRow("2000 wide pane") << 2000 << QRect(312, 0, 1376, 120);
        QTest::newRow("narrow window: no band") << 800 << QRect(0, 0, 800, 120);
    }
    void centresTheChildOnExpandedLayouts()
    {
        QFETCH(int, windowWidth);
        QFETCH(QRect, childRect);
        auto* child = responsiveFixedBox(120);
        auto* band = new WidthBand(child);
        ResponsiveWindow w(band, QSize(windowWidth, 120));
        QTRY_COMPARE(child->geometry(), childRect);
        QVERIFY(ContentBandScope::isInside(child));
    }

    void nestedBandsPayTheGutterOnce()
    {
        // Inside a marked content band: a maxWidth band caps without gutters, a plain band adds nothing.
        auto* outer = new QWidget;
        ContentBandScope::mark(outer);
        auto* capped = responsiveFixedBox(40);
        auto* plain = responsiveFixedBox(40);
        auto* column = new QVBoxLayout(outer);
        column->setContentsMargins(0, 0, 0, 0);
        auto* cappedBand = new WidthBand(capped, { 820, false });
        auto* plainBand = new WidthBand(plain);
        column->addWidget(cappedBand);
        column->addWidget(plainBand);
        ResponsiveWindow w(outer, QSize(1000, 200));
        QTRY_COMPARE(capped->width(), 820);
        QCOMPARE(capped->x(), 90);
        QCOMPARE(plain->width(), 1000);
        QVERIFY(!plainBand->bandLayout()->isBanded());
        QVERIFY(!ContentBandScope::isMarked(cappedBand));
    }

    void alignToBarIgnoresTheMarker()
    {
        auto* outer = new QWidget;
        ContentBandScope::mark(outer);
        auto* child = responsiveFixedBox(40);
        auto* layout = new QVBoxLayout(outer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new WidthBand(child, { 500, true }));
        ResponsiveWindow w(outer, QSize(1000, 100));
        QTRY_COMPARE(child->x(), 48);
        QCOMPARE(child->width(), 904);
    }

    void renderBoxRules()
    {
        BandLayout layout;
        layout.setGutter(48);
        layout.setCap(1376);
        QCOMPARE(layout.itemRect(QRect(0, 0, 96, 10)), QRect(0, 0, 96, 10));   // passes through
        QCOMPARE(layout.itemRect(QRect(0, 0, 97, 10)), QRect(48, 0, 1, 10));
        // A horizontally unbounded box: the child is exactly the cap and the box takes its width.
        QCOMPARE(layout.itemRect(QRect(0, 0, QWIDGETSIZE_MAX, 10)).width(), 1376);
        auto* child = responsiveFixedBox(10);
        child->setMinimumWidth(2000);
        QWidget holder;
        auto* band = new BandLayout(&holder);
        band->addWidget(child);
        QCOMPARE(band->minimumSize().width(), 1376 + 96);   // min(c, cap) + 2 × gutter
        child->setMinimumWidth(60);
        band->invalidate();
        QCOMPARE(band->minimumSize().width(), 60);          // c ≤ 2 × gutter: c
    }

    void followsTheWindowAcrossTheBreakpoint()
    {
        auto* child = responsiveFixedBox(40);
        ResponsiveWindow w(new WidthBand(child), QSize(1000, 100));
        QTRY_COMPARE(child->width(), 904);
        w.window->resize(800, 100);
        QTRY_COMPARE(child->width(), 800);
        w.window->resize(1500, 100);
        QTRY_COMPARE(child->width(), 1376);
    }
};

class CenteredViewsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ComposerClearance::instance().setRule({}); }

    void composerClearance_data()
    {
        QTest::addColumn<bool>("clearComposer");
        QTest::addColumn<int>("clearance");
        QTest::addColumn<QMargins>("expected");
        QTest::newRow("clearance added") << true << 160 << QMargins(4, 8, 4, 176);
        QTest::newRow("no clearance") << true << 0 << QMargins(4, 8, 4, 16);
        QTest::newRow("not asked") << false << 160 << QMargins(4, 8, 4, 16);
    }
    void composerClearance()
    {
        QFETCH(bool, clearComposer);
        QFETCH(int, clearance);
        QFETCH(QMargins, expected);
        QCOMPARE(CenteredListView::effectivePadding(QMargins(4, 8, 4, 16), clearComposer, clearance), expected);

        ComposerClearance::instance().setRule([clearance](const QWidget*) { return clearance; });
        CenteredListView list({ 0, {}, QMargins(4, 8, 4, 16), clearComposer, std::nullopt });
        QCOMPARE(list.currentPadding(), expected);
    }

    void rowsSitInTheBandAndBuildLazily()
    {
        int built = 0;
        CenteredListViewParams params;
        params.itemCount = 500;
        params.itemBuilder = [&built](QWidget*, int index) {
            ++built;
            auto* row = new QLabel(QStringLiteral("Row %1").arg(index));
            row->setFixedHeight(40);
            return row;
        };
        auto* list = new CenteredListView(params);
        ResponsiveWindow w(list, QSize(1000, 400));
        QTRY_VERIFY(list->isBanded());
        const int viewport = list->viewport()->width();
        QCOMPARE(list->rowWidth(), viewport - 96);
        QTRY_COMPARE(list->row(0)->width(), list->rowWidth());
        QCOMPARE(list->row(0)->mapTo(list->viewport(), QPoint(0, 0)).x(), 48);
        const int initial = list->builtCount();
        QVERIFY2(initial < 100, qPrintable(QString::number(initial)));   // not all 500 at once
        QCOMPARE(built, initial);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTRY_VERIFY(list->builtCount() > initial);

        w.window->resize(700, 400);
        QTRY_VERIFY(!list->isBanded());
        QTRY_COMPARE(list->row(0)->width(), list->viewport()->width());
    }

    void scrollViewBandsItsChild()
    {
        auto* child = responsiveFixedBox(2000);
        auto* view = new CenteredScrollView(child);
        ResponsiveWindow w(view, QSize(1000, 400));
        QTRY_COMPARE(child->width(), view->viewport()->width() - 96);

        auto* capped = responsiveFixedBox(100);
        auto* cappedView = new CenteredScrollView(capped, 500);
        ResponsiveWindow narrow(cappedView, QSize(700, 400));
        QTRY_COMPARE(capped->width(), 500);   // the maxWidth form applies on every layout
        QVERIFY(ContentBandScope::isInside(capped));
    }
};

class TwoColumnFlowTest : public QObject {
    Q_OBJECT
private slots:
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("children");
        QTest::addColumn<QList<QRect>>("expected");
        QTest::newRow("two side by side at 1000")
            << 1000 << 2 << QList<QRect> { QRect(0, 0, 492, 30), QRect(508, 0, 492, 30) };
        QTest::newRow("stacked at 879")
            << 879 << 2 << QList<QRect> { QRect(0, 0, 879, 30), QRect(0, 46, 879, 30) };
        QTest::newRow("a single child stacks") << 1200 << 1 << QList<QRect> { QRect(0, 0, 1200, 30) };
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, children);
        QFETCH(QList<QRect>, expected);
        QList<QWidget*> list;
        for (int i = 0; i < children; ++i)
            list << responsiveFixedBox(30);
        TwoColumnFlow flow(list);
        QCOMPARE(flow.flowLayout()->itemRects(width), expected);
    }

    void fullWidthTakesARunOfItsOwn()
    {
        QList<QWidget*> list { responsiveFixedBox(30), responsiveFixedBox(50), responsiveFixedBox(20),
                               responsiveFixedBox(30) };
        TwoColumnFlow flow(list, { 1 });
        const QList<QRect> rects = flow.flowLayout()->itemRects(1000);
        QCOMPARE(rects[0], QRect(0, 0, 492, 30));
        QCOMPARE(rects[1], QRect(0, 46, 1000, 50));
        QCOMPARE(rects[2], QRect(0, 112, 492, 20));
        QCOMPARE(rects[3], QRect(508, 112, 492, 30));
        QCOMPARE(flow.flowLayout()->heightForWidth(1000), 142);
    }
};

class ScrollGuttersTest : public QObject {
    Q_OBJECT
private slots:
    void wheelInTheGutterScrollsThePage()
    {
        // A page whose scroll area sits in a band: the gutters beside it are outside the scroll area.
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setWidget(responsiveFixedBox(3000));
        auto* gutters = new ScrollGutters(new WidthBand(area));
        ResponsiveWindow w(gutters, QSize(1000, 400));
        QTRY_COMPARE(area->width(), 904);
        QCOMPARE(ScrollGutters::findDescendantScrollable(gutters), area);

        const QPoint gutterPoint = gutters->mapToGlobal(QPoint(980, 200));
        QWheelEvent down(QPointF(980, 200), gutterPoint, QPoint(0, -30), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(gutters, &down);
        QCOMPARE(area->verticalScrollBar()->value(), 30);

        // Over the scroll area itself the area scrolls once, not twice.
        const QPoint inside = area->viewport()->mapToGlobal(QPoint(100, 100));
        QWheelEvent overList(QPointF(100, 100), inside, QPoint(0, -30), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &overList);
        const int afterList = area->verticalScrollBar()->value();
        QVERIFY(afterList > 30);
        QVERIFY(!gutters->forwardFromGutter(inside, 30));
        QCOMPARE(area->verticalScrollBar()->value(), afterList);

        // At the end of the range nothing moves; a zero delta is ignored.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(!gutters->forwardFromGutter(gutterPoint, 50));
        QVERIFY(!gutters->forwardFromGutter(gutterPoint, 0));
    }

    void nothingToScroll()
    {
        ScrollGutters gutters(responsiveFixedBox(10));
        QVERIFY(!gutters.forwardFromGutter(QPoint(0, 0), 40));
    }
};

class ZoomScopeTest : public QObject {
    Q_OBJECT
private slots:
    void zoomedPaneLaysOutSmallerAndSortsByItsOwnWidth()
    {
        auto* page = new QWidget;
        auto* probe = new QWidget(page);
        auto* zoom = new ZoomScope(page);
        ResponsiveWindow w(zoom, QSize(1000, 800));
        QCOMPARE(page->size(), QSize(1000, 800));
        QVERIFY(ResponsiveUtils::isExpanded(probe));

        zoom->setFactor(1.25);
        QVERIFY(zoom->isScaled());
        QCOMPARE(page->size(), QSize(800, 640));
        QCOMPARE(ResponsiveUtils::mediaWidth(probe), 800.0);
        QCOMPARE(ResponsiveUtils::getBreakpoint(probe), LayoutBreakpoint::medium);
        QCOMPARE(ResponsiveUtils::windowWidth(probe), 1000.0);   // the window itself is unchanged

        zoom->setFactor(1.0);
        QVERIFY(!zoom->isScaled());
        QCOMPARE(page->parentWidget(), zoom);
        QCOMPARE(page->size(), QSize(1000, 800));
        QVERIFY(ResponsiveUtils::isExpanded(probe));
    }
};

class TransparencyBackdropTest : public QObject {
    Q_OBJECT
private slots:
    void checkerboardCells()
    {
        // 20 × 17: rows at y 0, 8, 16; row 0 fills columns 0 and 2, row 1 column 1, row 2 columns 0 and 2.
        const QPainterPath path = TransparencyBackdrop::checkerPath(QSizeF(20, 17));
        QVERIFY(path.contains(QPointF(2, 2)));
        QVERIFY(!path.contains(QPointF(10, 2)));
        QVERIFY(path.contains(QPointF(18, 2)));
        QVERIFY(path.contains(QPointF(10, 10)));
        QVERIFY(!path.contains(QPointF(2, 10)));
        QVERIFY(path.contains(QPointF(2, 16.5)));
        QCOMPARE(path.elementCount() / 5, 5);
    }
};

QUENBY_TEST(ResponsiveUtilsTest)
QUENBY_TEST(WidthBandTest)
QUENBY_TEST(CenteredViewsTest)
QUENBY_TEST(TwoColumnFlowTest)
QUENBY_TEST(ScrollGuttersTest)
QUENBY_TEST(ZoomScopeTest)
QUENBY_TEST(TransparencyBackdropTest)

#include "responsive_test.moc"
