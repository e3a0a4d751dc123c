// The bundled font files: the interface face, the serif and the icon font, loaded once per process from
// the application's resources.
//
// Fonts: `AppFonts::ensureLoaded()` registers the bundled files of `assets/fonts/` (resource
// `theme/theme_assets.qrc`); glyphs by code point through `AppIcons`.
#pragma once

#include <QString>

class AppFonts {
public:
    // Family names as registered by the bundled files.
    static QString sansFamily();   // "Hanken Grotesk": every interface text
    static QString serifFamily();  // "Fraunces": section labels and page titles
    static QString deckSansFamily();  // "InstrumentSans": labels and body text of the editorial look
    static QString iconFamily();   // "lucide": glyphs named by code point; registers the file at first use

    // Registers the bundled text fonts with QFontDatabase (once; later calls do nothing) and the design's
    // family names as substitutions. Returns false when a file could not be registered.
    static bool ensureLoaded();
    // Starts registering them on a worker thread; `ensureLoaded` waits for it. Lets the start-up do its
    // other first steps meanwhile.
    static void startLoading();
};
