// The card of one proposed dashboard tile, or of a refresh of one: the subject it watches, what its
// summary pays attention to, how it advises, its shape and its size. "Edit" turns the two texts into
// fields and the size into a picker; the subject and the shape cannot be changed. A picked size applies
// at once; the texts are read when the host asks for the answer.
//
// Object names: "widgetProposalCard", "widgetEditToggle", "widgetFocusField", "widgetPolicyField",
// "widgetSize_<word>" (picker chips), "widgetSizeChip", "widgetShapeChip", "widgetSubject".
//
// Tests: tests/proposals/entity_proposal_cards_test.cpp; gallery: tests/screens/entity_proposal_gallery.cpp.
#pragma once

#include "models/interrupts/entity_proposal_items.h"
#include "models/proposals/widget_spec.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class QVBoxLayout;
class TextEditingController;

class WidgetProposalCard : public QWidget, public WidgetProposalCardState {
    Q_OBJECT
public:
    WidgetProposalCard(WidgetEnvelope envelope, QWidget* parent = nullptr);
    ~WidgetProposalCard() override;

    static QWidget* forItem(const WidgetEnvelope& envelope, const QString& heading, const ProposalCardKeyPtr& key);

    // The blueprint with the picked size and the trimmed texts.
    WidgetSpec composeEditedSpec() const;
    QJsonObject editedSpec() const override { return composeEditedSpec().toJson(); }
    QString focusText() const override;
    QString policyText() const override;

    bool isEditing() const { return editing_; }
    void toggleEditing();
    void pickSize(WidgetSize size);
    // The size shown as current: the picked or proposed one, else medium.
    WidgetSize currentSize() const { return edited_.size.value_or(WidgetSize::medium); }
    TextEditingController* focusController() const { return focus_; }
    TextEditingController* policyController() const { return policy_; }
    InteractiveProposalCard* frame() const { return frame_; }

private:
    void rebuild();

    WidgetEnvelope envelope_;
    WidgetSpec edited_;
    bool editing_ = false;
    TextEditingController* focus_;
    TextEditingController* policy_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
