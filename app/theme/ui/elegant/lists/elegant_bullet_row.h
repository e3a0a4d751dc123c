// One bullet line of a list: a 5-wide dot 7 below the row's top, 8 of space, then the text wrapping in
// the rest of the width (body text at line height 1.4 unless a style is given).
#pragma once

#include "theme/text_style.h"

#include <QWidget>

#include <optional>

class ThemedLabel;

class ElegantBulletRow : public QWidget {
    Q_OBJECT
public:
    explicit ElegantBulletRow(const QString& text, std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);

    ThemedLabel* textLabel() const { return label_; }
    QWidget* dot() const { return dot_; }
    static TextStyle defaultStyle();

private:
    QWidget* dot_;
    ThemedLabel* label_;
};
