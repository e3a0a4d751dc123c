// The pending actions behind the chat's approval cards on the stand-in service (seed_approvals.cpp):
// what tests and the demo stream share.
#pragma once

#include <QJsonObject>
#include <QString>

class StandInReply;

// Interrupts whose id starts with this prefix have a pending action, found from the third lookup on.
inline constexpr const char* kApprovalDemoInterruptPrefix = "demo-approval-";
inline constexpr const char* kApprovalDemoRowId = "pa-demo-approval";
inline constexpr int kApprovalDemoFoundOnLookup = 3;

// The metadata of a pending kind-less interrupt with a four-slot card (two editable fields, a choice).
QJsonObject approvalDemoInterruptMetadata(const QString& interruptId);
// A user turn asking for an approval ("approval" in its words) is answered on the demo stream with a
// kind-less interrupt; true when it was (the reply is sent).
bool writeApprovalDemoTurn(StandInReply& reply, const QJsonObject& body);
