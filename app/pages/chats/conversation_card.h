// The row of one conversation in the conversation list: its title, the content of its last message as the
// preview (none without messages), the icon of its source and its update time; a press runs the action.
//
// `conversationSourceAsset`: the icon asset of a conversation's source: the provider icon for the
// news and social-post sources, the conversation icon for a conversation the user started, the calendar
// icon for an event, none for proposals, set-up sessions and others (the row then shows the conversation
// icon).
//
// Tests: tests/conversation_refs/conversation_page_test.cpp.
#pragma once

#include "models/chat/conversation.h"
#include "theme/ui/elegant/lists/clean_chat_list_item.h"

#include <functional>
#include <optional>

std::optional<QString> conversationSourceAsset(ConversationSource source);

class ConversationCard : public CleanChatListItem {
    Q_OBJECT
public:
    static inline const QString kDefaultIcon = QStringLiteral("assets/icons/conversation.svg");

    ConversationCard(const Conversation& conversation, std::function<void()> onTap, QWidget* parent = nullptr);

    static CleanChatListItemParams paramsFor(const Conversation& conversation, std::function<void()> onTap);
};
