// The user's theme choice: follow the system, light or dark.
#pragma once

#include <QString>

#include <optional>

enum class ThemeMode { System, Light, Dark };

// "system", "light", "dark".
QString toWire(ThemeMode mode);
std::optional<ThemeMode> themeModeFromWire(const QString& wire);
// "System", "Light", "Dark".
QString label(ThemeMode mode);
