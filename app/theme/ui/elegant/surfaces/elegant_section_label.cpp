#include "theme/ui/elegant/surfaces/elegant_section_label.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

ElegantSectionLabel::ElegantSectionLabel(const QString& text, bool muted, QWidget* parent)
    : ThemedLabel(
          text, [muted](const QWidget* context) { return styleFor(context, muted); },
          [muted](const QWidget* context) { return colorFor(context, muted); }, parent)
    , muted_(muted)
{
    setWordWrap(true);
}

TextStyle ElegantSectionLabel::styleFor(const QWidget* context, bool muted)
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 13.5;
    style.weight = 500;
    style.height = 1.3;
    style.letterSpacing = muted ? 0.3 : 0.2;
    return muted ? style : AppTheme::weighted(context, style);
}

QColor ElegantSectionLabel::colorFor(const QWidget* context, bool muted)
{
    return muted ? AppTheme::txtSecondary(context) : AppTheme::txtPrimary(context);
}
