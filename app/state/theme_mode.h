// The user's theme choice: follow the system, light or dark.
#pragma once

#include "models/wire_enum.h"

#include <QString>

#include <optional>

enum class ThemeMode { System, Light, Dark };

// "system", "light", "dark".
QString toWire(ThemeMode mode);
template <>
std::optional<ThemeMode> fromWire<ThemeMode>(const QString& wire);
// "System", "Light", "Dark".
QString label(ThemeMode mode);
