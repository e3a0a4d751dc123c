// What the approval card draws for its row: the blocks of the card (header, why box, body, decision area,
// or the four-slot layout), built afresh on each rebuild from the card's view model, its own state and
// its parameters. The card calls this from `ApprovalCard::rebuild()`; presses run the card's actions.
#pragma once

class ApprovalCard;
class QWidget;

QWidget* buildApprovalCardSlots(ApprovalCard& card);
