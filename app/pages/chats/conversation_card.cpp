#include "pages/chats/conversation_card.h"

#include "theme/app_icons.h"

std::optional<QString> conversationSourceAsset(ConversationSource source)
{
    auto provider = [](const char* name) { return providerIconAsset(QString::fromLatin1(name)); };
    switch (source) {
    case ConversationSource::NEW_NEWS:
        return provider("news");
    case ConversationSource::NEW_TWEET:
        return provider("twitter");
    case ConversationSource::NEW_LINKEDIN_POST:
        return provider("linkedin");
    case ConversationSource::NEW_YOUTUBE_VIDEO:
        return provider("youtube");
    case ConversationSource::NEW_FACEBOOK_POST:
        return provider("facebook");
    case ConversationSource::NEW_INSTAGRAM_POST:
        return provider("instagram");
    case ConversationSource::NEW_REDDIT_POST:
        return provider("reddit");
    case ConversationSource::USER_INITIATED:
        return ConversationCard::kDefaultIcon;
    case ConversationSource::NEW_EVENT:
        return QStringLiteral("assets/icons/calendar.svg");
    case ConversationSource::CONTENT_PROPOSAL:
    case ConversationSource::SETUP_SESSION:
    case ConversationSource::OTHERS:
        return std::nullopt;
    }
    return std::nullopt;
}

CleanChatListItemParams ConversationCard::paramsFor(const Conversation& conversation, std::function<void()> onTap)
{
    CleanChatListItemParams params;
    params.title = conversation.title;
    if (conversation.messages && !conversation.messages->isEmpty())
        params.preview = conversation.messages->last().content;
    params.iconAsset = conversationSourceAsset(conversation.source).value_or(kDefaultIcon);
    params.onTap = std::move(onTap);
    params.time = conversation.updatedAt;
    return params;
}

ConversationCard::ConversationCard(const Conversation& conversation, std::function<void()> onTap, QWidget* parent)
    : CleanChatListItem(paramsFor(conversation, std::move(onTap)), parent)
{
    setObjectName(QStringLiteral("conversationCard"));
}
