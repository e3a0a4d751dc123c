// The design tokens: colours, inks, borders, shadows, decorations and text styles, each resolved for the
// theme in force at a widget (the nearest ThemeScope above it, else the active theme).
//
// Tokens: `AppTheme::<token>(const QWidget* context)` resolves the theme record in force at `context`: the nearest
// `ThemeScope` above it (a subtree override), else `ActiveTheme::instance().current()`. Colours, inks, shadows
// (`QList<BoxShadow>`), decorations (`BoxDecoration`) and text styles (`TextStyle::font()`); `ColorMath` replaces
// alphas (never multiplies), interpolates and composites.
//
// Theme records: `AppTheme::lightTheme()` / `darkTheme()` (`ThemeRecord`: colour scheme, text theme, looks of stock
// controls, `palette()` for Qt widgets, the `OrloTokens` extension). The theme mode calls
// `ActiveTheme::instance().setDark(bool, animate)` (or `setTheme(record)`): 200 ms linear through interpolated
// records; every shown widget repaints and so re-resolves its tokens; `changed()` is emitted.
#pragma once

#include "theme/box_decoration.h"
#include "theme/text_style.h"
#include "theme/theme_record.h"

#include <QColor>
#include <QLinearGradient>
#include <QList>

#include <optional>

class QWidget;

// Options of AppTheme::cleanCardDecorationThemed; every absent value takes the theme's default.
struct CleanCardOptions {
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
    qreal borderRadius = OrloRadius::kXl;
    qreal borderWidth = 0.5;
    std::optional<QList<BoxShadow>> shadow;
};

class AppTheme {
public:
    AppTheme() = delete;

    // The theme record in force at `context` (nullptr: the active theme).
    static const ThemeRecord& of(const QWidget* context);
    static bool isDark(const QWidget* context);

    // The two theme records; each call builds a new record.
    static ThemeRecord lightTheme();
    static ThemeRecord darkTheme();

    // The named colour `token` for the theme in force at `context` (OrloTokens::colorTable()).
    static QColor color(const QWidget* context, OrloColor token);
    // The same with its alpha replaced by `alpha` (0..255), for veils whose strength changes.
    static QColor color(const QWidget* context, OrloColor token, int alpha);

    // Fixed constants, the same in both themes.
    static QColor accent() { return QColor::fromRgba(0xFFD97548); }
    static QColor accentTint() { return QColor::fromRgba(0x1FD97548); }
    static QColor accentOn() { return QColor::fromRgba(0xFFF5F8FA); }
    static QColor danger() { return QColor::fromRgba(0xFFE53E3E); }
    // The shared accent gradient, 0xFFF0A040 at the top left to 0xFFD97548 at the bottom right of `box`.
    static QLinearGradient accentGradient(const QRectF& box);

    // Core neutrals, read from the theme's OrloTokens (the literal pair when the record has none).
    static QColor bg(const QWidget* context);
    static QColor bgSecondary(const QWidget* context);
    static QColor bgCard(const QWidget* context);
    static QColor documentCanvas(const QWidget* context);
    static QColor txtPrimary(const QWidget* context);
    static QColor txtBody(const QWidget* context);
    static QColor txtSecondary(const QWidget* context);
    static QColor txtTertiary(const QWidget* context);
    // The page intro phone line's rule: OrloTokens.inkLine, else sidebarBorderColor.
    static QColor inkLine(const QWidget* context);

    // Fixed pairs chosen by brightness.
    static QColor bgLight1(const QWidget* context);
    static QColor bgTertiary(const QWidget* context);
    static QColor surfaceSec(const QWidget* context);
    static QColor sidebarBackground(const QWidget* context);
    static QColor sidebarBorderColor(const QWidget* context);
    static QColor chatBubbleUser(const QWidget* context);
    static QColor chatInput(const QWidget* context);
    static QColor shimmerBg(const QWidget* context);
    static QColor shimmerHl(const QWidget* context);
    static QColor txtMuted(const QWidget* context);
    static QColor warmTextNearBlackClr(const QWidget* context);
    static QColor warmTextBodyClr(const QWidget* context);
    static QColor warmTextMutedClr(const QWidget* context);
    static QColor warmSurfaceMutedClr(const QWidget* context);
    static QColor warmBorderSubtleClr(const QWidget* context);
    static QColor bdrNeutral(const QWidget* context);
    static QColor bdrLight(const QWidget* context);
    static QColor bdrMedium(const QWidget* context);
    static QColor bdrStrong(const QWidget* context);
    static QColor dividerClr(const QWidget* context);
    static QColor documentGridLine(const QWidget* context);
    static QColor warningClr(const QWidget* context);
    static QColor warningBg(const QWidget* context);
    static QColor errorTextClr(const QWidget* context);
    static QColor errorBg(const QWidget* context);
    static QColor infoClr(const QWidget* context);
    static QColor healthUp(const QWidget* context);
    static QColor actionTextClr(const QWidget* context);
    static QColor switchOn(const QWidget* context);

    // Inks: txtPrimary at a per-theme alpha.
    static QColor inkDivider(const QWidget* context);
    static QColor inkHairline(const QWidget* context);
    static QColor inkTint(const QWidget* context);
    static QColor selectedTint(const QWidget* context);
    static QColor selectedBorder(const QWidget* context);
    static QColor focusBorder(const QWidget* context);
    static QColor textSelection(const QWidget* context);
    static QColor composerYouBorder(const QWidget* context);

    // Other derived colours.
    static QColor bdrHairline(const QWidget* context);
    static QColor ridgeHighlight(const QWidget* context);
    static QColor subtleOverlay(const QWidget* context, qreal opacity = 0.05);
    static QColor hoverSurface(const QWidget* context);
    static QColor chatUserTextClr(const QWidget* context);
    static QColor hitlCardBg(const QWidget* context);
    static QColor hitlBorderColor(const QWidget* context);
    static QColor hitlSeparatorColor(const QWidget* context);
    static QColor hitlHeaderColor(const QWidget* context);
    static qreal hitlBannerEdge(const QWidget* context);
    static QColor accentAdapted(const QWidget* context, const QColor& color);
    static QColor accentText(const QWidget* context, const QColor& color);
    static QColor accentBgTint(const QWidget* context, const QColor& color);
    static QColor avatarFg(const QWidget* context);
    static QColor avatarBg(const QWidget* context);

    // Shadows.
    static QList<BoxShadow> shadowThemed(const QWidget* context);
    static QList<BoxShadow> shadowThemedMd(const QWidget* context);
    static QList<BoxShadow> composerTopEdge(const QWidget* context);

    // Box decorations.
    static BoxDecoration cleanCardDecorationThemed(const QWidget* context, const CleanCardOptions& options = {});
    static BoxDecoration chipDecoration();

    // Type scale (no colour; callers add one).
    static TextStyle displayLarge();
    static TextStyle displayMedium();
    static TextStyle displaySmall();
    static TextStyle headingLarge();
    static TextStyle headingMedium();
    static TextStyle headingSmall();
    static TextStyle bodyLarge();
    static TextStyle bodyMedium();
    static TextStyle bodySmall();
    static TextStyle labelLarge();
    static TextStyle labelMedium();
    static TextStyle labelSmall();
    static TextStyle caption();
    static TextStyle buttonLabel();
    // The body typeface at `size` logical pixels and `weight`, without letter spacing; `height` sets the
    // line height (none: the font's own).
    static TextStyle plainText(qreal size, int weight, std::optional<qreal> height = std::nullopt);

    // Styles with the dark-theme weight applied.
    static TextStyle displayLargeOf(const QWidget* context);
    static TextStyle displayMediumOf(const QWidget* context);
    static TextStyle displaySmallOf(const QWidget* context);
    static TextStyle headingLargeOf(const QWidget* context);
    static TextStyle headingMediumOf(const QWidget* context);
    static TextStyle headingSmallOf(const QWidget* context);
    static TextStyle weighted(const QWidget* context, const TextStyle& style);
    static int darkWeight(const QWidget* context, int weight);
    // The weight rule itself: in dark below 400 becomes 400, 600 and above loses 100 (held in 100..900).
    static int darkWeightFor(bool dark, int weight);

private:
    // Border of a focused input in both records: OrloTokens.txtPrimary at 0.32 (light) or 0.5 (dark).
    static QColor focusBorderFor(bool dark);
    static ThemeRecord buildTheme(bool dark);
};
