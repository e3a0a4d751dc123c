#include "theme/ui/elegant/elegant_tone.h"

#include "theme/app_theme.h"

QColor ElegantToneColors::resolve(const QWidget* context, ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical:
        return QColor::fromRgba(0xFFD9534F);
    case ElegantTone::warning:
        return AppTheme::warningClr(context);
    case ElegantTone::action:
        return QColor::fromRgba(0xFFD97548);
    case ElegantTone::info:
    case ElegantTone::success:
    case ElegantTone::neutral:
        break;
    }
    return AppTheme::txtPrimary(context);
}

QColor ElegantToneColors::resolveText(const QWidget* context, ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical:
        return AppTheme::errorTextClr(context);
    case ElegantTone::action:
        return AppTheme::actionTextClr(context);
    default:
        return resolve(context, tone);
    }
}
