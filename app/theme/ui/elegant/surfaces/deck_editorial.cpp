#include "theme/ui/elegant/surfaces/deck_editorial.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

TextStyle DeckEditorial::serifStyle(const QWidget* context, qreal size, const DeckSerifOptions& options)
{
    const qreal fontSize = size * 0.93;
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = fontSize;
    style.weight = options.weight;
    style.letterSpacing = 0.012 * fontSize;
    style.height = options.height;
    style.color = options.color.value_or(AppTheme::txtPrimary(context));
    return style;
}

QFont DeckEditorial::serifFont(const QWidget* context, qreal size, const DeckSerifOptions& options)
{
    QFont font = serifStyle(context, size, options).font();
    font.setItalic(options.italic);
    return font;
}

TextStyle DeckEditorial::rowName(const QWidget* context)
{
    return serifStyle(context, 17, { .height = 1.25 });
}
