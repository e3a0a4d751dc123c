// What the approval card draws for its row: the blocks of the card (header, why box, body, decision area,
// or the four-slot layout), built afresh on each rebuild from the card's view model, its own state and
// its parameters. The card calls this from `ApprovalCard::rebuild()`; presses run the card's actions.
//
// Layout. A row whose shown card (the open card, or the row card of a settled row that is no batch) has a
// body kind is drawn in the four-slot layout, unless it is a question with an ask, the operator typed words
// of their own, it is a batch, or it is a sender check, a connector review or another question whose card
// is neither an answers card nor a door card. Everything else is the classic column.
//
// Holding back. The primary and the choices stay disabled (the decline does not) while a draft is being
// regenerated, after a press whose answer never came ("Check again" shows), while there is nothing to send,
// while a hint asks for something first, and while a required choice is unpicked.
//
// Links from the server are followed only through `approvalSafeRoute` (in-app routes under a known prefix
// with one encoded id segment, or https): a source item's route, and decision, conversation and action ids
// as one encoded segment after their own prefix. The door goes through the card's `openDoor`.
//
// `approvalCardSlotFacts` gives every value the drawing decides on, so tests read them without widgets.
//
// Tests: tests/approval_slots/ (tables over rows, and presses of a real card against the stand-in).
#pragma once

#include "widgets/pending_action/approval_card_parts.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ApprovalCard;
class QWidget;

// A decision the row says led to it.
struct ApprovalDecisionLink {
    QString id;
    QString label;
    friend bool operator==(const ApprovalDecisionLink&, const ApprovalDecisionLink&) = default;
};

// The page of its own an action must be finished on.
struct ApprovalOwnPageDoor {
    QString label;
    QString line;
};

// The values derived from the row, the view model, the card's state and its parameters at a rebuild.
struct ApprovalCardSlotFacts {
    bool fourSlot = false;
    bool answersCard = false;
    bool doorCard = false;
    bool questionRow = false;
    bool settled = false;
    std::optional<QString> answerPath;
    QString title;
    QString words;
    QString rulesLine;
    QList<ApprovalDecisionLink> decisionLinks;
    bool whyBox = false;
    QString conversationId;
    bool blocked = false;
    std::optional<QString> blockedReason;
    bool channelPending = false;
    bool chipShown = false;
    bool handleable = false;
    QString typedWords;
    bool nothingToSend = false;
    std::optional<QString> hint;
    std::optional<QString> unpickedChoiceLine; // "Pick a mailbox to send from." / "Pick <label> first."
    std::optional<ApprovalOwnPageDoor> ownPageDoor;
    bool connectorReview = false;
    QList<CardPair> pairs;
    bool runAll = false;
    QString primaryLabel;
    bool heldBack = false;
    bool openOnly = false;   // an open row whose "openOnly" is true
    bool approvable = true;  // the row's "approvable" is not false
};

ApprovalCardSlotFacts approvalCardSlotFacts(const ApprovalCard& card);

QWidget* buildApprovalCardSlots(ApprovalCard& card);

// "From your decision 'A'" / "From your decisions 'A', 'B' and 'C'" for the names of the payload's
// "rules"; none without names.
std::optional<QString> approvalRulesLine(const QJsonObject& payload);
// The decisions the row names by id with their labels from the row's "decisionLabels" (none while the
// payload lists its rules by name).
QList<ApprovalDecisionLink> approvalDecisionLinks(const QJsonObject& row, const QJsonObject& payload);
// The success toast's title for an approve under `label`.
QString approvalSuccessTitle(const QString& label, bool sends);
