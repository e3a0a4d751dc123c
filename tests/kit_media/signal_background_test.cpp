#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/surfaces/signal_background.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class SignalBackgroundTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SignalBackground::resetTilesForTesting(assetResourcePath(QString::fromLatin1(SignalBackground::kAssetPath)));
        ActiveTheme::instance().setDark(false, false);
    }

    void scalesAndKeys_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("key");
        QTest::newRow("3 is held at 2") << 3.0 << 2.0 << 20;
        QTest::newRow("0.75 is held at 1") << 0.75 << 1.0 << 10;
        QTest::newRow("1.25") << 1.25 << 1.25 << 13;
        QTest::newRow("1.3 shares the key") << 1.3 << 1.3 << 13;
    }
    void scalesAndKeys()
    {
        QFETCH(qreal, ratio);
        QFETCH(qreal, scale);
        QFETCH(int, key);
        QCOMPARE(SignalBackground::scaleOf(ratio), scale);
        QCOMPARE(SignalBackground::tileKey(SignalBackground::scaleOf(ratio)), key);
    }

    void aTileIsRasterisedOncePerKeyAtDeviceResolution()
    {
        const int before = SignalBackground::rasterisationCount();
        SignalTileJob* a = SignalBackground::tileFor(SignalBackground::scaleOf(3));
        SignalTileJob* b = SignalBackground::tileFor(2.0);
        QCOMPARE(a, b);
        QTRY_VERIFY(a->isDone());
        QCOMPARE(a->image().size(), QSize(1200, 1200));
        QVERIFY(SignalBackground::readyTile(2.0).has_value());
        QCOMPARE(SignalBackground::rasterisationCount(), before + 1);
    }

    void twoBackgroundsShareOneTileAndThemeSwitchesOnlyRecolour()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* top = new SignalBackground;
        auto* bottom = new SignalBackground;
        column->addWidget(top);
        column->addWidget(bottom);
        const int before = SignalBackground::rasterisationCount();
        QVERIFY(testing_kit::showAt(&window, QSize(300, 400)));
        QTRY_VERIFY(top->hasTile() && bottom->hasTile());
        QCOMPARE(SignalBackground::rasterisationCount(), before + 1);
        QCOMPARE(bottom->screenOrigin(), QPoint(0, -bottom->y()));
        const QColor lightInk = top->ink();
        QCOMPARE(lightInk.alpha(), 4);
        ActiveTheme::instance().setDark(true, false);
        QCOMPARE(top->ink().alpha(), 3);
        QVERIFY(top->ground() != QColor());
        window.grab();
        QCOMPARE(SignalBackground::rasterisationCount(), before + 1);
    }

    void stackedBackgroundsPaintOneContinuousPattern()
    {
        // The pattern is anchored to the window, so two halves paint exactly what one whole paints.
        QWidget split;
        auto* column = new QVBoxLayout(&split);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* upper = new SignalBackground;
        auto* lower = new SignalBackground;
        upper->setFixedHeight(137);
        column->addWidget(upper);
        column->addWidget(lower);
        SignalBackground whole;
        QVERIFY(testing_kit::showAt(&split, QSize(320, 360)));
        QVERIFY(testing_kit::showAt(&whole, QSize(320, 360)));
        QTRY_VERIFY(upper->hasTile() && lower->hasTile() && whole.hasTile());
        QCOMPARE(split.grab().toImage(), whole.grab().toImage());
    }

    void anUndecodableAssetLeavesThePlainGround()
    {
        SignalBackground::resetTilesForTesting(QStringLiteral(":/no/such/pattern.svg"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[SignalBackground\\] tile unavailable: ")));
        SignalBackground background;
        QVERIFY(testing_kit::showAt(&background, QSize(120, 80)));
        QTRY_VERIFY(SignalBackground::tileFor(1.0)->isDone());
        QApplication::processEvents();
        QVERIFY(!background.hasTile());
        QVERIFY(background.isLoading()); // it does not try again at this scale
        const QImage shot = background.grab().toImage();
        QCOMPARE(shot.pixelColor(60, 40), background.ground());
    }
};

QUENBY_TEST(SignalBackgroundTest)

#include "signal_background_test.moc"
