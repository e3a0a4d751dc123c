// The studio theme payload (utils/studio_theme.h) built from the live design tokens of a view's theme:
// what the web-page editors put into their init and theme messages.
#pragma once

#include "utils/studio_theme.h"

class OrderedJsonObject;
class QWidget;

StudioThemeColors studioThemeColorsOf(const QWidget* context);
// {mode, tokens} for the theme `context` shows.
OrderedJsonObject studioThemeOf(const QWidget* context);
