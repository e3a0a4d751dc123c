// Symbols of the currencies the client names most often.
#pragma once

#include <QString>

#include <optional>

// The symbol of an ISO 4217 code: "" for a missing or blank code, the table's symbol for a known code
// ("$", "€", "₹", "CHF"...), otherwise the code upper-cased.
QString currencySymbol(const std::optional<QString>& code);
