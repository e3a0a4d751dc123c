// The operator's time-zone setter: the list picker over the offered zones, the save to the profile,
// the zone applied at once to the operator zone and the session held in memory, and a toast.
//
//     const auto saved = co_await pickAndSaveTimezone(this, OperatorZone::instance().isChosen()
//                                                              ? std::optional(OperatorZone::instance().zoneName())
//                                                              : std::nullopt);
//
// Setters (`time_zone_setter.h`, `currency_setter.h`): `pickAndSaveTimezone(context, current)` (PUT `/user/profile`
// `{"timezone"}`, then `OperatorZone::noteChosen` and `AuthService::applyZoneChosen`, toast "Time zone saved" with
// the answer's `ledgerRefileNote`), `pickAndSaveDefaultCurrency(context, currency)` (PUT
// `/user/profile/default-currency`), `readDefaultCurrency()` → `DefaultCurrencyRead{code, ok}`. They answer the
// saved value or nothing, show their own error toasts (the client's general toast is suppressed).
// `elegantTimezoneChoices()`, `elegantCurrencyChoices()`; tests replace the device suggestion with
// `setElegantTimezoneSuggestion(fn)`.
//
// Tests: `tests/kit_pickers/` (the setters against the stand-in service); shots `pickers_*_{light,dark}.png`.
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct ElegantZoneChoice {
    QString value; // the IANA name sent
    QString label; // what the row shows
};

// The offered zones, in the order shown.
const QList<ElegantZoneChoice>& elegantTimezoneChoices();

// Where the preselection comes from when the page knows no saved zone: the device's zone, suggested
// leniently. Tests may replace it; an empty source restores the device.
void setElegantTimezoneSuggestion(std::function<std::optional<QString>()> source);

// Opens the picker with `current` (the zone the page knows to be saved) marked, or the device's
// suggestion when there is none; saves a choice that differs from `current`. Answers the saved zone, or
// nothing when the picker was closed, the choice equals `current` or the save failed (an error toast says
// so; the operator zone and the session stay as they were).
QCoro::Task<std::optional<QString>> pickAndSaveTimezone(QWidget* context, std::optional<QString> current = std::nullopt);
