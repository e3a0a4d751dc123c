// The serif text styles of the editorial look of decks and lists. The serif face is set at 0.93 of the
// asked size with a letter spacing of 0.012 of the set size. The bundled face is static, so the optical
// size and the other variation axes are carried along for callers that draw with them but not applied.
#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

struct DeckSerifOptions {
    std::optional<QColor> color {};   // absent: the primary text colour at the context
    qreal height = 1.2;
    bool italic = false;
    qreal opsz = 24;
    int weight = 400;
};

class DeckEditorial {
public:
    DeckEditorial() = delete;

    static TextStyle serifStyle(const QWidget* context, qreal size, const DeckSerifOptions& options = {});
    // The same style as a font, italic when asked.
    static QFont serifFont(const QWidget* context, qreal size, const DeckSerifOptions& options = {});
    // Row names of editorial lists: size 17, line height 1.25.
    static TextStyle rowName(const QWidget* context);
};
