// The card of a proposed piece of writing: the assistant's reading of the request (rendered markdown), the
// title, the quality, the register and the length. The user may change the title, quality, register and
// length; nothing is written before the host's confirm.
//
// The card keeps an edited copy of the payload, seeded once, and replaces it through copyWith on every
// choice, then redraws so the hints follow. The Title field's text lives in the card's own controller and
// is read only when the host composes the answer: a blank title keeps the proposed one, a typed one is sent
// trimmed. The hero title is the proposed title and does not follow typing.
//
// The length chooser is a segmented control over the four standard lengths, or a select ("<n> words") when
// the current length is not one of them (five options).
//
// Object names: "documentBrief", "documentTitleField", "documentQuality", "documentRegister",
// "documentLengthSegments", "documentLengthSelect".
//
// Tests: tests/proposals/writing_proposal_cards_test.cpp; gallery: tests/screens/writing_proposal_gallery.cpp.
#pragma once

#include "models/proposals/document_proposal_payload_v1.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QWidget>

class InteractiveProposalCard;
class TextEditingController;
class QVBoxLayout;

class DocumentProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    DocumentProposalCard(DocumentProposalPayloadV1 payload, const ProposalCardKeyPtr& key, QWidget* parent = nullptr);
    ~DocumentProposalCard() override;

    const DocumentProposalPayloadV1& payload() const { return payload_; }
    const DocumentProposalPayloadV1& edited() const { return edited_; }
    TextEditingController* titleController() const { return titleController_; }
    // The frame drawn last.
    InteractiveProposalCard* frame() const { return frame_; }

    // The payload to send: the edited copy with the Title field's trimmed text, when not blank, as title.
    DocumentProposalPayloadV1 composeEdited() const;
    QJsonObject editedJson() const override;

    // What a tap on a segment or a menu entry does.
    void chooseQuality(const QString& quality);
    void chooseRegister(const QString& writingRegister);
    void chooseLength(int words);

    // "Here's the <documentKind> I'd write".
    static QString headingFor(const QString& documentKind);

private:
    void rebuild();

    DocumentProposalPayloadV1 payload_;
    DocumentProposalPayloadV1 edited_;
    TextEditingController* titleController_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
