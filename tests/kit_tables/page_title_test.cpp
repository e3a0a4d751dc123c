#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/responsive/width_band.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct TitleHost {
    QWidget window;
    ElegantPageTitle* title;
    explicit TitleHost(ElegantPageTitleParams params)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        title = new ElegantPageTitle(std::move(params));
        column->addWidget(title);
        column->addStretch(1);
    }
    QPoint at(QWidget* w) const { return w->mapTo(&window, QPoint()); }
};

} // namespace

// The page title: the serif title with caption and action on expanded layouts, the caption alone on
// narrow ones, and the band it lines up with.
class PageTitleTest : public QObject {
    Q_OBJECT
private slots:
    void expandedShowsTitleCaptionAndTrailing()
    {
        ElegantPageTitleParams params;
        params.title = QStringLiteral("Contacts");
        params.caption = QStringLiteral("Everyone I keep track of");
        auto* action = new QLabel(QStringLiteral("Add"));
        params.trailing = action;
        params.topPadding = 20;
        TitleHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(1200, 400)));
        QVERIFY(host.title->isExpandedLayout());
        QVERIFY(host.title->titleLabel()->isVisible());
        QCOMPARE(host.title->titleLabel()->text(), QStringLiteral("Contacts"));
        QVERIFY(host.title->captionLabel()->isVisible());
        QVERIFY(!host.title->narrowBlock()->isVisible());
        // The title starts after the top padding; the caption sits 2 under it; the action 12 after the block.
        QCOMPARE(host.at(host.title->titleLabel()).y(), 20);
        QCOMPARE(host.at(host.title->captionLabel()).y(),
                 host.at(host.title->titleLabel()).y() + host.title->titleLabel()->height() + 2);
        QVERIFY(action->isVisible());
        QVERIFY(host.at(action).x() >= host.at(host.title->captionLabel()).x() + 12);
        const TextStyle style = ElegantPageTitle::titleStyle(host.title);
        QCOMPARE(style.size, 28 * 0.93);
        QCOMPARE(*style.height, 1.15);
    }

    void bandFollowsWideOrMaxWidth_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expectedLeft");
        QTest::addColumn<int>("expectedWidth");
        // The top bar's band: at most 1376 with 48 gutters, centred.
        QTest::newRow("wide on 1200") << true << 1200 << 48 << 1104;
        QTest::newRow("wide on 1600") << true << 1600 << 112 << 1376;
        // A content band held at maxWidth 600, centred.
        QTest::newRow("maxWidth 600 on 1200") << false << 1200 << 300 << 600;
        QTest::newRow("maxWidth 600 on 900") << false << 900 << 150 << 600;
    }
    void bandFollowsWideOrMaxWidth()
    {
        QFETCH(bool, wide);
        QFETCH(int, windowWidth);
        QFETCH(int, expectedLeft);
        QFETCH(int, expectedWidth);
        ElegantPageTitleParams params;
        params.title = QStringLiteral("Reports");
        params.wide = wide;
        params.maxWidth = 600;
        TitleHost host(params);
        QVERIFY(testing_kit::showAt(&host.window, QSize(windowWidth, 300)));
        QWidget* content = host.title->band()->child();
        QCOMPARE(host.at(content).x(), expectedLeft);
        QCOMPARE(content->width(), expectedWidth);
        QCOMPARE(host.at(host.title->titleLabel()).x(), expectedLeft);
    }

    void narrowShowsOnlyTheCaption()
    {
        ElegantPageTitleParams bare;
        bare.title = QStringLiteral("Contacts");
        TitleHost none(bare);
        QVERIFY(testing_kit::showAt(&none.window, QSize(500, 300)));
        QVERIFY(!none.title->isExpandedLayout());
        QCOMPARE(none.title->height(), 0);
        QVERIFY(!none.title->titleLabel()->isVisible());

        ElegantPageTitleParams captioned = bare;
        captioned.caption = QStringLiteral("Everyone I keep track of");
        TitleHost host(captioned);
        QVERIFY(testing_kit::showAt(&host.window, QSize(500, 300)));
        QVERIFY(!host.title->titleLabel()->isVisible());
        QLabel* caption = host.title->narrowCaptionLabel();
        QVERIFY(caption->isVisible());
        QCOMPARE(host.at(caption), QPoint(16, 16));
        QCOMPARE(host.title->height(), 16 + caption->height());

        // Widening the window brings the title back.
        host.window.resize(1000, 300);
        QTRY_VERIFY(host.title->isExpandedLayout());
        QVERIFY(host.title->titleLabel()->isVisible());
        QVERIFY(!caption->isVisible());
    }
};
QUENBY_TEST(PageTitleTest)

#include "page_title_test.moc"
