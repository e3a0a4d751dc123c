// The reply screens of the pending-action page: a customer review reply ("REVIEW_REPLY", with the by-hand
// posting flow for review sites the service cannot post to), a direct-message reply ("DM_REPLY", with its
// conversation window and the chat-app template case), a comment reply ("COMMENT_REPLY", with the post the
// comment sits under) and an e-mail reply ("EMAIL_REPLY", with its own reply field, send routing and
// approve call). `install()` puts the four builders into `PendingActionScreens`; each builds the page's
// whole content from the current row through the page's `PendingActionDetailHost`.
//
// Rules the screens keep:
// - Direct-message and comment drafts are the page's draft text: editable only while the row is open and
//   the composer mode is "You", disabled while a new draft is being written; read-only otherwise.
// - A template-only chat-app reply cannot be sent until a template is chosen: "Send template" stays
//   disabled, so the hidden free-text draft is never posted in its place.
// - The e-mail reply field takes the draft once and a newer one only while it is empty; typed text
//   survives reloads and failed sends. Its routing controller lives as long as the page; the first server
//   check runs after the drawing that made it, and a send refused for the mailbox checks again. "Send
//   reply" follows the controller: disabled while it checks or has a blocker.
// - Links from a row open only as https addresses (or a known platform app's scheme); others are ignored.
// - Every request checks after each wait that the page is still shown and stops silently otherwise.
//
// Tests: tests/pending_replies/.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

class PendingActionDetailHost;
class QWidget;

class ReplyScreens {
public:
    ReplyScreens() = delete;

    // Registers the four reply screens with the page's screen table.
    static void install();

    static QWidget* buildReviewReply(PendingActionDetailHost& host, const QJsonObject& row);
    static QWidget* buildDirectMessageReply(PendingActionDetailHost& host, const QJsonObject& row);
    static QWidget* buildCommentReply(PendingActionDetailHost& host, const QJsonObject& row);
    static QWidget* buildEmailReply(PendingActionDetailHost& host, const QJsonObject& row);

    // POST /pending-actions/<id>/approve without a body for a reply handed to the operator to post.
    static QCoro::Task<> markHandedOffPosted(PendingActionDetailHost& host);
    // POST /pending-actions/<id>/approve with the e-mail reply, the mailbox choice and the recipients.
    static QCoro::Task<> approveEmailReply(PendingActionDetailHost& host);
    // Opens a row's link in the system when it may be opened (see above); false otherwise.
    static bool openExternalUrl(const QString& text);

    // The accessible name of the e-mail reply field.
    static constexpr auto kEmailReplyFieldName = "Your reply";
};
