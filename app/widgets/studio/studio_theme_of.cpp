#include "widgets/studio/studio_theme_of.h"

#include "theme/app_theme.h"
#include "utils/json_writer.h"

StudioThemeColors studioThemeColorsOf(const QWidget* context)
{
    StudioThemeColors colors;
    colors.dark = AppTheme::isDark(context);
    colors.ground = AppTheme::bg(context);
    colors.surface = AppTheme::bgSecondary(context);
    colors.raised = AppTheme::bgCard(context);
    colors.paper = AppTheme::documentCanvas(context);
    colors.inkPrimary = AppTheme::txtPrimary(context);
    colors.inkSecondary = AppTheme::txtSecondary(context);
    colors.inkTertiary = AppTheme::txtTertiary(context);
    colors.hairline = AppTheme::inkHairline(context);
    colors.divider = AppTheme::inkDivider(context);
    colors.ridge = AppTheme::ridgeHighlight(context);
    return colors;
}

OrderedJsonObject studioThemeOf(const QWidget* context)
{
    return StudioTheme::theme(studioThemeColorsOf(context));
}
