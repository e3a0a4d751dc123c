// The theme sent to the studio editors' web pages so that they look like the rest of the application:
// {mode, tokens}, mode "dark" or "light", tokens a flat map in a fixed key order (colours as "#RRGGBBAA",
// sizes as numbers, the font family, and the application's text face in weights 400 and 500 as WOFF2 data
// URLs once `preloadFonts` has finished: the pages cannot reach the application's font files).
//
// `StudioThemeColors` holds the live design tokens the map is built from; the app layer reads them from a
// view's theme (widgets/studio/studio_theme_of.h). The font cache is process-wide, filled once by the first
// preload (a weight whose asset cannot be read is left out), never retried; concurrent preloads share one.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <QCoroTask>

class OrderedJsonObject;

struct StudioThemeColors {
    bool dark = false;
    QColor ground;       // the app background
    QColor surface;      // secondary background
    QColor raised;       // card surface
    QColor paper;        // document canvas
    QColor inkPrimary;
    QColor inkSecondary;
    QColor inkTertiary;
    QColor hairline;
    QColor divider;
    QColor ridge;
};

class StudioTheme {
public:
    static constexpr const char* kFontFamily = "NeueHaasGrotesk";
    static constexpr const char* kRegularFontAsset = ":/assets/fonts/hanken-grotesk/HankenGrotesk_400Regular.woff2";
    static constexpr const char* kMediumFontAsset = ":/assets/fonts/hanken-grotesk/HankenGrotesk_500Medium.woff2";

    static QString mode(const StudioThemeColors& colors);
    static OrderedJsonObject tokens(const StudioThemeColors& colors);
    static OrderedJsonObject theme(const StudioThemeColors& colors);
    // "#" + RRGGBB + AA, upper case.
    static QString hex(const QColor& color);
    // `color` with alpha `alpha` (0..1) as a byte rounded half up.
    static QColor withAlpha(const QColor& color, double alpha);

    static QCoro::Task<void> preloadFonts();
    // Weight (400, 500) to data URL; empty until the first preload finished.
    static QHash<int, QString> fontDataUrls();

    // Tests: start over with an empty cache, reading the given assets.
    static void resetForTests(const QString& regularAsset = QLatin1String(kRegularFontAsset),
                              const QString& mediumAsset = QLatin1String(kMediumFontAsset));
    static int fontLoadsForTests();
};
