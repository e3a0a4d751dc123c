#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QHBoxLayout>
#include <QTest>

// What the surfaces gallery shows, probed in the pixels: solid tone chips filled with their tone's colour
// over most of their box, in both themes.
class SurfacesLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void solidChipsFillWithTheirTone_data()
    {
        testing_kit::addThemeRows();
    }
    void solidChipsFillWithTheirTone()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* warning = new ElegantToneChip(QStringLiteral("Late"), ElegantTone::warning, true);
        auto* critical = new ElegantToneChip(QStringLiteral("Error"), ElegantTone::critical, true);
        row->addWidget(warning);
        row->addWidget(critical);
        row->addStretch(1);
        QVERIFY(testing_kit::showAt(&window, QSize(300, 60)));
        for (ElegantToneChip* chip : { warning, critical }) {
            const int area = chip->width() * chip->height();
            QVERIFY2(testing_kit::countPixels(chip, chip->fillColor()) > area / 3, qPrintable(chip->label()));
            QVERIFY2(testing_kit::countPixels(chip, chip->textColor(), 8) > 0, qPrintable(chip->label()));
        }
    }
};

QUENBY_TEST(SurfacesLookTest)

#include "surfaces_look_test.moc"
