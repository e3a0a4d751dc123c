// The card of one proposed check-in, or of an adjustment to one already running ("adjust-existing"): its
// name, what it does each time, when it runs and why, and the assistant's open questions. It opens
// read-only; "Edit" shows the name field (and, for a new check-in, the action field) with the assistant's
// reasoning. The host reads both fields on confirm (trimmed); the clock expression and zone are never
// shown and go back as received.
//
// Object names: "routineProposalCard", "routineEditToggle", "routineNameField", "routineActionField",
// "routineAdjustmentChip", "routineClarify".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class QVBoxLayout;
class TextEditingController;

class RoutineProposalCard : public QWidget, public NamedProposalCardState {
    Q_OBJECT
public:
    explicit RoutineProposalCard(RoutineProposalItem item, QWidget* parent = nullptr);
    ~RoutineProposalCard() override;

    static QWidget* forItem(const RoutineProposalItem& item, const ProposalCardKeyPtr& key);

    QJsonObject blueprint() const override { return item_.blueprint; }
    QString nameText() const override;
    QString actionText() const override;

    bool isEditing() const { return editing_; }
    void toggleEditing();
    TextEditingController* nameController() const { return name_; }
    TextEditingController* actionController() const { return action_; }
    InteractiveProposalCard* frame() const { return frame_; }
    QString heroTitle() const;

private:
    void rebuild();

    RoutineProposalItem item_;
    bool editing_ = false;
    TextEditingController* name_;
    TextEditingController* action_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
