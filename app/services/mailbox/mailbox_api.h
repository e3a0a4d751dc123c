// The sending-mailbox lookup of a pending action: GET /pending-actions/<id>/sending-mailbox (the id one
// path segment), its `data` object read as a `SendingMailboxDecision`. An HTTP failure throws
// `HttpFailure`; a `data` that is not an object throws ServiceStateError "sending-mailbox: no decision in
// the body", and an unreadable decision "unreadable sending-mailbox decision". The request passes
// suppressErrorToast: the routing controller that asks logs failures and keeps what it had.
//
// Tests: tests/ask_controls/email_send_routing_test.cpp (against the stand-in service).
#pragma once

#include "models/pending_action/email_send_routing.h"

#include <QCoroTask>
#include <QString>

class MailboxApi {
public:
    static QCoro::Task<SendingMailboxDecision> sendingMailbox(QString pendingActionId);
};
