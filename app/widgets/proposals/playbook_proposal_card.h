// The card of one proposed playbook rule: a new rule, one that expands a rule the user has (a merge:
// "before" and "after" panels), or one that contradicts rules the user has (a conflict: those rules and a
// choice of how to settle it). It shows the rule, its scope, what it is anchored to and, for a temporary
// rule, its dates; "Edit" turns the rule into a field and the scope into a picker. A picked scope or
// resolution applies at once; the rule's text is read when the host asks for the answer.
//
// Object names: "playbookProposalCard", "playbookEditToggle", "playbookContentField", "playbookScope_<wire>"
// (picker chips), "playbookScopeChip", "playbookAnchor", "playbookValidity", "playbookMergeBefore",
// "playbookMergeAfter", "playbookConflict_<i>", "playbookResolution_<wire>", "playbookBanner".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "models/proposals/playbook_spec.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class OrderedJsonObject;
class QVBoxLayout;
class TextEditingController;

class PlaybookProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    PlaybookProposalCard(PlaybookEnvelope envelope, QWidget* parent = nullptr);
    ~PlaybookProposalCard() override;

    static QWidget* forItem(const PlaybookEnvelope& envelope, const QString& heading, const ProposalCardKeyPtr& key);

    // {"spec": the edited blueprint} and, for a conflict, "conflictResolution" after it.
    OrderedJsonObject composeEditedOrderedPayload() const;
    QJsonObject composeEditedPayload() const;
    QJsonObject editedJson() const override { return composeEditedPayload(); }

    bool isEditing() const { return editing_; }
    void toggleEditing();
    void pickScope(PlaybookScope scope);
    void pickResolution(PlaybookConflictResolution resolution);
    PlaybookConflictResolution resolution() const { return resolution_; }
    const PlaybookSpec& editedSpec() const { return edited_; }
    TextEditingController* contentController() const { return content_; }
    InteractiveProposalCard* frame() const { return frame_; }

    // "Subject " and the id's first eight characters and "…"; "Generic (applies broadly)" without an id.
    static QString anchorText(const std::optional<QString>& subjectId);

private:
    void rebuild();

    PlaybookEnvelope envelope_;
    PlaybookSpec edited_;
    QList<PlaybookConflict> conflicts_;
    bool editing_ = false;
    PlaybookConflictResolution resolution_ = PlaybookConflictResolution::keepNew;
    TextEditingController* content_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
