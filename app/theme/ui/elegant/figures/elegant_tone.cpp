#include "theme/ui/elegant/figures/elegant_tone.h"

#include "theme/app_theme.h"

namespace {

constexpr ElegantTone kElegantToneAll[] = { ElegantTone::critical, ElegantTone::warning, ElegantTone::action,
                                            ElegantTone::neutral, ElegantTone::info, ElegantTone::success };

} // namespace

QString toWire(ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical: return QStringLiteral("critical");
    case ElegantTone::warning: return QStringLiteral("warning");
    case ElegantTone::action: return QStringLiteral("action");
    case ElegantTone::info: return QStringLiteral("info");
    case ElegantTone::success: return QStringLiteral("success");
    case ElegantTone::neutral: return QStringLiteral("neutral");
    }
    return {};
}

template <>
std::optional<ElegantTone> fromWire<ElegantTone>(const QString& wire)
{
    for (ElegantTone tone : kElegantToneAll) {
        if (toWire(tone) == wire)
            return tone;
    }
    return std::nullopt;
}

QString label(ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical: return QStringLiteral("Critical");
    case ElegantTone::warning: return QStringLiteral("Warning");
    case ElegantTone::action: return QStringLiteral("Action");
    case ElegantTone::info: return QStringLiteral("Info");
    case ElegantTone::success: return QStringLiteral("Success");
    case ElegantTone::neutral: return QStringLiteral("Neutral");
    }
    return {};
}

QColor ElegantToneColors::resolve(const QWidget* context, ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical: return AppTheme::color(context, OrloColor::toneCritical);
    case ElegantTone::warning: return AppTheme::warningClr(context);
    case ElegantTone::action: return AppTheme::accent();
    case ElegantTone::info:
    case ElegantTone::success:
    case ElegantTone::neutral: return AppTheme::txtPrimary(context);
    }
    return AppTheme::txtPrimary(context);
}

QColor ElegantToneColors::resolveText(const QWidget* context, ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical: return AppTheme::errorTextClr(context);
    case ElegantTone::action: return AppTheme::actionTextClr(context);
    default: return resolve(context, tone);
    }
}
