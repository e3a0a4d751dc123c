#include "theme/theme_record.h"

#include "theme/color_math.h"

ThemeRecord ThemeRecord::lerp(const ThemeRecord& other, qreal t) const
{
    ThemeRecord out = t < 0.5 ? *this : other;
    const auto mix = [t](const QColor& a, const QColor& b) { return ColorMath::lerp(a, b, t); };
    const ColorScheme& a = colorScheme;
    const ColorScheme& b = other.colorScheme;
    ColorScheme& c = out.colorScheme;
    c.primary = mix(a.primary, b.primary);
    c.onPrimary = mix(a.onPrimary, b.onPrimary);
    c.secondary = mix(a.secondary, b.secondary);
    c.onSecondary = mix(a.onSecondary, b.onSecondary);
    c.error = mix(a.error, b.error);
    c.onError = mix(a.onError, b.onError);
    c.surface = mix(a.surface, b.surface);
    c.onSurface = mix(a.onSurface, b.onSurface);
    c.background = mix(a.background, b.background);
    c.onBackground = mix(a.onBackground, b.onBackground);
    out.scaffoldBackground = mix(scaffoldColor(), other.scaffoldColor());
    if (orloTokens && other.orloTokens)
        out.orloTokens = orloTokens->lerp(*other.orloTokens, t);
    return out;
}

QPalette ThemeRecord::palette() const
{
    const ColorScheme& s = colorScheme;
    const QColor cardFill = orloTokens ? orloTokens->bgCard : card.fill;
    const QColor secondaryText = orloTokens ? orloTokens->txtSecondary : s.secondary;
    QPalette p;
    p.setColor(QPalette::Window, scaffoldColor());
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, input.fill);
    p.setColor(QPalette::AlternateBase, cardFill);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText, secondaryText);
    p.setColor(QPalette::Button, cardFill);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Highlight, textSelection.selection);
    p.setColor(QPalette::HighlightedText, s.onSurface);
    p.setColor(QPalette::ToolTipBase, cardFill);
    p.setColor(QPalette::ToolTipText, s.onSurface);
    p.setColor(QPalette::Link, datePicker.todayText);
    p.setColor(QPalette::Mid, dividerColor.value_or(card.border));
    p.setColor(QPalette::Dark, dividerColor.value_or(card.border));
    p.setColor(QPalette::Light, cardFill);
    p.setColor(QPalette::Disabled, QPalette::Text, secondaryText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, secondaryText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, secondaryText);
    return p;
}
