#include "theme/text_style.h"

#include "theme/app_fonts.h"

#include <QFontMetricsF>

TextStyle TextStyle::withColor(const QColor& c) const { TextStyle s = *this; s.color = c; return s; }
TextStyle TextStyle::withWeight(int w) const { TextStyle s = *this; s.weight = w; return s; }
TextStyle TextStyle::withSize(qreal px) const { TextStyle s = *this; s.size = px; return s; }
TextStyle TextStyle::withHeight(qreal h) const { TextStyle s = *this; s.height = h; return s; }
TextStyle TextStyle::withLetterSpacing(qreal ls) const { TextStyle s = *this; s.letterSpacing = ls; return s; }
TextStyle TextStyle::withItalic() const { TextStyle s = *this; s.italic = true; return s; }

QFont TextStyle::font() const
{
    AppFonts::ensureLoaded();
    QFont f(family.isEmpty() ? AppFonts::sansFamily() : family);
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(static_cast<QFont::Weight>(weightOr400()));
    f.setItalic(italic);
    if (letterSpacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    for (const FontVariation& variation : variations) {
        if (const std::optional<QFont::Tag> tag = QFont::Tag::fromString(QString::fromLatin1(variation.axis)))
            f.setVariableAxis(*tag, float(variation.value));
    }
#endif
    return f;
}

qreal TextStyle::lineHeight() const
{
    if (height)
        return size * *height;
    return QFontMetricsF(font()).lineSpacing();
}
