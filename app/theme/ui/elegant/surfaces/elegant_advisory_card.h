// A short note in a tone: a card with a tone border holding a solid tone chip of the title and the
// message beside it in body text.
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QWidget>

class ElegantCard;
class ElegantToneChip;
class ThemedLabel;

class ElegantAdvisoryCard : public QWidget {
    Q_OBJECT
public:
    ElegantAdvisoryCard(const QString& title, const QString& message, ElegantTone tone, QWidget* parent = nullptr);

    ElegantCard* card() const { return card_; }
    ElegantToneChip* chip() const { return chip_; }
    ThemedLabel* messageLabel() const { return message_; }

private:
    void refresh();

    ElegantTone tone_;
    ElegantCard* card_;
    ElegantToneChip* chip_;
    ThemedLabel* message_;
};
