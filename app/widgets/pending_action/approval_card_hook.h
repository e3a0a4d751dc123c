// The seam through which hosts (the chat's approval card, the review list, the pending-action detail page,
// the decisions section) show the inline review card of one pending action. `installApprovalCard()`
// (approval_card.h) registers the real card at start-up; while none is registered (or it returns nullptr)
// each host shows its own fallback in its place.
//
//     ApprovalCardHook::factory() = [](const ApprovalCardInputs& in) -> QWidget* { return new ...; };
//
// The review card reports to its host through the four operations: after every read of the row (and
// with a row whose "status" is "GONE" when it no longer exists), before each approve, answer or
// reject request ("approve", "answer", "reject"), after such a request succeeded (with the reply body
// when it is an object), and once, after the next frame, when the row's status has settled.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ApprovalCardController;
class QWidget;

struct ApprovalCardInputs {
    QString pendingActionId;
    std::optional<QString> alreadyInConversation; // work continuing here does not open it again
    QString key;                                  // "chat-card-<pending-action id>"
    bool chatPresentation = true;                 // no frame of its own
    std::function<void(const QJsonObject& row)> rowRead;
    std::function<void(const QString& action)> pressStart;
    std::function<void(const QString& action, const std::optional<QJsonObject>& body)> pressed;
    std::function<void()> settled;
    // Whether the card is carrying out an approve, decline, answer or handled-elsewhere call, or writing
    // its draft; the review list leaves such rows out of bulk calls.
    std::function<void(bool busy)> busyChanged;
    // Set by a host page that embeds the card whole (the pending-action detail page): the row to start
    // from without reading it again, the handle the page drives the card through, the reader the card
    // re-reads its row with (none: the read failed), the card's extra actions, and the card's settings.
    std::optional<QJsonObject> row;
    ApprovalCardController* controller = nullptr;
    std::function<QCoro::Task<std::optional<QJsonObject>>()> rowReader;
    std::function<QList<QWidget*>(bool editableBody)> extraActions;
    bool onOwnPage = false;
    bool offerOpenConversation = false;
    bool askReasonBeforeDecline = false;
    bool ridges = false;
    int sideInset = 0;
    // The card's other settings (see ApprovalCardParams); a host sets those its placement asks for.
    bool compact = false;
    bool showHeadline = false;
    bool skipOnDecline = false;
    bool keepFlat = false;
    bool showSource = false;
    QSet<QString> hideFieldKeys;
};

struct ApprovalCardHook {
    using Factory = std::function<QWidget*(const ApprovalCardInputs& inputs)>;
    // Empty until the review card registers itself.
    static Factory& factory();
};
