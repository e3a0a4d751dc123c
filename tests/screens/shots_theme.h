// The opening every themed gallery's data-driven `shots` test shares: skip unless QUENBY_SHOTS_DIR is set, put
// the row's theme (from the "dark" column of `testing_kit::addThemeRows`) in force and name it. Header-only.
#pragma once

#include "theme/active_theme.h"

#include <QString>
#include <QTest>

namespace shots_theme {

// Puts the light or dark theme in force and returns its name, "light" or "dark".
inline QString apply(bool dark)
{
    ActiveTheme::instance().setDark(dark, false);
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace shots_theme

// Skips the test when no shots are wanted, fetches the row's `dark` and declares `name` as the theme's name.
#define QUENBY_SHOTS_THEME(name)                                                                                \
    if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))                                                       \
        QSKIP("QUENBY_SHOTS_DIR is not set");                                                                   \
    QFETCH(bool, dark);                                                                                         \
    const QString name = shots_theme::apply(dark)
