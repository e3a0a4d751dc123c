// The small views the proposal kinds' bodies share: the apology paragraph shown when a payload cannot
// be read, and the column that stacks several proposal cards.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace proposal_kind_views {

// Between stacked cards.
inline constexpr int kCardGap = 12;

// One wrapped paragraph in the secondary text colour at body size.
QWidget* apologyParagraph(const QString& text);
// The cards in one full-width column, kCardGap apart; the column takes them.
QWidget* stackedCards(const QList<QWidget*>& cards);

} // namespace proposal_kind_views
