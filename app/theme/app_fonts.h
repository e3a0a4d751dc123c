// The bundled font files: the interface face, the serif and the icon font, loaded once per process from
// the application's resources.
//
// Fonts: `AppFonts::ensureLoaded()` registers the bundled files of `assets/fonts/` (resource
// `theme/theme_assets.qrc`) that the first screen uses, the serif and editorial faces follow after the
// first frame; glyphs by code point through `AppIcons`.
#pragma once

#include <QString>

class AppFonts {
public:
    // Family names as registered by the bundled files.
    static QString sansFamily();   // "Hanken Grotesk": every interface text
    // "Fraunces": section labels and page titles. Waits for its files to be registered (see
    // `startLoadingLater`).
    static QString serifFamily();
    // "InstrumentSans": labels and body text of the editorial look; waits like `serifFamily`.
    static QString deckSansFamily();
    static QString iconFamily();   // "lucide": glyphs named by code point (see `ensureLoaded`)

    // Registers the interface face and the icon font with QFontDatabase (once; later calls do nothing) and
    // the design's family names as substitutions. Returns false when a file could not be registered.
    static bool ensureLoaded();
    // Starts registering them on a worker thread; `ensureLoaded` waits for it. Lets the start-up do its
    // other first steps meanwhile.
    static void startLoading();
    // Starts registering the serif and the editorial sans on a worker thread (the start-up does once the
    // first frame is out); their family getters wait for it, and start it when nobody has.
    static void startLoadingLater();
};
