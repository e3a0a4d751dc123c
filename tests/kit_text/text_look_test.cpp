#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QTest>
#include <QVBoxLayout>

// What the text gallery shows, probed in the pixels: each banner paints its glyph in its tone's colour,
// and the tones stay apart, in both themes.
class TextLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void bannersPaintTheirToneGlyph_data()
    {
        testing_kit::addThemeRows();
    }
    void bannersPaintTheirToneGlyph()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QList<ElegantBanner*> banners;
        for (const ElegantBannerTone tone : { ElegantBannerTone::info, ElegantBannerTone::warning, ElegantBannerTone::error }) {
            banners << new ElegantBanner(QStringLiteral("Your plan renews tomorrow."), tone, QStringLiteral("Heads up"));
            column->addWidget(banners.last());
        }
        QVERIFY(testing_kit::showAt(&window, QSize(420, 300)));
        QCOMPARE(banners[0]->toneColor(), QColor::fromRgba(0xFF0078D4));
        QCOMPARE(banners[2]->toneColor(), QColor::fromRgba(0xFFE53E3E));
        for (ElegantBanner* banner : banners) {
            QVERIFY(testing_kit::countPixels(banner, banner->toneColor(), 2) >= 4);
            for (ElegantBanner* other : banners)
                if (other != banner)
                    QCOMPARE(testing_kit::countPixels(banner, other->toneColor(), 2), 0);
        }
    }

    void aThemedLabelKeepsItsColourInsideAPressableParent()
    {
        // A pressable parent turns its children's text role into the button text: the token still wins.
        const QColor red = QColor::fromRgb(0xD0, 0x20, 0x20);
        QWidget window;
        window.setBackgroundRole(QPalette::Button);
        auto* column = new QVBoxLayout(&window);
        auto* label = new ThemedLabel(QStringLiteral("██████"), {}, [red](const QWidget*) { return red; });
        column->addWidget(label);
        QVERIFY(testing_kit::showAt(&window, QSize(200, 60)));
        QCOMPARE(label->foregroundRole(), QPalette::ButtonText);
        QCOMPARE(label->palette().color(label->foregroundRole()), red);
        QVERIFY(testing_kit::countPixels(label, red, 2) >= 4);
    }
};

QUENBY_TEST(TextLookTest)

#include "text_look_test.moc"
