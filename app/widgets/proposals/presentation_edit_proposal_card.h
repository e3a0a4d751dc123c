// The card of a proposed change to one slide of a deck: a hero title, the change in one sentence and the
// position the user may correct before confirming (for a move, only where the slide goes).
//
// The position field takes digits only; each change parses the text (1 or more is that position) and the
// sentence follows at once. A blank, "0" or unreadable entry means "at the end" for an added slide; for a
// replace, remove or move it keeps the position the assistant proposed, so the deck is never changed at
// a position the user did not choose.
//
// The card keeps its edits while it lives; `composeEditedSpec` is the payload with the edited positions,
// and its JSON is what the confirm answer carries. Its controllers belong to the card.
//
// Object names: "deckEditChange" (the sentence), "deckEditPosition" (the field).
// Tests: tests/deck_cards/presentation_edit_proposal_card_test.cpp; gallery: tests/screens/deck_proposal_gallery.cpp.
#pragma once

#include "models/proposals/presentation_edit_proposal_payload_v1.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class TextEditingController;

class PresentationEditProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    PresentationEditProposalCard(PresentationEditProposalPayloadV1 payload, QString heading, QWidget* parent = nullptr);

    const PresentationEditProposalPayloadV1& payload() const { return payload_; }
    std::optional<qint64> editedSlideIndex() const { return slideIndex_; }
    std::optional<qint64> editedToIndex() const { return toIndex_; }
    PresentationEditProposalPayloadV1 composeEditedSpec() const;
    QJsonObject editedJson() const override;

    // The field label, hint and placeholder for the payload's operation.
    struct PositionField {
        QString key;
        QString label;
        std::optional<QString> hint;
        QString placeholder;
    };
    static PositionField positionFieldFor(PresentationEditOperation operation);

private:
    void build();
    void positionEdited();

    PresentationEditProposalPayloadV1 payload_;
    QString heading_;
    std::optional<qint64> slideIndex_;
    std::optional<qint64> toIndex_;
    TextEditingController* slideIndexController_;
    TextEditingController* toIndexController_;
    QVBoxLayout* layout_;
    QPointer<QLabel> change_;
};
