#include "test_registry.h"
#include "theme/box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class BoxShadowTest : public QObject {
    Q_OBJECT

private slots:
    // A large box's shadow is drawn from a small blurred picture whose middle stretches: outside the box
    // it must read as the blur of the whole box, pixel for pixel.
    void largeBoxShadowMatchesAWholeBlur_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("card") << 12.0 << 24.0 << QPoint(0, 8);
        QTest::newRow("sharp, wide blur") << 0.0 << 40.0 << QPoint(0, 0);
        QTest::newRow("pill, small blur") << 20.0 << 4.0 << QPoint(2, 2);
    }
    void largeBoxShadowMatchesAWholeBlur()
    {
        QFETCH(qreal, radius);
        QFETCH(qreal, blur);
        QFETCH(QPoint, offset);
        const int colorAlpha = 120;
        const BoxShadow shadow { QColor(10, 20, 30, colorAlpha), offset, blur, 0 };
        const QRect box(200, 200, 520, 380);
        QImage painted(box.size() + QSize(400, 400), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            BoxPainter::paintShadows(painter, box, radius, { shadow });
        }
        int pad = 0;
        const QImage whole = BoxPainter::shadowMask(box.size(), radius, blur, &pad);
        const QPoint origin = box.topLeft() + offset - QPoint(pad, pad);

        int worst = 0;
        int inked = 0;
        QPoint worstAt;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                if (box.adjusted(-1, -1, 1, 1).contains(at))
                    continue; // under the box the shadow is clipped away
                const int expected = (whole.constScanLine(y)[x] * colorAlpha + 127) / 255;
                const int got = qAlpha(painted.pixel(at));
                inked += got > 0;
                if (std::abs(expected - got) > worst) {
                    worst = std::abs(expected - got);
                    worstAt = at;
                }
            }
        }
        QVERIFY(inked > 1000);
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("off by %1 at %2,%3").arg(worst).arg(worstAt.x()).arg(worstAt.y())));
    }
};

QUENBY_TEST(BoxShadowTest)

#include "box_shadow_test.moc"
