// Enumerations that travel between client and back end as upper-case texts. The wire text of each
// value is its name exactly as written; fromWire matches it case-sensitively and gives nothing for
// any other text (the calling model decides what a missing value means).
#pragma once

#include "models/wire_enum.h"

#include <QString>

#include <optional>

enum class Status {
    ACTIVE,
    PENDING,
    DELETED,
    DRAFT,
    PUBLISHED,
    SCHEDULED,
    COMPLETED,
    CANCELLED,
    EXPIRED,
    INACTIVE,
    FAILED,
};
QString toWire(Status value);
template <>
std::optional<Status> fromWire<Status>(const QString& wire);

enum class MessageDirection {
    INBOUND,
    OUTBOUND,
};
QString toWire(MessageDirection value);
template <>
std::optional<MessageDirection> fromWire<MessageDirection>(const QString& wire);

enum class MessageType {
    TEXT,
    IMAGE,
    DOCUMENT,
    AUDIO,
    VIDEO,
    LOCATION,
};
QString toWire(MessageType value);
template <>
std::optional<MessageType> fromWire<MessageType>(const QString& wire);

enum class ConversationSource {
    NEW_NEWS,
    NEW_TWEET,
    NEW_LINKEDIN_POST,
    NEW_YOUTUBE_VIDEO,
    NEW_FACEBOOK_POST,
    NEW_INSTAGRAM_POST,
    NEW_REDDIT_POST,
    USER_INITIATED,
    NEW_EVENT,
    CONTENT_PROPOSAL,
    SETUP_SESSION,
    OTHERS,
};
QString toWire(ConversationSource value);
template <>
std::optional<ConversationSource> fromWire<ConversationSource>(const QString& wire);

enum class ContentType {
    TEXT,
    IMAGE,
    VIDEO,
    AUDIO,
    DOCUMENT,
    LINK,
    OTHER,
};
QString toWire(ContentType value);
template <>
std::optional<ContentType> fromWire<ContentType>(const QString& wire);

enum class ContentProcessingStatus {
    PENDING,
    RELEVANCE_COMPUTED,
    RELEVANCE_NOTIFIED,
    CONTENT_GENERATED,
    CONTENT_NOTIFIED,
    FEEDBACK_RECEIVED,
    FEEDBACK_REVERTED,
    IRRELEVANT,
    NOTIFICATION_FAILED,
    PROCESSING_FAILED,
};
QString toWire(ContentProcessingStatus value);
template <>
std::optional<ContentProcessingStatus> fromWire<ContentProcessingStatus>(const QString& wire);

enum class NotificationType {
    NEW_TWEET,
    NEW_NEWS,
    CONTENT_READY,
    RESPONSE_SUGGESTION,
    ONBOARDING,
    ACCOUNT,
    NEW_CONVERSATION,
    NEW_REEL,
    NEW_YOUTUBE_VIDEO,
    NEW_FACEBOOK_POST,
    NEW_INSTAGRAM_POST,
    NEW_REDDIT_POST,
    NEW_LINKEDIN_POST,
    PENDING_APPROVAL,
    CONTENT_PROPOSAL_READY,
    CONTACT_SPECIAL_DAY,
    BROADCAST_COMPLETE,
    ENGAGEMENT_ALERT,
    INCOMING_DM,
    GMAIL_ALERT,
    OUTLOOK_MAIL_ALERT,
    CONNECTED_SYSTEM_ALERT,
    MANDATE_HITL_PROMPT,
    GOAL_ALERT,
    BETTING_ODDS_ALERT,
};
QString toWire(NotificationType value);
template <>
std::optional<NotificationType> fromWire<NotificationType>(const QString& wire);

// Reads the many spellings notification payloads carry; always gives a value. Case is ignored; an
// absent text or one that matches no spelling gives ACCOUNT, except that any unmatched text ending in
// "_ALERT" gives CONNECTED_SYSTEM_ALERT.
NotificationType notificationTypeFromString(const std::optional<QString>& text);
