#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_switch.h"

#include <QTest>
#include <QVBoxLayout>

// What the fields gallery shows, probed in the pixels: the switch's track in its state's colour with the
// white knob at the matching end, in both themes.
class FieldsLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void switchPaintsItsTrackAndKnob_data()
    {
        testing_kit::addThemeRows();
    }
    void switchPaintsItsTrackAndKnob()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        ElegantSwitchParams params;
        params.onChanged = [](bool) { };
        params.value = true;
        auto* on = new ElegantSwitch(params);
        params.value = false;
        auto* off = new ElegantSwitch(params);
        layout->addWidget(on);
        layout->addWidget(off);
        QVERIFY(testing_kit::showAt(&window, QSize(200, 120)));

        QCOMPARE(on->trackColor(), AppTheme::switchOn(on));
        QVERIFY(on->trackColor() != off->trackColor());
        // The track shows beside the knob, on the side the knob left.
        const QRectF track = on->trackRect();
        QCOMPARE(testing_kit::pixelAt(on, QPointF(track.left() + 6, track.center().y())).rgb(), on->trackColor().rgb());
        const QColor offBare = testing_kit::pixelAt(off, QPointF(off->trackRect().right() - 6, off->trackRect().center().y()));
        QVERIFY(offBare.rgb() != on->trackColor().rgb());
        for (ElegantSwitch* sw : { on, off })
            QCOMPARE(testing_kit::pixelAt(sw, sw->knobRect().center()).rgb(), QColor(Qt::white).rgb());
        QVERIFY(on->knobRect().center().x() > on->trackRect().center().x());
        QVERIFY(off->knobRect().center().x() < off->trackRect().center().x());
    }
};

QUENBY_TEST(FieldsLookTest)

#include "fields_look_test.moc"
