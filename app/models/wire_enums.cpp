#include "models/wire_enums.h"

#include <array>

namespace {

template <typename E, std::size_t N>
std::optional<E> wireEnumsLookup(const std::array<E, N>& values, const QString& wire)
{
    for (E value : values) {
        if (toWire(value) == wire)
            return value;
    }
    return std::nullopt;
}

constexpr std::array<Status, 11> kWireEnumsStatus {
    Status::ACTIVE,
    Status::PENDING,
    Status::DELETED,
    Status::DRAFT,
    Status::PUBLISHED,
    Status::SCHEDULED,
    Status::COMPLETED,
    Status::CANCELLED,
    Status::EXPIRED,
    Status::INACTIVE,
    Status::FAILED,
};

constexpr std::array<MessageDirection, 2> kWireEnumsMessageDirection {
    MessageDirection::INBOUND,
    MessageDirection::OUTBOUND,
};

constexpr std::array<MessageType, 6> kWireEnumsMessageType {
    MessageType::TEXT,
    MessageType::IMAGE,
    MessageType::DOCUMENT,
    MessageType::AUDIO,
    MessageType::VIDEO,
    MessageType::LOCATION,
};

constexpr std::array<ConversationSource, 12> kWireEnumsConversationSource {
    ConversationSource::NEW_NEWS,
    ConversationSource::NEW_TWEET,
    ConversationSource::NEW_LINKEDIN_POST,
    ConversationSource::NEW_YOUTUBE_VIDEO,
    ConversationSource::NEW_FACEBOOK_POST,
    ConversationSource::NEW_INSTAGRAM_POST,
    ConversationSource::NEW_REDDIT_POST,
    ConversationSource::USER_INITIATED,
    ConversationSource::NEW_EVENT,
    ConversationSource::CONTENT_PROPOSAL,
    ConversationSource::SETUP_SESSION,
    ConversationSource::OTHERS,
};

constexpr std::array<ContentType, 7> kWireEnumsContentType {
    ContentType::TEXT,
    ContentType::IMAGE,
    ContentType::VIDEO,
    ContentType::AUDIO,
    ContentType::DOCUMENT,
    ContentType::LINK,
    ContentType::OTHER,
};

constexpr std::array<ContentProcessingStatus, 10> kWireEnumsContentProcessingStatus {
    ContentProcessingStatus::PENDING,
    ContentProcessingStatus::RELEVANCE_COMPUTED,
    ContentProcessingStatus::RELEVANCE_NOTIFIED,
    ContentProcessingStatus::CONTENT_GENERATED,
    ContentProcessingStatus::CONTENT_NOTIFIED,
    ContentProcessingStatus::FEEDBACK_RECEIVED,
    ContentProcessingStatus::FEEDBACK_REVERTED,
    ContentProcessingStatus::IRRELEVANT,
    ContentProcessingStatus::NOTIFICATION_FAILED,
    ContentProcessingStatus::PROCESSING_FAILED,
};

constexpr std::array<NotificationType, 25> kWireEnumsNotificationType {
    NotificationType::NEW_TWEET,
    NotificationType::NEW_NEWS,
    NotificationType::CONTENT_READY,
    NotificationType::RESPONSE_SUGGESTION,
    NotificationType::ONBOARDING,
    NotificationType::ACCOUNT,
    NotificationType::NEW_CONVERSATION,
    NotificationType::NEW_REEL,
    NotificationType::NEW_YOUTUBE_VIDEO,
    NotificationType::NEW_FACEBOOK_POST,
    NotificationType::NEW_INSTAGRAM_POST,
    NotificationType::NEW_REDDIT_POST,
    NotificationType::NEW_LINKEDIN_POST,
    NotificationType::PENDING_APPROVAL,
    NotificationType::CONTENT_PROPOSAL_READY,
    NotificationType::CONTACT_SPECIAL_DAY,
    NotificationType::BROADCAST_COMPLETE,
    NotificationType::ENGAGEMENT_ALERT,
    NotificationType::INCOMING_DM,
    NotificationType::GMAIL_ALERT,
    NotificationType::OUTLOOK_MAIL_ALERT,
    NotificationType::CONNECTED_SYSTEM_ALERT,
    NotificationType::MANDATE_HITL_PROMPT,
    NotificationType::GOAL_ALERT,
    NotificationType::BETTING_ODDS_ALERT,
};

} // namespace

QString toWire(Status value)
{
    switch (value) {
    case Status::ACTIVE:
        return QStringLiteral("ACTIVE");
    case Status::PENDING:
        return QStringLiteral("PENDING");
    case Status::DELETED:
        return QStringLiteral("DELETED");
    case Status::DRAFT:
        return QStringLiteral("DRAFT");
    case Status::PUBLISHED:
        return QStringLiteral("PUBLISHED");
    case Status::SCHEDULED:
        return QStringLiteral("SCHEDULED");
    case Status::COMPLETED:
        return QStringLiteral("COMPLETED");
    case Status::CANCELLED:
        return QStringLiteral("CANCELLED");
    case Status::EXPIRED:
        return QStringLiteral("EXPIRED");
    case Status::INACTIVE:
        return QStringLiteral("INACTIVE");
    case Status::FAILED:
        return QStringLiteral("FAILED");
    }
    return {};
}

template <>
std::optional<Status> fromWire<Status>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsStatus, wire);
}

QString toWire(MessageDirection value)
{
    switch (value) {
    case MessageDirection::INBOUND:
        return QStringLiteral("INBOUND");
    case MessageDirection::OUTBOUND:
        return QStringLiteral("OUTBOUND");
    }
    return {};
}

template <>
std::optional<MessageDirection> fromWire<MessageDirection>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsMessageDirection, wire);
}

QString toWire(MessageType value)
{
    switch (value) {
    case MessageType::TEXT:
        return QStringLiteral("TEXT");
    case MessageType::IMAGE:
        return QStringLiteral("IMAGE");
    case MessageType::DOCUMENT:
        return QStringLiteral("DOCUMENT");
    case MessageType::AUDIO:
        return QStringLiteral("AUDIO");
    case MessageType::VIDEO:
        return QStringLiteral("VIDEO");
    case MessageType::LOCATION:
        return QStringLiteral("LOCATION");
    }
    return {};
}

template <>
std::optional<MessageType> fromWire<MessageType>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsMessageType, wire);
}

QString toWire(ConversationSource value)
{
    switch (value) {
    case ConversationSource::NEW_NEWS:
        return QStringLiteral("NEW_NEWS");
    case ConversationSource::NEW_TWEET:
        return QStringLiteral("NEW_TWEET");
    case ConversationSource::NEW_LINKEDIN_POST:
        return QStringLiteral("NEW_LINKEDIN_POST");
    case ConversationSource::NEW_YOUTUBE_VIDEO:
        return QStringLiteral("NEW_YOUTUBE_VIDEO");
    case ConversationSource::NEW_FACEBOOK_POST:
        return QStringLiteral("NEW_FACEBOOK_POST");
    case ConversationSource::NEW_INSTAGRAM_POST:
        return QStringLiteral("NEW_INSTAGRAM_POST");
    case ConversationSource::NEW_REDDIT_POST:
        return QStringLiteral("NEW_REDDIT_POST");
    case ConversationSource::USER_INITIATED:
        return QStringLiteral("USER_INITIATED");
    case ConversationSource::NEW_EVENT:
        return QStringLiteral("NEW_EVENT");
    case ConversationSource::CONTENT_PROPOSAL:
        return QStringLiteral("CONTENT_PROPOSAL");
    case ConversationSource::SETUP_SESSION:
        return QStringLiteral("SETUP_SESSION");
    case ConversationSource::OTHERS:
        return QStringLiteral("OTHERS");
    }
    return {};
}

template <>
std::optional<ConversationSource> fromWire<ConversationSource>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsConversationSource, wire);
}

QString toWire(ContentType value)
{
    switch (value) {
    case ContentType::TEXT:
        return QStringLiteral("TEXT");
    case ContentType::IMAGE:
        return QStringLiteral("IMAGE");
    case ContentType::VIDEO:
        return QStringLiteral("VIDEO");
    case ContentType::AUDIO:
        return QStringLiteral("AUDIO");
    case ContentType::DOCUMENT:
        return QStringLiteral("DOCUMENT");
    case ContentType::LINK:
        return QStringLiteral("LINK");
    case ContentType::OTHER:
        return QStringLiteral("OTHER");
    }
    return {};
}

template <>
std::optional<ContentType> fromWire<ContentType>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsContentType, wire);
}

QString toWire(ContentProcessingStatus value)
{
    switch (value) {
    case ContentProcessingStatus::PENDING:
        return QStringLiteral("PENDING");
    case ContentProcessingStatus::RELEVANCE_COMPUTED:
        return QStringLiteral("RELEVANCE_COMPUTED");
    case ContentProcessingStatus::RELEVANCE_NOTIFIED:
        return QStringLiteral("RELEVANCE_NOTIFIED");
    case ContentProcessingStatus::CONTENT_GENERATED:
        return QStringLiteral("CONTENT_GENERATED");
    case ContentProcessingStatus::CONTENT_NOTIFIED:
        return QStringLiteral("CONTENT_NOTIFIED");
    case ContentProcessingStatus::FEEDBACK_RECEIVED:
        return QStringLiteral("FEEDBACK_RECEIVED");
    case ContentProcessingStatus::FEEDBACK_REVERTED:
        return QStringLiteral("FEEDBACK_REVERTED");
    case ContentProcessingStatus::IRRELEVANT:
        return QStringLiteral("IRRELEVANT");
    case ContentProcessingStatus::NOTIFICATION_FAILED:
        return QStringLiteral("NOTIFICATION_FAILED");
    case ContentProcessingStatus::PROCESSING_FAILED:
        return QStringLiteral("PROCESSING_FAILED");
    }
    return {};
}

template <>
std::optional<ContentProcessingStatus> fromWire<ContentProcessingStatus>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsContentProcessingStatus, wire);
}

QString toWire(NotificationType value)
{
    switch (value) {
    case NotificationType::NEW_TWEET:
        return QStringLiteral("NEW_TWEET");
    case NotificationType::NEW_NEWS:
        return QStringLiteral("NEW_NEWS");
    case NotificationType::CONTENT_READY:
        return QStringLiteral("CONTENT_READY");
    case NotificationType::RESPONSE_SUGGESTION:
        return QStringLiteral("RESPONSE_SUGGESTION");
    case NotificationType::ONBOARDING:
        return QStringLiteral("ONBOARDING");
    case NotificationType::ACCOUNT:
        return QStringLiteral("ACCOUNT");
    case NotificationType::NEW_CONVERSATION:
        return QStringLiteral("NEW_CONVERSATION");
    case NotificationType::NEW_REEL:
        return QStringLiteral("NEW_REEL");
    case NotificationType::NEW_YOUTUBE_VIDEO:
        return QStringLiteral("NEW_YOUTUBE_VIDEO");
    case NotificationType::NEW_FACEBOOK_POST:
        return QStringLiteral("NEW_FACEBOOK_POST");
    case NotificationType::NEW_INSTAGRAM_POST:
        return QStringLiteral("NEW_INSTAGRAM_POST");
    case NotificationType::NEW_REDDIT_POST:
        return QStringLiteral("NEW_REDDIT_POST");
    case NotificationType::NEW_LINKEDIN_POST:
        return QStringLiteral("NEW_LINKEDIN_POST");
    case NotificationType::PENDING_APPROVAL:
        return QStringLiteral("PENDING_APPROVAL");
    case NotificationType::CONTENT_PROPOSAL_READY:
        return QStringLiteral("CONTENT_PROPOSAL_READY");
    case NotificationType::CONTACT_SPECIAL_DAY:
        return QStringLiteral("CONTACT_SPECIAL_DAY");
    case NotificationType::BROADCAST_COMPLETE:
        return QStringLiteral("BROADCAST_COMPLETE");
    case NotificationType::ENGAGEMENT_ALERT:
        return QStringLiteral("ENGAGEMENT_ALERT");
    case NotificationType::INCOMING_DM:
        return QStringLiteral("INCOMING_DM");
    case NotificationType::GMAIL_ALERT:
        return QStringLiteral("GMAIL_ALERT");
    case NotificationType::OUTLOOK_MAIL_ALERT:
        return QStringLiteral("OUTLOOK_MAIL_ALERT");
    case NotificationType::CONNECTED_SYSTEM_ALERT:
        return QStringLiteral("CONNECTED_SYSTEM_ALERT");
    case NotificationType::MANDATE_HITL_PROMPT:
        return QStringLiteral("MANDATE_HITL_PROMPT");
    case NotificationType::GOAL_ALERT:
        return QStringLiteral("GOAL_ALERT");
    case NotificationType::BETTING_ODDS_ALERT:
        return QStringLiteral("BETTING_ODDS_ALERT");
    }
    return {};
}

template <>
std::optional<NotificationType> fromWire<NotificationType>(const QString& wire)
{
    return wireEnumsLookup(kWireEnumsNotificationType, wire);
}

namespace {

struct NotificationSpelling {
    const char* spelling;
    NotificationType type;
};

// In the order in which spellings are tried.
constexpr NotificationSpelling kNotificationSpellings[] = {
    { "NEW_TWEET", NotificationType::NEW_TWEET },
    { "TWEET", NotificationType::NEW_TWEET },
    { "NEW_NEWS", NotificationType::NEW_NEWS },
    { "NEWS", NotificationType::NEW_NEWS },
    { "CONTENT_READY", NotificationType::CONTENT_READY },
    { "DIGEST_READY", NotificationType::CONTENT_READY },
    { "RESPONSE_SUGGESTION", NotificationType::RESPONSE_SUGGESTION },
    { "ONBOARDING", NotificationType::ONBOARDING },
    { "ACCOUNT", NotificationType::ACCOUNT },
    { "NEW_CONVERSATION", NotificationType::NEW_CONVERSATION },
    { "CONVERSATION", NotificationType::NEW_CONVERSATION },
    { "NEW_REEL", NotificationType::NEW_REEL },
    { "REEL", NotificationType::NEW_REEL },
    { "NEW_YOUTUBE_VIDEO", NotificationType::NEW_YOUTUBE_VIDEO },
    { "YOUTUBE", NotificationType::NEW_YOUTUBE_VIDEO },
    { "NEW_FACEBOOK_POST", NotificationType::NEW_FACEBOOK_POST },
    { "FACEBOOK", NotificationType::NEW_FACEBOOK_POST },
    { "NEW_INSTAGRAM_POST", NotificationType::NEW_INSTAGRAM_POST },
    { "INSTAGRAM", NotificationType::NEW_INSTAGRAM_POST },
    { "NEW_REDDIT_POST", NotificationType::NEW_REDDIT_POST },
    { "REDDIT", NotificationType::NEW_REDDIT_POST },
    { "NEW_LINKEDIN_POST", NotificationType::NEW_LINKEDIN_POST },
    { "LINKEDIN", NotificationType::NEW_LINKEDIN_POST },
    { "PENDING_APPROVAL", NotificationType::PENDING_APPROVAL },
    { "PENDING-APPROVAL", NotificationType::PENDING_APPROVAL },
    { "PENDING_APPROVAL_NOTIFICATION", NotificationType::PENDING_APPROVAL },
    { "CONTENT_PROPOSAL_READY", NotificationType::CONTENT_PROPOSAL_READY },
    { "CONTENT_PROPOSAL", NotificationType::CONTENT_PROPOSAL_READY },
    { "CONTACT_SPECIAL_DAY", NotificationType::CONTACT_SPECIAL_DAY },
    { "CONTACT_SPECIAL_DAY_REMINDER", NotificationType::CONTACT_SPECIAL_DAY },
    { "SPECIAL_DAY", NotificationType::CONTACT_SPECIAL_DAY },
    { "BROADCAST_COMPLETE", NotificationType::BROADCAST_COMPLETE },
    { "BROADCAST_COMPLETION", NotificationType::BROADCAST_COMPLETE },
    { "ENGAGEMENT_ALERT", NotificationType::ENGAGEMENT_ALERT },
    { "ENGAGEMENT", NotificationType::ENGAGEMENT_ALERT },
    { "INCOMING_DM", NotificationType::INCOMING_DM },
    { "DM", NotificationType::INCOMING_DM },
    { "DIRECT_MESSAGE", NotificationType::INCOMING_DM },
    { "GMAIL_ALERT", NotificationType::GMAIL_ALERT },
    { "OUTLOOK_MAIL_ALERT", NotificationType::OUTLOOK_MAIL_ALERT },
    { "CONNECTED_SYSTEM_ALERT", NotificationType::CONNECTED_SYSTEM_ALERT },
    { "MANDATE_HITL_PROMPT", NotificationType::MANDATE_HITL_PROMPT },
    { "GOAL_ALERT", NotificationType::GOAL_ALERT },
    { "BETTING_ODDS_ALERT", NotificationType::BETTING_ODDS_ALERT },
};

} // namespace

NotificationType notificationTypeFromString(const std::optional<QString>& text)
{
    if (!text)
        return NotificationType::ACCOUNT;
    const QString upper = text->toUpper();
    for (const NotificationSpelling& entry : kNotificationSpellings) {
        if (upper == QLatin1StringView(entry.spelling))
            return entry.type;
    }
    if (upper.endsWith(u"_ALERT"))
        return NotificationType::CONNECTED_SYSTEM_ALERT;
    return NotificationType::ACCOUNT;
}
