// The help text a page publishes, taken from its intro card.
//
// `pageHelpFromIntro(widget)`: the help a `PageInfoBinder` publishes, from a `PageIntroCard`.
#pragma once

#include <QString>

#include <optional>

class QWidget;

// The card's short description trimmed when not empty, else its description trimmed when not empty,
// else nothing. Anything that is not a PageIntroCard gives nothing.
std::optional<QString> pageHelpFromIntro(const QWidget* introCard);
