// Reply rows of the pending-action page on the stand-in service (seed_reply_screens.cpp): review, direct
// message, comment (three under one post) and e-mail replies with ids starting "rp-", added to the detail
// rows' store (seed_pending_detail.h), whose routes read, approve and decline them. Routes of its own, for
// its rows only: POST /pending-actions/<id>/approve of a reply handed off to post by hand (marks it posted)
// and POST /pending-actions/<id>/thread (the conversation). The sending-mailbox lookup of the e-mail rows
// is seed_mailbox_routing's.
// Tests that need other answers (a refused send, a 501) add literal routes of their own after seeding.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

// Ids of the rows, for tests and galleries.
inline constexpr auto kReplySeedReviewApi = "rp-review-google";
inline constexpr auto kReplySeedReviewByHand = "rp-review-amazon";
inline constexpr auto kReplySeedReviewHandedOff = "rp-review-handed";
inline constexpr auto kReplySeedDirectMessage = "rp-dm-critical";
inline constexpr auto kReplySeedTemplate = "rp-dm-template";
inline constexpr auto kReplySeedComment = "rp-comment-1";
inline constexpr auto kReplySeedEmail = "rp-email-1";
inline constexpr auto kReplySeedEmailBlocked = "rp-email-no-to";
inline constexpr auto kReplySeedEmailSent = "rp-email-sent";
// The hidden draft of the template-required reply: it must never be posted.
inline constexpr auto kReplySeedTemplateDraft = "Hi! Your order is ready for pickup.";

// Every reply row, created before `now`.
QList<QJsonObject> replyScreenRows(const QDateTime& now);
