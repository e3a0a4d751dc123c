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
        // The box's own corner pixels lie outside its rounded corners: the shadow shows there once, as
        // the blur has it (neither cut away nor drawn twice); in the middle of the box it does not show.
        QCOMPARE(qAlpha(painted.pixel(box.center())), 0);
        if (radius >= 4) {
            for (const QPoint& corner : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() }) {
                const QPoint inMask = corner - origin;
                const int expected = (whole.constScanLine(inMask.y())[inMask.x()] * colorAlpha + 127) / 255;
                QVERIFY2(std::abs(qAlpha(painted.pixel(corner)) - expected) <= 1,
                    qPrintable(QStringLiteral("corner %1,%2: %3, not %4").arg(corner.x()).arg(corner.y())
                                   .arg(qAlpha(painted.pixel(corner))).arg(expected)));
            }
        }
    }

    // Wide blurs are made on a smaller picture and scaled up: the blur must still sit on the shape. Across
    // a long straight edge a blurred box is at half strength on the edge itself, full well inside and
    // nothing at the picture's border, and the picture is the same mirrored left to right and top to
    // bottom (a shift of the scaled-up picture breaks both).
    void blurSitsOnTheShape_data()
    {
        QTest::addColumn<qreal>("blur");
        QTest::newRow("narrow, full size") << 6.0;
        QTest::newRow("card") << 16.0;
        QTest::newRow("wide") << 32.0;
        QTest::newRow("widest") << 48.0;
    }
    void blurSitsOnTheShape()
    {
        QFETCH(qreal, blur);
        const QSizeF shape(401, 301);
        int pad = 0;
        const QImage mask = BoxPainter::shadowMask(shape, 10, blur, &pad);
        QCOMPARE(mask.format(), QImage::Format_Alpha8);
        QCOMPARE(mask.size(), QSize(401 + 2 * pad, 301 + 2 * pad));
        const auto at = [&mask](int x, int y) { return int(mask.constScanLine(y)[x]); };
        const int midX = mask.width() / 2;
        const int midY = mask.height() / 2;
        QCOMPARE(at(midX, midY), 255);
        QVERIFY(at(0, midY) <= 1);
        QVERIFY(at(midX, 0) <= 1);
        // The edge lies between pixels pad - 1 and pad: their mean is half strength.
        const qreal edge = (at(pad - 1, midY) + at(pad, midY)) / 2.0;
        QVERIFY2(std::abs(edge - 127.5) <= 3, qPrintable(QString::number(edge)));
        int worst = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                worst = std::max(worst, std::abs(at(x, y) - at(mask.width() - 1 - x, y)));
                worst = std::max(worst, std::abs(at(x, y) - at(x, mask.height() - 1 - y)));
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
        // It falls off steadily from the edge outwards.
        for (int x = 1; x < pad; ++x)
            QVERIFY(at(x, midY) >= at(x - 1, midY));
    }
};

QUENBY_TEST(BoxShadowTest)

#include "box_shadow_test.moc"
