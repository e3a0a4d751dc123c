// A text style of the type scale: family, size, weight, letter spacing, line height and slant, with an
// optional colour that callers add (usually a text token).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <QByteArray>
#include <QList>

#include <optional>

// One setting of a variable font's axis ("wght", "opsz"...), in the order the style lists them.
struct FontVariation {
    QByteArray axis;
    qreal value = 0;
    bool operator==(const FontVariation&) const = default;
};

struct TextStyle {
    QString family;
    qreal size = 14;                      // logical pixels
    std::optional<int> weight;            // 100..900; absent counts as 400
    std::optional<qreal> letterSpacing;   // logical pixels
    std::optional<qreal> height;          // line height as a multiple of the size
    std::optional<QColor> color;
    bool italic = false;
    // Axis settings for variable faces; Qt before 6.7 cannot apply them, so the weight above picks the
    // nearest bundled static face.
    QList<FontVariation> variations;

    int weightOr400() const { return weight.value_or(400); }
    TextStyle withColor(const QColor& c) const;
    TextStyle withWeight(int w) const;
    TextStyle withSize(qreal s) const;
    TextStyle withHeight(qreal h) const;
    TextStyle withLetterSpacing(qreal s) const;
    TextStyle withItalic() const;

    // The font for painting: pixel size, weight and letter spacing set; the bundled fonts are loaded first.
    QFont font() const;
    // Distance between baselines: size × height when a height is set, else the font's own line spacing.
    qreal lineHeight() const;

    bool operator==(const TextStyle&) const = default;
};
