#include "test_registry.h"

#include "theme/kit_scroll_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// The bar drawn alone into a transparent picture, with or without the pointer over it.
QImage scrollBarPicture(KitScrollBarStyle& style, QScrollBar& bar, bool hovered)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.rect = QRect(0, 0, KitScrollBarStyle::kExtent, 200);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 300;
    option.pageStep = 100;
    option.sliderPosition = 0;
    option.sliderValue = 0;
    option.subControls = QStyle::SC_All;
    option.state = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_None);
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return picture;
}

// The inked columns of the picture's middle row.
int scrollBarInkedColumns(const QImage& picture)
{
    int inked = 0;
    for (int x = 0; x < picture.width(); ++x)
        inked += qAlpha(picture.pixel(x, 40)) > 40 ? 1 : 0;
    return inked;
}

} // namespace

// The application's scroll bars: thin, no arrow buttons, no groove, a thumb that widens under the pointer.
class KitScrollBarStyleTest : public QObject {
    Q_OBJECT
private slots:
    void noArrowsAndAThinBar()
    {
        KitScrollBarStyle style;
        QScrollBar bar(Qt::Vertical);
        bar.setStyle(&style);
        bar.setRange(0, 300);
        bar.setPageStep(100);
        bar.resize(KitScrollBarStyle::kExtent, 200);
        QCOMPARE(bar.sizeHint().width(), KitScrollBarStyle::kExtent);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.rect = bar.rect();
        option.orientation = Qt::Vertical;
        option.maximum = 300;
        option.pageStep = 100;
        QVERIFY(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());
        QVERIFY(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar).isEmpty());
        // The thumb covers a quarter of the track (a page of 100 in 300 + 100), at the top.
        const QRect thumb = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        QCOMPARE(thumb.top(), 0);
        QCOMPARE(thumb.height(), 50);
        // A click below the thumb pages; on it, drags.
        QCOMPARE(style.hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 20), &bar), QStyle::SC_ScrollBarSlider);
        QCOMPARE(style.hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 150), &bar), QStyle::SC_ScrollBarAddPage);
    }

    void thumbOnlyAndWiderUnderThePointer()
    {
        KitScrollBarStyle style;
        QScrollBar bar(Qt::Vertical);
        const QImage rest = scrollBarPicture(style, bar, false);
        const QImage hovered = scrollBarPicture(style, bar, true);
        // No groove: below the thumb nothing is drawn.
        QCOMPARE(qAlpha(rest.pixel(5, 150)), 0);
        QCOMPARE(qAlpha(rest.pixel(0, 40)), 0);
        const int thin = scrollBarInkedColumns(rest);
        const int wide = scrollBarInkedColumns(hovered);
        QVERIFY2(thin >= 3 && thin <= 5, qPrintable(QString::number(thin)));
        QVERIFY2(wide >= 7 && wide <= 9, qPrintable(QString::number(wide)));
        // The thumb hugs the far edge.
        QVERIFY(qAlpha(rest.pixel(KitScrollBarStyle::kExtent - 2, 40)) > 40);
    }

    void installsOnceOverTheApplicationStyle()
    {
        KitScrollBarStyle::install();
        auto* installed = qobject_cast<KitScrollBarStyle*>(QApplication::style());
        QVERIFY(installed);
        KitScrollBarStyle::install();
        QCOMPARE(QApplication::style(), installed);
    }
};

QUENBY_TEST(KitScrollBarStyleTest)

#include "kit_scroll_bar_style_test.moc"
