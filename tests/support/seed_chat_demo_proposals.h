// Demo proposals of the chat demo (seed_chat_demo_proposals.cpp): a turn whose words name a kind of
// proposal ends with a pending interrupt of that kind, so its card can be tried in the running app.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The streamed turn for `command` when it asks for a demo proposal ("goal", "image", "projects",
// "check-ins", "connect", "deck"); nothing otherwise.
std::optional<QByteArray> chatDemoProposalTurn(const QString& conversationId, const QString& userMessageId, const QString& command,
                                               int turn);
