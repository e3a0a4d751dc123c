// The default currency of the operator's profile: the assistant assumes it for figures that state none.
// A setter (list picker, save, toast) and a read; the requests themselves are UserService's.
#pragma once

#include "services/user_service.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

struct ElegantCurrencyChoice {
    QString code; // ISO 4217, what is sent
    QString name; // "Indian rupee"
    // The row's text: "Indian rupee · INR".
    QString label() const { return name + QStringLiteral(" · ") + code; }
};

// The offered currencies, in the order shown.
const QList<ElegantCurrencyChoice>& elegantCurrencyChoices();

// Opens the picker with `currency` marked and saves a different choice. Answers the saved code, or
// nothing when the picker was closed, the choice was unchanged or the save failed (an error toast says
// so).
QCoro::Task<std::optional<QString>> pickAndSaveDefaultCurrency(QWidget* context, std::optional<QString> currency);

// Reads the saved default currency; never fails (a failure reads as `ok` false).
QCoro::Task<DefaultCurrencyRead> readDefaultCurrency();
