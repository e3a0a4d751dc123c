// The seam through which the chat shows the inline review card of one pending action. The review card
// lands later and registers its factory at start-up; while none is registered (or it returns nullptr)
// the chat shows its own fallback in its place.
//
//     ApprovalCardHook::factory() = [](const ApprovalCardInputs& in) -> QWidget* { return new ...; };
//
// The review card reports to its host through the four operations: after every read of the row (and
// with a row whose "status" is "GONE" when it no longer exists), before each approve, answer or
// reject request ("approve", "answer", "reject"), after such a request succeeded (with the reply body
// when it is an object), and once, after the next frame, when the row's status has settled.
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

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
};

struct ApprovalCardHook {
    using Factory = std::function<QWidget*(const ApprovalCardInputs& inputs)>;
    // Empty until the review card registers itself.
    static Factory& factory();
};
