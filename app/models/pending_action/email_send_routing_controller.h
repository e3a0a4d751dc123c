// The operator's choices over one e-mail routing: the sending mailbox, the To and Cc ticks, the addresses
// typed in, and the add field's text. It notifies on every change of its picks or of its lookup state.
//
// Made from a routing and, optionally, a `door`: the sending-mailbox lookup of the pending action. On
// creation it ticks every proposed recipient and chooses the saved pick, else the only candidate (no
// automatic pick once a server decision arrived). `blocker` is the one sentence that says why sending
// cannot go ahead, or nothing. `checkServer` asks the lookup again: one lookup runs at a time, and calls
// that arrive meanwhile collapse into one more lookup after it (they complete at once). A lookup that throws
// is logged and changes nothing; an answer that names no mailbox and says "lookup_failed" is ignored.
// `syncFrom` adopts a newer payload's routing without losing the operator's choices and without notifying.
// `release` ends checks quietly: the owner calls it before it lets the controller go.
#pragma once

#include "models/pending_action/email_send_routing.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class EmailSendRoutingController : public ChangeNotifier {
    Q_OBJECT
public:
    using Door = std::function<QCoro::Task<SendingMailboxDecision>()>;
    enum class AddTarget { none, to, cc };
    using Row = QPair<QString, bool>; // address, ticked

    static constexpr auto kChooseMailbox = "Choose the mailbox to send from.";
    static constexpr auto kConnectMailbox = "Connect a mailbox to send this reply.";
    static constexpr auto kKeepSomeoneInTo = "Keep or add at least one person in To.";
    static constexpr auto kAddTyped = "Add the address you typed, or clear it.";
    static constexpr auto kNotAnAddress = "That doesn't look like an email address.";

    explicit EmailSendRoutingController(EmailSendRouting routing, Door door = {}, QObject* parent = nullptr);

    const EmailSendRouting& routing() const { return routing_; }
    bool hasDoor() const { return static_cast<bool>(door_); }
    bool isChecking() const { return checking_; }
    bool isReleased() const { return released_; }
    const std::optional<QString>& chosenMailbox() const { return chosen_; }
    bool pickedByOperator() const { return pickedByOperator_; }
    AddTarget addTarget() const { return addTarget_; }
    const QString& addText() const { return addText_; }

    bool canSend() const { return !checking_ && !blocker(); }
    std::optional<QString> blocker() const;
    QStringList tickedTo() const;
    QStringList tickedCc() const;
    const QList<Row>& toRows() const { return to_; }
    const QList<Row>& ccRows() const { return cc_; }
    // {"to": [...], "cc": [...]} of the ticked addresses; nothing when the routing has no recipients.
    std::optional<QJsonObject> operatorRecipients() const;
    // The chosen connection while the routing has no sending address.
    std::optional<QString> operatorMailboxChoice() const;

    void chooseMailbox(const QString& connectionId);
    void setTicked(const QString& address, bool ticked, bool toCc);
    void setAddField(AddTarget target, const QString& text);
    // Nothing when added (or the text is blank), else the sentence to show.
    std::optional<QString> addAddress(const QString& text, bool toCc);
    static bool looksLikeEmail(const QString& text);

    QCoro::Task<void> checkServer();
    void syncFrom(const EmailSendRouting& routing);
    void release() { released_ = true; }

private:
    void seed();
    void seedRecipients();
    void seedSavedPick();
    void seedMailboxPick();

    EmailSendRouting routing_;
    Door door_;
    std::optional<QString> chosen_;
    bool pickedByOperator_ = false;
    std::optional<SendingMailboxDecision> serverDecision_;
    bool checking_ = false;
    bool recheck_ = false;
    bool released_ = false;
    QList<Row> to_;
    QList<Row> cc_;
    QList<QPair<QString, bool>> added_; // address, added to Cc
    AddTarget addTarget_ = AddTarget::none;
    QString addText_;
};
