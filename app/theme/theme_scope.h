// Overrides the theme for a subtree: tokens asked with a widget under a ThemeScope resolve from its record.
#pragma once

#include "theme/theme_record.h"

#include <QWidget>

class ThemeScope : public QWidget {
    Q_OBJECT
public:
    explicit ThemeScope(ThemeRecord theme, QWidget* parent = nullptr);

    const ThemeRecord& theme() const { return theme_; }
    // Replaces the record; every widget of the subtree repaints.
    void setTheme(ThemeRecord theme);

private:
    ThemeRecord theme_;
};
