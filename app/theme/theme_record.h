// A theme record: brightness, colour scheme, text theme and the looks of the stock controls, plus the
// OrloTokens extension. AppTheme::lightTheme() and AppTheme::darkTheme() build the two the client uses.
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/text_style.h"

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QString>

#include <optional>

enum class Brightness { light, dark };

enum class TargetPlatform { android, fuchsia, iOS, linux, macOS, windows };

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface;
    QColor background, onBackground; // legacy roles
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct AppBarLook {
    QColor fill, content;
    qreal elevation = 0;
    qreal scrolledUnderElevation = 1;
    TextStyle title;
    bool lightStatusIcons = false;
};

struct CardLook {
    QColor fill, shadow, border;
    qreal elevation = 2, radius = OrloRadius::kMd, borderWidth = 1;
};

struct ElevatedButtonLook {
    QColor fill, content, shadow;
    qreal elevation = 2;
    QMargins padding;
    qreal radius = OrloRadius::kSm;
    TextStyle text;
};

struct InputLook {
    bool filled = true;
    QColor fill;
    QMargins contentPadding;
    bool dense = false;
    TextStyle label;
    qreal radius = OrloRadius::kSm;
    QColor border;
    qreal borderWidth = 1;
    QColor focusedBorder;
    qreal focusedBorderWidth = 1.25;
    std::optional<QColor> errorText; // absent: the design system's default
};

struct TextSelectionLook {
    QColor cursor, handle, selection;
};

struct ChipLook {
    QColor fill, selectedFill, side;
    qreal sideWidth = 0.5, radius = OrloRadius::kMd, elevation = 0, pressedElevation = 0;
    QMargins padding;
    bool showCheckmark = false;
    TextStyle label, secondaryLabel;
};

struct BottomSheetLook {
    QColor fill;
    qreal elevation = 0;
    qreal topRadius = OrloRadius::kXxl; // bottom corners square, no side
};

struct DialogLook {
    QColor fill;
    qreal radius = OrloRadius::kMd;
    TextStyle title, content;
};

struct PopupMenuLook {
    QColor fill, side, shadow;
    qreal radius = OrloRadius::kMd, sideWidth = 0.5, elevation = 8;
};

struct DatePickerLook {
    QColor fill, headerFill, headerContent, shadow, side;
    qreal elevation = 8, radius = OrloRadius::kLg, sideWidth = 1;
    TextStyle weekday, day;
    QColor dayText, daySelectedText, daySelectedFill;
    QColor todayText, todayFill, todayBorder; // the same in every state of the day
    QColor rangeFill;
    QColor cancelContent, confirmContent;
    TextStyle cancelText, confirmText;
};

struct ThemeRecord {
    QString fontFamily;
    bool useMaterial3 = true;
    TargetPlatform platform = TargetPlatform::windows;
    ColorScheme colorScheme;
    std::optional<QColor> scaffoldBackground; // absent: follows the surface colour
    std::optional<QColor> dividerColor;
    TextTheme textTheme;
    AppBarLook appBar;
    CardLook card;
    ElevatedButtonLook elevatedButton;
    InputLook input;
    TextSelectionLook textSelection;
    ChipLook chip;
    BottomSheetLook bottomSheet;
    std::optional<DialogLook> dialog; // absent: the design system's defaults
    PopupMenuLook popupMenu;
    DatePickerLook datePicker;
    std::optional<OrloTokens> orloTokens;

    Brightness brightness() const { return colorScheme.brightness; }
    bool isDark() const { return brightness() == Brightness::dark; }
    QColor scaffoldColor() const { return scaffoldBackground.value_or(colorScheme.surface); }

    // The record at t between this one and `other`: colours and the extension interpolate, everything
    // else (brightness included) switches at the midpoint.
    ThemeRecord lerp(const ThemeRecord& other, qreal t) const;

    // Palette for the stock Qt widgets (editors, scroll areas, tooltips).
    QPalette palette() const;
};
