// The one entry that turns a card's preview visual into its view: the editorial renderer when it handles
// the visual (`EditorialVisual::handles`), else the plain renderer by kind (`RichVisual`). Gives nullptr
// when the plain renderer would draw nothing, so a host can call it for every card with a visual.
#pragma once

class QColor;
class QWidget;
struct HomeWidgetPreviewVisual;

// `editorial`: the tile is drawn in the editorial look; `accent`: the colour the tile chose for the card.
QWidget* buildWidgetVisual(const HomeWidgetPreviewVisual& visual, bool editorial, const QColor& accent,
                           QWidget* parent = nullptr);
