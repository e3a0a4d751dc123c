// Stock scroll bars draw from their own palette, which an explicit palette higher up or a theme scope can
// keep from following the theme. follow() gives a scroll area's two bars the theme's palette (the record
// of the area's theme scope, else the application's) now and again on every theme change, for as long
// as the area lives.
//
//     ThemedScrollBars::follow(scroll_);
//
// `ThemedScrollBars::follow(area)` (theme/themed_scroll_bars.h): gives a scroll area's stock bars the palette of
// its theme scope (else the application's), again on every `ActiveTheme` change, when shown and when reparented.
// The kit's scroll areas (popup menu, list picker, paged list, sheets, centred views and pages, code block) and the
// sign-in layout use it; call it for any new stock `QScrollArea`.
#pragma once

class QAbstractScrollArea;

namespace ThemedScrollBars {

void follow(QAbstractScrollArea* area);
// Once, without following later changes.
void apply(QAbstractScrollArea* area);

} // namespace ThemedScrollBars
