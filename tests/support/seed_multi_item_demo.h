// Interrupts of the demo chat's respond endpoint that ask for several decisions (seed_chat_demo.cpp hands
// every respond request here first). Inside an open conversation (such as the demo conversation):
// - a turn whose words mention "items" stops with a multi-item interrupt (three items: posts with a review
//   file, a reply with an editable time, a change described by a four-slot card);
// - a turn that mentions "ask me" stops with an "ask-v2" question;
// - a turn that mentions "in a row" stops with the first of three interrupts, and answering one of them
//   streams the next, so they stand next to each other in the transcript as one run.
#pragma once

#include <QJsonObject>

class StandInReply;

// True when the request was one of these and has been answered.
bool answerMultiItemDemo(const QJsonObject& body, StandInReply& reply);
