#include "view_models/pending_action/reply_screen_views.h"

#include "utils/pending_action_status.h"
#include "utils/reply_wording.h"

#include <QJsonValue>

namespace {

QString replyViewUpperStatus(const QJsonObject& row)
{
    return replyTextOf(row.value(QLatin1StringView("status"))).toUpper();
}

bool replyViewSettled(const QJsonObject& row)
{
    return isSettled(replyViewUpperStatus(row), canRetryOf(row));
}

QString replyViewText(const QJsonObject& payload, const char* key, const char* fallbackKey = nullptr)
{
    return replyTextOf(payload, QString::fromLatin1(key), fallbackKey ? QString::fromLatin1(fallbackKey) : QString());
}

} // namespace

EmailReplyView EmailReplyView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    EmailReplyView view;
    view.status = replyViewUpperStatus(row);
    view.retrying = view.status == QLatin1String("FAILED") && canRetryOf(row);
    view.open = view.status == QLatin1String("PENDING") || view.retrying;
    const QJsonValue subject = payload.value(QLatin1StringView("subject"));
    view.subject = subject.isUndefined() || subject.isNull() ? QStringLiteral("(no subject)") : replyTextOf(subject);
    view.senderName = replyViewText(payload, "senderDisplayName", "fromName");
    view.senderOrganization = replyViewText(payload, "senderOrganization");
    view.senderTitle = replyViewText(payload, "senderTitle");
    view.fromAddress = replyViewText(payload, "fromAddress");
    view.receivedAt = replyViewText(payload, "receivedAt");
    view.snippet = replyViewText(payload, "snippet");
    const QJsonValue platform = payload.value(QLatin1StringView("platform"));
    view.platform = platform.isUndefined() || platform.isNull() ? QStringLiteral("GMAIL") : replyTextOf(platform).toUpper();
    view.reasoningSummary = replyViewText(payload, "reasoningSummary");
    view.classification = replyViewText(payload, "classification");
    view.confidence = replyConfidenceFrom(payload.value(QLatin1StringView("classificationConfidence")));
    view.threadContextCount = replyIntFrom(payload.value(QLatin1StringView("threadContextCount")));
    view.draftReplyText = replyViewText(payload, "draftReplyText");
    view.responseText = replyViewText(payload, "responseText");
    view.respondedAt = replyViewText(payload, "respondedAt");
    return view;
}

QString EmailReplyView::senderLine() const
{
    return composeEmailSenderLine(senderName, senderOrganization);
}

QString EmailReplyView::serviceWords() const
{
    return emailServiceWords(platform);
}

QString EmailReplyView::threadLine() const
{
    return earlierMessagesLine(threadContextCount);
}

QString EmailReplyView::readingText() const
{
    if (!reasoningSummary.isEmpty())
        return reasoningSummary;
    return QStringLiteral("I drafted a reply for this thread — review it below before sending.");
}

QString EmailReplyView::guidanceLine() const
{
    if (!draftReplyText.isEmpty())
        return QStringLiteral("Here's the reply I drafted — edit anything you'd like to change.");
    return QStringLiteral("No draft for this one. Type your reply below.");
}

QJsonObject emailReplyApproveBody(const QString& fieldText, const std::optional<QString>& mailboxChoice,
                                  const std::optional<QJsonObject>& recipients)
{
    QJsonObject body;
    const QString draft = fieldText.trimmed();
    if (!draft.isEmpty())
        body.insert(QStringLiteral("draftText"), draft);
    if (mailboxChoice && !mailboxChoice->isEmpty())
        body.insert(QStringLiteral("operatorMailboxChoice"), *mailboxChoice);
    if (recipients)
        body.insert(QStringLiteral("operatorRecipients"), *recipients);
    return body;
}

bool isMailboxRefusal(const QJsonValue& answer)
{
    if (!answer.isObject())
        return false;
    const QJsonValue outcome = answer.toObject().value(QLatin1StringView("outcome"));
    return outcome == QLatin1String("mailbox_required") || outcome == QLatin1String("disconnected");
}

std::optional<QString> EmailReplyDraftSeed::take(const QString& fieldText, const QString& draft)
{
    if (!seeded_ || (fieldText.isEmpty() && !draft.isEmpty())) {
        seeded_ = true;
        if (fieldText == draft)
            return std::nullopt;
        return draft;
    }
    return std::nullopt;
}

ReviewReplyView ReviewReplyView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    ReviewReplyView view;
    view.status = replyViewUpperStatus(row);
    view.settled = replyViewSettled(row);
    view.provider = replyViewText(payload, "provider");
    view.subjectName = replyViewText(payload, "subjectName");
    view.rating = replyIntFrom(payload.value(QLatin1StringView("rating")));
    view.body = replyViewText(payload, "reviewBody", "body");
    view.author = replyViewText(payload, "reviewAuthor", "authorName");
    view.createdAt = replyViewText(payload, "reviewCreatedAt", "vendorCreatedAt");
    view.surface = replyViewText(payload, "surface").toLower();
    view.territory = replyViewText(payload, "territory").toUpper();
    view.vendorUrl = replyViewText(payload, "vendorUrl");
    view.draft = replyViewText(payload, "draftReplyText", "replyText");
    view.reviewName = replyViewText(payload, "reviewName");
    return view;
}

QStringList ReviewReplyView::chips() const
{
    QStringList chips;
    const QString surfaceWords = reviewSurfaceWords(surface);
    if (!surfaceWords.isEmpty())
        chips << surfaceWords;
    if (!territory.isEmpty())
        chips << territory;
    if (!createdAt.isEmpty())
        chips << humanizeReviewDate(createdAt);
    return chips;
}

bool ReviewReplyView::showsOrderId() const
{
    return provider == QLatin1String("amazon_seller_central") && !reviewName.isEmpty();
}

QList<ReplyConversationLine> replyConversationLines(const QJsonArray& window)
{
    QList<ReplyConversationLine> lines;
    for (const QJsonValue& entry : window) {
        if (!entry.isObject())
            continue;
        const QJsonObject message = entry.toObject();
        ReplyConversationLine line;
        line.text = replyViewText(message, "text");
        if (line.text.isEmpty())
            continue;
        line.outbound = replyViewText(message, "direction").toUpper() == QLatin1String("OUTBOUND");
        line.at = replyViewText(message, "at");
        lines << line;
    }
    return lines;
}

DirectMessageReplyView DirectMessageReplyView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    DirectMessageReplyView view;
    view.status = replyViewUpperStatus(row);
    view.settled = replyViewSettled(row);
    view.platform = replyViewText(payload, "platform");
    view.messageMode = replyViewText(payload, "messageMode");
    view.contact = replyViewText(payload, "contactDisplay");
    view.window = replyConversationLines(payload.value(QLatin1StringView("conversationWindow")).toArray());
    view.inboundPreview = replyViewText(payload, "inboundPreview");
    view.criticality = replyViewText(payload, "criticality").toUpper();
    view.criticalityReason = replyViewText(payload, "criticalityReason");
    return view;
}

bool DirectMessageReplyView::needsTemplate() const
{
    return directMessageNeedsTemplate(platform, messageMode);
}

CommentReplyView CommentReplyView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    CommentReplyView view;
    view.status = replyViewUpperStatus(row);
    view.settled = replyViewSettled(row);
    view.platform = replyViewText(payload, "platform");
    view.commentText = replyViewText(payload, "commentText");
    view.authorLine = commentAuthorLine(replyViewText(payload, "commentAuthorName"), replyViewText(payload, "commentAuthorHandle"));
    view.headline = replyViewText(payload, "commentAuthorHeadline");
    view.parentPostText = replyViewText(payload, "parentPostText");
    view.parentPostUrl = replyViewText(payload, "parentPostUrl");
    view.criticality = replyViewText(payload, "criticality").toUpper();
    view.criticalityReason = replyViewText(payload, "criticalityReason");
    return view;
}
