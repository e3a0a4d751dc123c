// The card of one subject the assistant proposes to watch, new or matched with one it already knows: the
// name as hero title, the category as a chip, the other names as chips and the reference it was matched
// to. "Edit" shows the name and aliases fields and the category picker; a picked category applies at
// once, the typed texts are read when the host asks for the answer (composeEditedSpec).
//
// Object names: "subjectProposalCard", "subjectEditToggle", "subjectNameField", "subjectAliasesField",
// "subjectCategory_<WIRE>" (picker chips), "subjectCategoryChip", "subjectMatchBadge".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "models/proposals/subject_spec.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class QVBoxLayout;
class TextEditingController;

namespace subject_proposal {
// The aliases text split at commas, each piece trimmed, empty pieces dropped; spaces only: none.
QStringList splitAliases(const QString& text);
} // namespace subject_proposal

class SubjectProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    SubjectProposalCard(SubjectEnvelope envelope, QString heading, QWidget* parent = nullptr);
    ~SubjectProposalCard() override;

    static QWidget* forItem(const SubjectEnvelope& envelope, const QString& heading, const ProposalCardKeyPtr& key);

    SubjectSpec composeEditedSpec() const;
    QJsonObject editedJson() const override { return composeEditedSpec().toJson(); }

    bool isEditing() const { return editing_; }
    void toggleEditing();
    void pickCategory(SubjectSpecCategory category);
    // The category picked in the picker, if any (a proposed AREA shows none picked).
    bool categoryPicked() const { return picked_; }
    const SubjectSpec& editedSpec() const { return edited_; }
    TextEditingController* nameController() const { return name_; }
    TextEditingController* aliasesController() const { return aliases_; }
    InteractiveProposalCard* frame() const { return frame_; }

private:
    void rebuild();

    SubjectEnvelope envelope_;
    SubjectSpec edited_;
    QString heading_;
    bool editing_ = false;
    bool picked_ = false;
    TextEditingController* name_;
    TextEditingController* aliases_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
