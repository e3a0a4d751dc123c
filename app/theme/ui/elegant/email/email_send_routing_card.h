// The send-routing control of a drafted e-mail reply, over an `EmailSendRoutingController` it listens to
// (its host owns the controller). "From": a shimmer while the controller checks, the settled mailbox
// with its provider icon, the mailboxes to pick from as chips ("Send from which mailbox?"), or the
// sentence for the reason with "Connect a mailbox" / "Reconnect the mailbox" (opens the connected
// accounts page and checks the server again when the operator comes back). "To" and "Cc", only when the
// routing has recipients: one ticked or struck-through row per address and an "Add someone" action that
// opens an "Email address" field with "Add"; the field settles on "Add", on submit and when it loses the
// focus, and keeps its text with the error when the address does not read. Under it the blocker line.
//
// `enabled` false makes every control inert; `bare` leaves out the card frame for hosts that frame it.
// A card rebuilt over a living controller whose add text is not blank reopens that field with the text.
#pragma once

#include "models/pending_action/email_send_routing_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ElegantTextField;
class FocusNode;
class QLabel;
class QVBoxLayout;
class TextEditingController;

class EmailSendRoutingCard : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kAccountsRoute = "/settings/accounts";

    EmailSendRoutingCard(EmailSendRoutingController* controller, bool enabled, bool bare, QWidget* parent = nullptr);
    ~EmailSendRoutingCard() override;

    EmailSendRoutingController* controller() const { return controller_; }
    bool isEnabledCard() const { return enabled_; }
    void setEnabledCard(bool enabled);

    // The sentence the From section shows for a reason.
    static QString reasonSentence(const QString& reason);
    static QString connectLabel(const QString& reason);

    // The add field: which list it is open for, its error, and settling it (false: it stays open).
    EmailSendRoutingController::AddTarget openList() const { return open_; }
    void openAdd(EmailSendRoutingController::AddTarget target);
    bool settle();
    ElegantTextField* addField() const { return addField_; }
    QString addError() const { return error_; }

    // Parts, for tests and galleries.
    QWidget* fromSection() const { return from_; }
    QWidget* recipientsSection() const { return recipients_; }
    QLabel* blockerLabel() const { return blockerLabel_; }
    QWidget* blockerLine() const { return blocker_; }

    QCoro::Task<void> connectMailbox();

private:
    void rebuild();
    void rebuildFrom();
    void rebuildRows();
    void closeAdd();
    void placeAddField();

    QPointer<EmailSendRoutingController> controller_;
    bool enabled_;
    bool bare_;
    EmailSendRoutingController::AddTarget open_ = EmailSendRoutingController::AddTarget::none;
    QString error_;
    bool settling_ = false;

    QWidget* from_;
    QVBoxLayout* fromLayout_;
    QWidget* recipients_;
    QLabel* toEmpty_;
    QWidget* toRows_;
    QWidget* ccRows_;
    QWidget* toAddHolder_;
    QWidget* ccAddHolder_;
    QWidget* toAddAction_;
    QWidget* ccAddAction_;
    QWidget* addRow_;
    ElegantTextField* addField_;
    QWidget* addButton_;
    TextEditingController* addText_;
    FocusNode* addFocus_;
    QWidget* blocker_;
    QLabel* blockerLabel_;
};
