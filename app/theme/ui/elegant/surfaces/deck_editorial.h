// The editorial look of rich home cards, the mobile deck and report pages: a variable serif ("Fraunces")
// for names, titles and figures, a variable sans ("InstrumentSans") for labels and body text, and a small
// warm palette that differs between the light and the dark theme.
//
// `DeckEditorial(deck, child)` is the scope that marks a subtree as drawn in that look; `deck` says the
// subtree is the deck presentation (the mobile-deck card) rather than an ordinary rich card. Below it,
// `DeckEditorial::of(w)` is true and `isDeck(w)` gives the nearest scope's flag (both false without a
// scope). A dependant that must redraw when the flag changes follows the nearest scope with
// `DeckEditorial::watch(dependant, rebuild)`: `setDeck` notifies only when the flag differs.
//
// Styles are static and never need a scope. The serif is set at 0.93 of the asked size with a letter
// spacing of 0.012 of the set size and carries the axes wght, opsz, SOFT 60 and WONK 0 in that order; the
// sans keeps its size and carries wght. Qt 6.4 cannot set variation axes: the weight picks the nearest
// bundled static face (Fraunces 300 to 600 with a light italic, InstrumentSans 400 to 600).
//
// Views drawn in the look live in `deck_editorial_views.h`. Tests: `tests/home_views/`.
#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct DeckSerifOptions {
    std::optional<QColor> color {};   // absent: the primary text colour at the context
    qreal height = 1.2;
    bool italic = false;
    qreal opsz = 24;
    int weight = 400;
};

struct DeckSansOptions {
    qreal height = 1.35;
    qreal letterSpacing = 0;
    int weight = 400;
};

class DeckEditorial : public QWidget {
    Q_OBJECT
public:
    explicit DeckEditorial(bool deck, QWidget* child = nullptr, QWidget* parent = nullptr);

    bool deck() const { return deck_; }
    // A scope rebuilt with another flag; dependants hear of it only when the flag differs.
    void setDeck(bool deck);
    QWidget* child() const { return child_; }
    // Replaces the child (the old one is deleted).
    void setChild(QWidget* child);

    // True when any scope is above `context`, whatever its flag.
    static bool of(const QWidget* context);
    // The nearest scope's flag; false without a scope.
    static bool isDeck(const QWidget* context);
    // The nearest scope above `context`, or nullptr.
    static DeckEditorial* nearest(const QWidget* context);
    // Calls `rebuild` whenever the nearest scope above `dependant` changes its flag, for as long as
    // `dependant` lives. Returns false when there is no scope to follow.
    static bool watch(QWidget* dependant, std::function<void()> rebuild);

    // ---- style builders
    static TextStyle serifStyle(const QWidget* context, qreal size, const DeckSerifOptions& options = {});
    // The same style as a font, italic when asked.
    static QFont serifFont(const QWidget* context, qreal size, const DeckSerifOptions& options = {});
    static TextStyle sansStyle(const QColor& color, qreal size, const DeckSansOptions& options = {});

    // ---- named styles
    static TextStyle sectionName(const QWidget* context);    // serif 17
    static TextStyle rowName(const QWidget* context);        // serif 17, height 1.25
    static TextStyle title(const QWidget* context);          // serif 30, opsz 36, height 1.12
    static TextStyle kicker(const QColor& color);            // sans 11.5, weight 600, spacing 1.6, height 1.2
    static TextStyle body(const QWidget* context, qreal size = 13);   // sans, height 1.4, in mute
    static TextStyle sectionOpen(const QWidget* context);    // serif 19
    static TextStyle smallTitle(const QWidget* context);     // serif 24, opsz 36, height 1.15
    static TextStyle gridFigure(const QWidget* context);     // serif 30, weight 340, opsz 36, height 1.1
    static TextStyle figure(const QWidget* context, const QColor& color);   // serif 54, weight 340, opsz 40, height 1.0
    static TextStyle headline(const QWidget* context);       // serif 18, weight 350, height 1.38

    // ---- palette (by the theme's dark flag at the context)
    static QColor clay(const QWidget* context);
    static QColor mute(const QWidget* context);
    static QColor faint(const QWidget* context);
    static QColor calm(const QWidget* context);
    static QColor ochre(const QWidget* context);
    static QColor terra(const QWidget* context);
    // The primary text colour at alpha 0.1.
    static QColor hair(const QWidget* context);

signals:
    void deckChanged(bool deck);

private:
    bool deck_;
    QPointer<QWidget> child_;
};
