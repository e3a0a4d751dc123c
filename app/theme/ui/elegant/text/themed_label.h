// A text label whose font and colour come from the design tokens and follow every theme change (and a
// move under another ThemeScope). Stays a QLabel, so its text can be selected on a page.
//
// Labels of pages: `ThemedLabel` takes a text-style token and a colour token (`AppTheme::headingMediumOf`,
// `AppTheme::txtSecondary`...) and re-resolves them on every `ActiveTheme` change and when it moves in the tree;
// pages paint their ground (`AppTheme::bg`) in `paintEvent`. Stock Qt buttons on a page follow the theme only when
// the page sets `AppTheme::of(this).palette()` itself on `ActiveTheme::changed()` (the application palette never
// reached stock widgets in the offscreen tests, even ones made after it was set).
#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QLabel>

#include <functional>

class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    using StyleToken = std::function<TextStyle(const QWidget* context)>;
    using ColorToken = std::function<QColor(const QWidget* context)>;

    ThemedLabel(const QString& text, StyleToken style, ColorToken color, QWidget* parent = nullptr);

    void setColorToken(ColorToken color);
    // Resolves the tokens again at this label's place in the tree.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    StyleToken style_;
    ColorToken color_;
};
