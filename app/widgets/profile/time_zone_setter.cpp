#include "widgets/profile/time_zone_setter.h"

#include "services/auth/auth_service.h"
#include "services/user_service.h"
#include "theme/toast.h"
#include "theme/ui/elegant/pickers/list_picker.h"
#include "utils/device_zone_suggestion.h"
#include "utils/operator_zone.h"

#include <QPointer>

namespace {

std::function<std::optional<QString>()> zoneSetterSuggestion;

} // namespace

const QList<ElegantZoneChoice>& elegantTimezoneChoices()
{
    static const QList<ElegantZoneChoice> choices {
        { QStringLiteral("Asia/Kolkata"), QStringLiteral("India (IST)") },
        { QStringLiteral("America/Los_Angeles"), QStringLiteral("US Pacific (PST/PDT)") },
        { QStringLiteral("America/New_York"), QStringLiteral("US Eastern (EST/EDT)") },
        { QStringLiteral("Europe/London"), QStringLiteral("UK (GMT/BST)") },
        { QStringLiteral("Europe/Berlin"), QStringLiteral("Central Europe (CET/CEST)") },
        { QStringLiteral("Asia/Dubai"), QStringLiteral("UAE (GST)") },
        { QStringLiteral("Asia/Singapore"), QStringLiteral("Singapore (SGT)") },
        { QStringLiteral("Australia/Sydney"), QStringLiteral("Australia Eastern (AEST/AEDT)") },
        { QStringLiteral("UTC"), QStringLiteral("UTC") },
    };
    return choices;
}

void setElegantTimezoneSuggestion(std::function<std::optional<QString>()> source)
{
    zoneSetterSuggestion = std::move(source);
}

QCoro::Task<std::optional<QString>> pickAndSaveTimezone(QWidget* context, std::optional<QString> current)
{
    const QPointer<QWidget> view(context);
    std::optional<QString> preselection = current;
    if (!preselection)
        preselection = zoneSetterSuggestion ? zoneSetterSuggestion() : suggestTimezoneFromDevice(false);

    QList<ElegantPickerItem<QString>> items;
    for (const ElegantZoneChoice& choice : elegantTimezoneChoices())
        items.append({ choice.value, choice.label });
    const QString title = QStringLiteral("Time zone");
    const auto picked = co_await showElegantPicker<QString>(context, preselection.value_or(QString()), items, title);
    if (!picked)
        co_return std::nullopt;
    const QString zone = picked->value;
    if (current && zone == *current)
        co_return std::nullopt;

    std::optional<QString> note;
    bool saved = true;
    try {
        note = co_await UserService::saveTimezone(zone);
    } catch (...) {
        saved = false;
    }
    if (!saved) {
        if (view)
            showError(view, QStringLiteral("Could not update your time zone. Please try again."));
        co_return std::nullopt;
    }
    OperatorZone::instance().noteChosen(zone);
    AuthService::instance().applyZoneChosen(zone);
    if (view)
        showSuccess(view, QStringLiteral("Time zone saved"), note);
    co_return zone;
}
