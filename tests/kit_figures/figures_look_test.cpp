#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/ui/elegant/figures/progress_ring.h"

#include <QHBoxLayout>
#include <QTest>

// What the figures gallery shows, probed in the pixels: a progress ring's arc grows with its value and
// is painted in the colour it was given, in both themes.
class FiguresLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void ringArcFollowsTheValue_data()
    {
        testing_kit::addThemeRows();
    }
    void ringArcFollowsTheValue()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        const QColor arc(20, 170, 60);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        const auto ring = [&arc](double value) {
            ElegantProgressRingParams params;
            params.value = value;
            params.label = QString::number(value);
            params.color = arc;
            return new ElegantProgressRing(params);
        };
        auto* empty = ring(0);
        auto* quarter = ring(0.25);
        auto* most = ring(0.75);
        for (ElegantProgressRing* ring : { empty, quarter, most })
            row->addWidget(ring);
        QVERIFY(testing_kit::showAt(&window, QSize(360, 80)));
        const int none = testing_kit::countPixels(empty, arc, 3);
        const int some = testing_kit::countPixels(quarter, arc, 3);
        const int more = testing_kit::countPixels(most, arc, 3);
        QCOMPARE(none, 0);
        QVERIFY(some > 10);
        QVERIFY2(more > 2 * some, qPrintable(QStringLiteral("%1 against %2").arg(more).arg(some)));
    }
};

QUENBY_TEST(FiguresLookTest)

#include "figures_look_test.moc"
