// The user's theme mode, kept in the preference "theme_mode" across runs (and across sign-outs).
#pragma once

#include "state/theme_mode.h"
#include "toolkit/change_notifier.h"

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

private:
    void load();
    ThemeMode mode_ = ThemeMode::System;
};
