// The card of a proposed decision (a standing rule): new, an update of an existing one, or an extension
// of an existing one to more places. It opens read-only with the name as the hero title; "Edit" switches
// to a form where the name, condition and action can be typed and the priority, the way to act and
// whether to ask first chosen on chips. Where the rule applies is shown and cannot be changed.
//
// Chip choices apply to the edited blueprint at once and redraw; the read-only condition and action show the
// typed texts. The read-only action-type chip is derived from the action as proposed.
//
// Object names: "mandateProposalCard", "mandateEditToggle", "mandateNameField", "mandateConditionField",
// "mandateActionField", "mandateBoundTo", "mandateExtendBadge".
//
// Tests: tests/entity_proposals/mandate_proposal_card_test.cpp; gallery: tests/screens/entity_proposals_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "models/mandates/mandate_spec.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

#include <optional>

class InteractiveProposalCard;
class TextEditingController;
class QVBoxLayout;

struct MandateProposalCardInputs {
    MandateSpec blueprint;
    MandateProposalDisposition disposition = MandateProposalDisposition::create;
    std::optional<QString> existingMandateName;
    std::optional<QString> extendsMandateName;
    QStringList boundToAddenda;
};

class MandateProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    MandateProposalCard(MandateProposalCardInputs inputs, const ProposalCardKeyPtr& key, QWidget* parent = nullptr);
    ~MandateProposalCard() override;

    static QWidget* forItem(const MandateProposalEnvelope& item, const QString& heading, const ProposalCardKeyPtr& key);

    const MandateSpec& editedSpec() const { return editedSpec_; }
    bool isEditing() const { return editing_; }
    InteractiveProposalCard* frame() const { return frame_; }
    QString heading() const;

    TextEditingController* nameController() const { return name_; }
    TextEditingController* conditionController() const { return condition_; }
    TextEditingController* actionController() const { return action_; }

    MandateSpec composeEditedSpec() const;
    QJsonObject editedJson() const override;

    void toggleEditing();
    void choosePriority(MandateSpecPriority priority);
    void chooseActionType(MandateActionType type);
    void chooseRequiresApproval(bool required);

private:
    void rebuild();

    MandateProposalCardInputs inputs_;
    MandateSpec editedSpec_;
    bool editing_ = false;
    TextEditingController* name_;
    TextEditingController* condition_;
    TextEditingController* action_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
