// What the reply screens of the pending-action page read from a row: an e-mail reply, a customer review
// reply, a direct-message reply and a comment reply. Each view is read afresh from the current row on
// every drawing; payload values are read in text form (utils/reply_wording.h), where two keys are given
// the second is read only when the first is missing or null. The e-mail view also words its lines and
// builds the approve body; `EmailReplyDraftSeed` is the rule by which the reply field takes a draft.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct EmailReplyView {
    QString status; // upper-cased
    bool open = false; // PENDING, or FAILED with a retry allowed; every other word is settled here
    bool retrying = false;
    QString subject;
    QString senderName;
    QString senderOrganization;
    QString senderTitle;
    QString fromAddress;
    QString receivedAt;
    QString snippet;
    QString platform; // upper-cased; "GMAIL" when missing
    QString reasoningSummary;
    QString classification;
    std::optional<double> confidence;
    std::optional<qint64> threadContextCount;
    QString draftReplyText;
    QString responseText;
    QString respondedAt;

    static EmailReplyView fromRow(const QJsonObject& row);

    QString senderLine() const;
    QString serviceWords() const;
    QString threadLine() const;
    // Orlo's reading, or the fixed line when it has none.
    QString readingText() const;
    bool hasChipRow() const { return !classification.isEmpty() || confidence.has_value(); }
    // The sent reply is shown in place of the field only on a settled row that has one.
    bool showsSentReply() const { return !open && !responseText.isEmpty(); }
    QString guidanceLine() const;
};

// The body of the e-mail approve: "draftText" (the field's text trimmed), "operatorMailboxChoice" and
// "operatorRecipients", each only when it has a value.
QJsonObject emailReplyApproveBody(const QString& fieldText, const std::optional<QString>& mailboxChoice,
                                  const std::optional<QJsonObject>& recipients);
// The answer of a refused e-mail send names a mailbox problem ("mailbox_required" or "disconnected").
bool isMailboxRefusal(const QJsonValue& answer);

// The e-mail reply field takes the draft on the first drawing, and later a newer one only while the
// operator has left the field empty: typed text is never replaced.
class EmailReplyDraftSeed {
public:
    // The text the field should take now, or none to leave it.
    std::optional<QString> take(const QString& fieldText, const QString& draft);
    bool seeded() const { return seeded_; }

private:
    bool seeded_ = false;
};

struct ReviewReplyView {
    QString status;
    bool settled = false;
    QString provider;
    QString subjectName;
    std::optional<qint64> rating;
    QString body;
    QString author;
    QString createdAt;
    QString surface; // lower-cased
    QString territory; // upper-cased
    QString vendorUrl;
    QString draft;
    QString reviewName;

    static ReviewReplyView fromRow(const QJsonObject& row);

    // The detail chips in order: surface, territory and the worded date, each when present.
    QStringList chips() const;
    // The "Order ID" line of the by-hand panel is shown only for this site and a non-empty review name.
    bool showsOrderId() const;
};

struct ReplyConversationLine {
    bool outbound = false;
    QString at;
    QString text;
};

struct DirectMessageReplyView {
    QString status;
    bool settled = false;
    QString platform;
    QString messageMode;
    QString contact;
    QList<ReplyConversationLine> window; // entries with text only, in payload order
    QString inboundPreview;
    QString criticality; // upper-cased
    QString criticalityReason;

    static DirectMessageReplyView fromRow(const QJsonObject& row);

    bool needsTemplate() const;
    bool timeSensitive() const { return criticality == QLatin1String("CRITICAL"); }
    bool showsSeeingCard() const { return timeSensitive() || !criticalityReason.isEmpty(); }
};

struct CommentReplyView {
    QString status;
    bool settled = false;
    QString platform;
    QString commentText;
    QString authorLine;
    QString headline;
    QString parentPostText;
    QString parentPostUrl;
    QString criticality;
    QString criticalityReason;

    static CommentReplyView fromRow(const QJsonObject& row);

    bool timeSensitive() const { return criticality == QLatin1String("CRITICAL"); }
    bool showsSeeingCard() const { return timeSensitive() || !criticalityReason.isEmpty(); }
};

// The entries of a conversation window that are objects with text, in order.
QList<ReplyConversationLine> replyConversationLines(const QJsonArray& window);
