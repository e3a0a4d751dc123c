#include "theme/app_theme.h"
#include "theme/chart_palette.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/color_math.h"
#include "theme/theme_scope.h"

#include <QWidget>

#include <algorithm>

namespace {

QColor appThemePair(const QWidget* context, QRgb dark, QRgb light)
{
    return QColor::fromRgba(AppTheme::isDark(context) ? dark : light);
}

const OrloTokens& appThemeTokens(const QWidget* context)
{
    static const OrloTokens lightTokens = OrloTokens::light();
    static const OrloTokens darkTokens = OrloTokens::dark();
    const ThemeRecord& record = AppTheme::of(context);
    if (record.orloTokens)
        return *record.orloTokens;
    return record.isDark() ? darkTokens : lightTokens;
}

TextStyle appThemeStyle(qreal size, int weight, qreal spacing, qreal height)
{
    TextStyle s;
    s.family = AppFonts::sansFamily();
    s.size = size;
    s.weight = weight;
    s.letterSpacing = spacing;
    s.height = height;
    return s;
}

} // namespace

const ThemeRecord& AppTheme::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto* scope = qobject_cast<const ThemeScope*>(w))
            return scope->theme();
    }
    return ActiveTheme::instance().current();
}

bool AppTheme::isDark(const QWidget* context) { return of(context).isDark(); }

QColor AppTheme::color(const QWidget* context, OrloColor token) { return OrloTokens::color(token, isDark(context)); }

QColor AppTheme::color(const QWidget* context, OrloColor token, int alpha)
{
    QColor out = color(context, token);
    out.setAlpha(alpha);
    return out;
}

QLinearGradient AppTheme::accentGradient(const QRectF& box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, QColor::fromRgba(0xFFF0A040));
    g.setColorAt(1, QColor::fromRgba(0xFFD97548));
    return g;
}

QColor AppTheme::bg(const QWidget* context) { return appThemeTokens(context).bg; }
QColor AppTheme::bgSecondary(const QWidget* context) { return appThemeTokens(context).bgSecondary; }
QColor AppTheme::bgCard(const QWidget* context) { return appThemeTokens(context).bgCard; }
QColor AppTheme::documentCanvas(const QWidget* context) { return appThemeTokens(context).canvas; }
QColor AppTheme::txtPrimary(const QWidget* context) { return appThemeTokens(context).txtPrimary; }
QColor AppTheme::txtBody(const QWidget* context) { return appThemeTokens(context).txtBody; }
QColor AppTheme::txtSecondary(const QWidget* context) { return appThemeTokens(context).txtSecondary; }
QColor AppTheme::txtTertiary(const QWidget* context) { return appThemeTokens(context).txtTertiary; }

QColor AppTheme::inkLine(const QWidget* context)
{
    const ThemeRecord& record = of(context);
    return record.orloTokens ? record.orloTokens->inkLine : sidebarBorderColor(context);
}

QColor AppTheme::bgLight1(const QWidget* context) { return appThemePair(context, 0xFF1F1E1B, 0xFFEBE6DB); }
QColor AppTheme::bgTertiary(const QWidget* context) { return appThemePair(context, 0xFF343330, 0xFFEEE9DE); }
QColor AppTheme::surfaceSec(const QWidget* context) { return appThemePair(context, 0xFF23221F, 0xFFF2EEE5); }
QColor AppTheme::sidebarBackground(const QWidget* context) { return appThemePair(context, 0xFF23221F, 0xFFF0ECE3); }
QColor AppTheme::sidebarBorderColor(const QWidget* context) { return appThemePair(context, 0xFF44423E, 0xFFE4DFD5); }
QColor AppTheme::chatBubbleUser(const QWidget* context) { return appThemePair(context, 0xFF282724, 0xFFFAF7F0); }
QColor AppTheme::chatInput(const QWidget* context) { return appThemePair(context, 0xFF2F2E2A, 0xFFFAF7F0); }
QColor AppTheme::shimmerBg(const QWidget* context) { return appThemePair(context, 0xFF343330, 0xFFF5F5F2); }
QColor AppTheme::shimmerHl(const QWidget* context) { return appThemePair(context, 0xFF3F3E3A, 0xFFFFFFFF); }
QColor AppTheme::txtMuted(const QWidget* context) { return appThemePair(context, 0xFF5B5853, 0xFFD1D5DB); }
QColor AppTheme::warmTextNearBlackClr(const QWidget* context) { return appThemePair(context, 0xFFEDE8DF, 0xFF2D2923); }
QColor AppTheme::warmTextBodyClr(const QWidget* context) { return appThemePair(context, 0xFFB8B2A7, 0xFF5C564E); }
QColor AppTheme::warmTextMutedClr(const QWidget* context) { return appThemePair(context, 0xFF9C968C, 0xFF8C837A); }
QColor AppTheme::warmSurfaceMutedClr(const QWidget* context) { return appThemePair(context, 0xFF23221F, 0xFFF7F4EC); }
QColor AppTheme::warmBorderSubtleClr(const QWidget* context) { return appThemePair(context, 0xFF44423E, 0xFFE8E2DA); }
QColor AppTheme::bdrNeutral(const QWidget* context) { return appThemePair(context, 0x30EDE8DF, 0x20000000); }
QColor AppTheme::bdrLight(const QWidget* context) { return appThemePair(context, 0xFF44423E, 0xFFEAE7E2); }
QColor AppTheme::bdrMedium(const QWidget* context) { return appThemePair(context, 0xFF4F4E49, 0xFFDCD8D0); }
QColor AppTheme::bdrStrong(const QWidget* context) { return appThemePair(context, 0xFF5F5D58, 0xFFB8B0A4); }
QColor AppTheme::dividerClr(const QWidget* context) { return appThemePair(context, 0xFF44423E, 0x1A111827); }
QColor AppTheme::documentGridLine(const QWidget* context) { return appThemePair(context, 0xFF44423E, 0xFFE8E3D9); }
QColor AppTheme::warningClr(const QWidget* context) { return appThemePair(context, 0xFFF2C14E, 0xFF8A5F00); }
QColor AppTheme::warningBg(const QWidget* context) { return appThemePair(context, 0xFF2E2518, 0xFFFFF4E1); }
QColor AppTheme::errorTextClr(const QWidget* context) { return appThemePair(context, 0xFFEC7A75, 0xFFC52A2A); }
QColor AppTheme::errorBg(const QWidget* context) { return appThemePair(context, 0xFF2E1A1A, 0xFFFFE7E8); }
QColor AppTheme::infoClr(const QWidget* context) { return appThemePair(context, 0xFF4DA3E8, 0xFF0078D4); }
QColor AppTheme::healthUp(const QWidget* context) { return appThemePair(context, 0xFF5FB97A, 0xFF4E9E63); }
QColor AppTheme::actionTextClr(const QWidget* context) { return appThemePair(context, 0xFFE4845A, 0xFFA64A1A); }
QColor AppTheme::switchOn(const QWidget* context) { return appThemePair(context, 0xFF9A958A, 0xFF201C16); }

QColor AppTheme::inkDivider(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.07 : 0.07); }
QColor AppTheme::inkHairline(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.14 : 0.12); }
QColor AppTheme::inkTint(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.10 : 0.05); }
QColor AppTheme::selectedTint(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.12 : 0.07); }
QColor AppTheme::selectedBorder(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.32 : 0.32); }
QColor AppTheme::focusBorder(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.50 : 0.32); }
QColor AppTheme::textSelection(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.30 : 0.22); }
QColor AppTheme::composerYouBorder(const QWidget* context) { return ColorMath::withAlpha(txtPrimary(context), isDark(context) ? 0.32 : 0.20); }

QColor AppTheme::bdrHairline(const QWidget* context) { return ColorMath::withAlpha(bdrNeutral(context), 0.3); }

QColor AppTheme::ridgeHighlight(const QWidget* context)
{
    return ColorMath::withAlpha(Qt::white, isDark(context) ? 0.05 : 0.55);
}

QColor AppTheme::subtleOverlay(const QWidget* context, qreal opacity)
{
    return isDark(context) ? ColorMath::withAlpha(Qt::white, opacity + 0.03) : ColorMath::withAlpha(Qt::black, opacity);
}

QColor AppTheme::hoverSurface(const QWidget* context)
{
    if (!isDark(context))
        return QColor::fromRgba(0xFFFFFEFA);
    return ColorMath::compositeOver(ColorMath::withAlpha(Qt::white, 0.04), bgCard(context));
}

QColor AppTheme::chatUserTextClr(const QWidget* context)
{
    return isDark(context) ? txtBody(context) : QColor::fromRgba(0xFF2D2923);
}

QColor AppTheme::hitlCardBg(const QWidget* context)
{
    return isDark(context) ? bgCard(context) : QColor::fromRgba(0xFFFDF6F0);
}

QColor AppTheme::hitlBorderColor(const QWidget* context)
{
    return ColorMath::withAlpha(accent(), isDark(context) ? 0.25 : 0.35);
}

QColor AppTheme::hitlSeparatorColor(const QWidget* context)
{
    return ColorMath::withAlpha(accent(), isDark(context) ? 0.12 : 0.18);
}

QColor AppTheme::hitlHeaderColor(const QWidget* context)
{
    return isDark(context) ? ColorMath::withAlpha(accent(), 0.85) : QColor::fromRgba(0xFFBF5A28);
}

qreal AppTheme::hitlBannerEdge(const QWidget* context) { return isDark(context) ? 1.0 : 0.5; }

QColor AppTheme::accentAdapted(const QWidget* context, const QColor& color)
{
    return isDark(context) ? ColorMath::adaptForDark(color) : color;
}

QColor AppTheme::accentText(const QWidget* context, const QColor& color)
{
    return ColorMath::withAlpha(accentAdapted(context, color), 1.0);
}

QColor AppTheme::accentBgTint(const QWidget* context, const QColor& color)
{
    return ColorMath::withAlpha(accentAdapted(context, color), isDark(context) ? 0.15 : 0.12);
}

QColor AppTheme::avatarFg(const QWidget* context)
{
    return isDark(context) ? QColor(Qt::white) : accentText(context, accent());
}

QColor AppTheme::avatarBg(const QWidget* context)
{
    return isDark(context) ? ColorMath::withAlpha(Qt::white, 0.12) : accentBgTint(context, accent());
}

QList<BoxShadow> AppTheme::shadowThemed(const QWidget* context)
{
    if (isDark(context))
        return {};
    return {
        { QColor::fromRgba(0x03000000), QPointF(0, 1), 4, 0 },
        { QColor::fromRgba(0x04000000), QPointF(0, 4), 16, -2 },
        { QColor::fromRgba(0x02000000), QPointF(0, 10), 32, -4 },
    };
}

QList<BoxShadow> AppTheme::shadowThemedMd(const QWidget* context)
{
    if (isDark(context))
        return { { QColor::fromRgba(0x20000000), QPointF(0, 2), 8, 0 } };
    return {
        { QColor::fromRgba(0x06000000), QPointF(0, 2), 8, -2 },
        { QColor::fromRgba(0x08000000), QPointF(0, 10), 28, -4 },
        { QColor::fromRgba(0x04000000), QPointF(0, 20), 48, -8 },
    };
}

QList<BoxShadow> AppTheme::composerTopEdge(const QWidget* context)
{
    if (!isDark(context))
        return {};
    return { { QColor::fromRgba(0xFF44423E), QPointF(0, -0.5), 0, 0 } };
}

BoxDecoration AppTheme::cleanCardDecorationThemed(const QWidget* context, const CleanCardOptions& options)
{
    const bool dark = isDark(context);
    BoxDecoration d;
    d.fill = options.backgroundColor.value_or(QColor::fromRgba(dark ? 0xFF282724 : 0xFFFAF7F0));
    d.borderColor = options.borderColor.value_or(QColor::fromRgba(dark ? 0x4DEDE8DF : 0x4D000000));
    d.borderWidth = options.borderWidth;
    d.radius = options.borderRadius;
    d.shadows = options.shadow.value_or(shadowThemed(context));
    return d;
}

BoxDecoration AppTheme::chipDecoration()
{
    return BoxDecoration { QColor::fromRgba(0xFFF2EEE5), QColor::fromRgba(0x0A000000), 0.5, 8, {} };
}

TextStyle AppTheme::displayLarge() { return appThemeStyle(38, 700, -0.2, 1.2); }
TextStyle AppTheme::displayMedium() { return appThemeStyle(30, 700, 0.0, 1.25); }
TextStyle AppTheme::displaySmall() { return appThemeStyle(26, 600, 0.1, 1.3); }
TextStyle AppTheme::headingLarge() { return appThemeStyle(22, 600, 0.1, 1.4); }
TextStyle AppTheme::headingMedium() { return appThemeStyle(20, 600, 0.15, 1.4); }
TextStyle AppTheme::headingSmall() { return appThemeStyle(18, 600, 0.2, 1.4); }
TextStyle AppTheme::bodyLarge() { return appThemeStyle(17, 400, 0.2, 1.6); }
TextStyle AppTheme::bodyMedium() { return appThemeStyle(16, 400, 0.2, 1.55); }
TextStyle AppTheme::bodySmall() { return appThemeStyle(14, 300, 0.25, 1.4); }
TextStyle AppTheme::labelLarge() { return appThemeStyle(16, 500, 0.2, 1.4); }
TextStyle AppTheme::labelMedium() { return appThemeStyle(14, 400, 0.2, 1.4); }
TextStyle AppTheme::labelSmall() { return appThemeStyle(12, 300, 0.6, 1.4); }
TextStyle AppTheme::caption() { return appThemeStyle(12, 400, 0.0, 1.4); }

TextStyle AppTheme::plainText(qreal size, int weight, std::optional<qreal> height)
{
    TextStyle style = bodySmall();
    style.size = size;
    style.weight = weight;
    style.letterSpacing = std::nullopt;
    style.height = height;
    return style;
}

TextStyle AppTheme::buttonLabel()
{
    TextStyle s;
    s.family = AppFonts::sansFamily();
    s.size = 16;
    s.weight = 600;
    return s;
}

TextStyle AppTheme::displayLargeOf(const QWidget* context) { return weighted(context, displayLarge()); }
TextStyle AppTheme::displayMediumOf(const QWidget* context) { return weighted(context, displayMedium()); }
TextStyle AppTheme::displaySmallOf(const QWidget* context) { return weighted(context, displaySmall()); }
TextStyle AppTheme::headingLargeOf(const QWidget* context) { return weighted(context, headingLarge()); }
TextStyle AppTheme::headingMediumOf(const QWidget* context) { return weighted(context, headingMedium()); }
TextStyle AppTheme::headingSmallOf(const QWidget* context) { return weighted(context, headingSmall()); }

TextStyle AppTheme::weighted(const QWidget* context, const TextStyle& style)
{
    return style.withWeight(darkWeight(context, style.weightOr400()));
}

int AppTheme::darkWeight(const QWidget* context, int weight) { return darkWeightFor(isDark(context), weight); }

int AppTheme::darkWeightFor(bool dark, int weight)
{
    if (!dark)
        return weight;
    if (weight < 400)
        return 400;
    if (weight < 600)
        return weight;
    return std::clamp(weight - 100, 100, 900);
}

// ---- chart series palettes

QList<QColor> ChartPalette::series(bool dark, int seriesCount)
{
    static const QList<QRgb> smallLight { 0xFFC2410C, 0xFF1D4ED8, 0xFF047857 };
    static const QList<QRgb> smallDark { 0xFFE2670F, 0xFF3B82F6, 0xFF059669 };
    static const QList<QRgb> largeLight { 0xFFC2410C, 0xFFB45309, 0xFFBE123C, 0xFF475569, 0xFF0F766E, 0xFF1D4ED8 };
    static const QList<QRgb> largeDark { 0xFFE2670F, 0xFFD97706, 0xFFE11D48, 0xFF94A3B8, 0xFF14B8A6, 0xFF3B82F6 };
    const QList<QRgb>& values = seriesCount <= 3 ? (dark ? smallDark : smallLight) : (dark ? largeDark : largeLight);
    QList<QColor> colors;
    for (QRgb value : values)
        colors.append(QColor::fromRgba(value));
    return colors;
}

QList<QColor> ChartPalette::series(const QWidget* context, int seriesCount)
{
    return series(AppTheme::isDark(context), seriesCount);
}
