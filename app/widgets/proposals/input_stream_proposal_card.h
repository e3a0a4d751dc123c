// The card of one proposed watched source (a stream), new or a change of an existing one. It opens
// read-only with the name as the hero title, the provider and source, how new items arrive and, for a
// webhook, how bursts are handled; "Edit" switches to a form where the name, the source and, for a polled
// stream, the minutes between checks can be typed. The provider and the way the stream is fed stay as
// proposed.
//
// Typed texts are read when the host asks for the answer (composeEditedSpec); the kind chip and the hero
// title follow them on the next redraw (the toggle).
//
// Object names: "inputStreamProposalCard", "inputStreamEditToggle", "inputStreamNameField",
// "inputStreamSourceField", "inputStreamCadenceField", "inputStreamAggregation", "inputStreamNoSubject".
//
// Tests: tests/entity_proposals/input_stream_proposal_card_test.cpp; gallery: tests/screens/entity_proposals_gallery.cpp.
#pragma once

#include "models/input_streams/input_stream_spec.h"
#include "models/interrupts/entity_proposal_items.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

#include <optional>

class InteractiveProposalCard;
class TextEditingController;
class QVBoxLayout;

class InputStreamProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    InputStreamProposalCard(InputStreamSpec blueprint, InputStreamProposalDisposition disposition, std::optional<QString> existingStreamName,
                            const ProposalCardKeyPtr& key, QWidget* parent = nullptr);
    ~InputStreamProposalCard() override;

    static QWidget* forItem(const InputStreamEnvelope& item, const ProposalCardKeyPtr& key);

    bool isEditing() const { return editing_; }
    InteractiveProposalCard* frame() const { return frame_; }
    QString heading() const;

    TextEditingController* nameController() const { return name_; }
    TextEditingController* sourceController() const { return source_; }
    TextEditingController* cadenceController() const { return cadence_; }

    InputStreamSpec composeEditedSpec() const;
    QJsonObject editedJson() const override;
    void toggleEditing();

    // The read-only wording of a webhook stream's burst handling.
    static QString aggregationText(const InputStreamSpec& blueprint);

private:
    void rebuild();
    std::optional<qint64> typedCadence() const;

    InputStreamSpec editedSpec_;
    InputStreamProposalDisposition disposition_;
    std::optional<QString> existingStreamName_;
    bool editing_ = false;
    TextEditingController* name_;
    TextEditingController* source_;
    TextEditingController* cadence_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
