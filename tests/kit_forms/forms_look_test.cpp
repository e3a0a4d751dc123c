#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"

#include <QHBoxLayout>
#include <QTest>

// What the forms gallery shows, probed in the pixels: a checked box filled with the primary text colour,
// an unchecked one left open, in both themes.
class FormsLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void checkboxFillsWhenChecked_data()
    {
        testing_kit::addThemeRows();
    }
    void checkboxFillsWhenChecked()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(AppTheme::of(&window).palette());
        auto* row = new QHBoxLayout(&window);
        auto* checked = new ElegantCheckbox({ .value = true, .onChanged = [](bool) { } });
        auto* unchecked = new ElegantCheckbox({ .value = false, .onChanged = [](bool) { } });
        row->addWidget(checked);
        row->addWidget(unchecked);
        QVERIFY(testing_kit::showAt(&window, QSize(120, 60)));

        QCOMPARE(checked->fillColor().rgb(), AppTheme::txtPrimary(checked).rgb());
        // Inside the box, clear of the corners and of the check mark.
        const QRectF box = checked->boxRect();
        const QPointF inside(box.left() + 3, box.top() + 3);
        QCOMPARE(testing_kit::pixelAt(checked, inside).rgb(), checked->fillColor().rgb());
        const QPointF open(unchecked->boxRect().center());
        QVERIFY(testing_kit::pixelAt(unchecked, open).rgb() != checked->fillColor().rgb());
    }
};

QUENBY_TEST(FormsLookTest)

#include "forms_look_test.moc"
