// A tappable tone chip for one choice among a few on a proposal card: the neutral chip, drawn solid for
// the current choice. A press (or Space/Enter with the focus on it) calls `onChosen`; the card redraws.
//
// Tests: tests/entity_proposals/goal_proposal_card_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QList>
#include <QString>

#include <functional>

class ElegantToneChip;

class ProposalChoiceChip : public PressableWidget {
    Q_OBJECT
public:
    ProposalChoiceChip(const QString& label, bool current, std::function<void()> onChosen, QWidget* parent = nullptr);

    QString label() const;
    bool isCurrent() const { return current_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    bool current_;
    std::function<void()> onChosen_;
    ElegantToneChip* chip_;
};

namespace proposal_controls {

struct ChoiceChipEntry {
    QString label;
    bool current = false;
    std::function<void()> onChosen;
};
// The chips in one row, left-aligned.
QWidget* choiceChipRow(const QList<ChoiceChipEntry>& entries);
// Chips that only show a value, in one row, left-aligned.
QWidget* toneChipRow(const QList<QWidget*>& chips);
// A line of italic body text in the secondary colour, or the tertiary one when `tertiary`.
QWidget* italicNote(const QString& text, bool tertiary, const char* objectName);

} // namespace proposal_controls
