// The demo chat of the stand-in service (seed_chat_demo.cpp): what tests compare against.
#pragma once

#include <QJsonArray>

inline constexpr const char* kChatDemoConversationId = "demo-conversation";
inline constexpr int kChatDemoMessageCount = 120;

// The demo conversation's messages, oldest first (ids "demo-m001" to "demo-m120").
QJsonArray chatDemoMessages();
