// The theme record in force for the whole application. The theme mode setting calls setDark() (or
// setTheme()); shown widgets repaint and so re-resolve every token. A change animates over 200 ms (linear),
// passing through interpolated records.
#pragma once

#include "theme/theme_record.h"
#include "toolkit/change_notifier.h"

#include <memory>

class QVariantAnimation;

class ActiveTheme : public ChangeNotifier {
    Q_OBJECT
public:
    static ActiveTheme& instance();

    const ThemeRecord& current() const { return current_; }
    // The record the theme is heading to (equal to current() once no change is running).
    const ThemeRecord& target() const { return target_; }
    bool isDark() const { return current_.isDark(); }
    bool isAnimating() const;

    // Puts `theme` in force. With `animate`, shown widgets pass through interpolated records for 200 ms.
    void setTheme(const ThemeRecord& theme, bool animate = true);
    // Puts AppTheme::darkTheme() or AppTheme::lightTheme() in force.
    void setDark(bool dark, bool animate = true);
    // Applies the current record to the application (palette and default font) without a change, and
    // gives the toolkit the theme's overlay style and page motion; called once at start.
    void install();

    static constexpr int kTransitionMs = 200;

private:
    ActiveTheme();
    void applyCurrent(bool paletteToo);

    ThemeRecord from_;
    ThemeRecord target_;
    ThemeRecord current_;
    QVariantAnimation* animation_ = nullptr;
};
