// The user's theme mode, kept in the preference "theme_mode" across runs (and across sign-outs).
#pragma once

#include "state/theme_mode.h"
#include "toolkit/change_notifier.h"

#include <functional>

class ThemeProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kPreferenceKey = "theme_mode";

    // Reads the stored mode at once (system when none is stored or the name is unknown).
    explicit ThemeProvider(QObject* parent = nullptr);

    ThemeMode themeMode() const { return mode_; }
    // Sets, notifies and stores the mode when it differs from the current one.
    void setThemeMode(ThemeMode mode);
    // System -> light -> dark -> system.
    void cycle();
    // Whether the mode shows the dark theme; "system" follows the platform's preference.
    bool resolvesDark() const;
    // Where the platform's preference comes from (light when none is set).
    static void setSystemPrefersDark(std::function<bool()> reader);

private:
    void load();
    ThemeMode mode_ = ThemeMode::System;
};
