// The chat's view of an approval that the server recorded as a pending action: it finds the pending
// action, shows its review card (`ApprovalCardHook`), and after the user's decision asks the chat
// service to reload the conversation, polling when the assistant's run is expected to go on.
//
// Two kinds of message get it: an approval message naming its pending action ("type" "approval" with a
// "pendingActionId"; empty fallback) and an open interrupt without a known kind and without items (its
// fallback is the editable `ChatInterruptCard`).
//
// Phases: `finding` ("Orlo is preparing this…") → `card` (the id named by the message, found by a
// lookup, or arriving in a newer version of the message) or → `legacy` (the fallback: no conversation
// id, or five lookups without a row). `card` and `legacy` are final. The lookups run one after another
// with the retry delays (1, 2, 4, 8 s on the card's clock) between them; after each wait the search
// stops quietly when the card is gone or has left `finding`. While no review card is registered, phase
// `card` shows the fallback too.
//
// The decision runs at most once per card, after the review card reports the row settled: it polls
// when the row was declined and the reply said the run resumed, when a decline's row is gone and the
// run resumed, when an approve or answer reply had no body, or when the row is "EXECUTING". The known
// message ids are taken when a press starts (none when the row settled without a press here).
#pragma once

#include "models/chat/message.h"
#include "toolkit/clock.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;
struct ChatRowContext;

struct ChatApprovalCardInputs {
    using Decide = std::function<QCoro::Task<>(bool poll, std::optional<QSet<QString>> knownIds)>;
    using Lookup = std::function<QCoro::Task<std::optional<QString>>(QString conversationId, QString interruptId)>;

    Message message;
    std::function<QWidget*()> fallback; // nullptr result: an empty view
    Decide decide;
    Lookup lookup;
    QList<qint64> retryDelaysMs { 1000, 2000, 4000, 8000 };
    std::function<QSet<QString>()> knownIds;
    Clock* clock = &Clock::system();
};

class ChatApprovalCard : public QWidget {
    Q_OBJECT
public:
    enum class Phase { finding, card, legacy };
    static inline const QString kPreparing = QStringLiteral("Orlo is preparing this…");
    static constexpr int kLookupAttempts = 5;

    explicit ChatApprovalCard(ChatApprovalCardInputs inputs, QWidget* parent = nullptr);
    ~ChatApprovalCard() override;

    // The pending action an approval message names; none for any other message.
    static std::optional<QString> rowIdOfApprovalMessage(const Message& message);
    // GET /pending-actions/by-interrupt?conversationId&interruptId, quietly (no error toast): the row's
    // "id" (the row is "data" when it is an object, else the body); none on any failure.
    static QCoro::Task<std::optional<QString>> lookupRowByInterrupt(QString conversationId, QString interruptId);
    static bool isDeclinedStatus(const std::optional<QString>& status);
    // Whether the reply body (or its "data") says "resumed": true.
    static bool resumedOf(const std::optional<QJsonObject>& body);
    // The key the transcript gives the card.
    static QString keyFor(const Message& message);
    // The transcript's rows: an approval message (empty fallback, refresh without polling) and an
    // interrupt without a kind or items (the editable card as fallback, refresh by interrupt id). The
    // transcript keeps these across reloads, so they follow the chat for newer versions of their message.
    static QWidget* forApprovalMessage(const ChatRowContext& row);
    static QWidget* forInterrupt(const ChatRowContext& row);

    Phase phase() const { return phase_; }
    std::optional<QString> pendingActionId() const { return pendingActionId_; }
    std::optional<QString> status() const { return status_; }
    bool decided() const { return decided_; }
    // A newer version of the message: while finding, a "pendingActionId" it now names shows the card.
    void updateMessage(const Message& message);

signals:
    void phaseChanged(ChatApprovalCard::Phase phase);

private:
    QCoro::Task<> find();
    void showCard(const QString& pendingActionId);
    void showLegacy();
    void setContent(QWidget* content);
    bool shouldPoll() const;
    void decide();

    ChatApprovalCardInputs inputs_;
    Phase phase_ = Phase::finding;
    std::optional<QString> pendingActionId_;
    std::optional<QString> status_;
    bool resumed_ = false;
    bool replyWithoutBody_ = false;
    std::optional<QSet<QString>> knownIds_;
    bool decided_ = false;
    bool pressedDecline_ = false;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
};
