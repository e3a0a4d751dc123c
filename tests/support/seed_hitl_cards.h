// Interrupt cards in the demo chat of the stand-in service: a user turn that asks to post something is
// answered by a single-post broadcast batch (the card's "Send" and "Hold"), one that mentions a campaign by a
// batch of three posts (reviewed in the grid). The demo's respond route hands each turn here first.
#pragma once

#include <QJsonObject>

class StandInReply;

// Streams the interrupt turn for `body` and answers true when its command asks for one; false (nothing
// sent) for every other turn.
bool chatDemoStreamHitlTurn(StandInReply& reply, const QJsonObject& body);
