// Interrupt answers on the stand-in service: the assistant's short follow-up to an answer posted to
// `/conversation/respond`, and the general host's commit of a setup session.
//
// The respond route serves plain turns too; it hands a request whose body carries `resumeEvent` (or
// `isInterruptResponse`) to writeInterruptAnswerFollowUp. Tests that route `/conversation/respond`
// themselves call it the same way.
#pragma once

#include <QJsonObject>
#include <QString>

class StandInReply;
class StandInStream;

// Whether a respond body is an interrupt answer rather than a user turn.
bool isInterruptAnswerBody(const QJsonObject& body);
// The words of the follow-up to an answer with this body ("HITL_ACTION::APPROVE" goes ahead, a reject
// or refine holds off, a retry tries again).
QString interruptAnswerFollowUpText(const QJsonObject& body);
// Streams the follow-up as server-sent events (the conversation id, the answer's words, completion,
// "[DONE]") and ends the stream.
void writeInterruptAnswerFollowUp(StandInStream& stream, const QJsonObject& body);
// The same as a whole reply.
void writeInterruptAnswerFollowUp(StandInReply& reply, const QJsonObject& body);
