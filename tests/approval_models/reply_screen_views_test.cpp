#include "test_registry.h"

#include "utils/reply_wording.h"
#include "view_models/pending_action/reply_screen_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Single quotes stand for double quotes so fixtures stay readable.
QJsonValue replyJson(const char* text)
{
    const QByteArray wrapped = QByteArray("[") + QByteArray(text).replace('\'', '"') + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

QJsonObject replyRow(const char* status, const char* payload)
{
    return QJsonObject {{QStringLiteral("id"), QStringLiteral("rp-1")},
                        {QStringLiteral("status"), QString::fromLatin1(status)},
                        {QStringLiteral("payload"), replyJson(payload)}};
}

QDateTime replyAt(const char* iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
}

} // namespace

class ReplyScreenViewsTest : public QObject {
    Q_OBJECT

private slots:
    void relativeDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("words");
        // Now is 2026-03-10T12:00:00Z throughout.
        QTest::newRow("3 hours") << "2026-03-10T09:00:00Z" << "UTC" << "3h ago";
        QTest::newRow("3 hours, offset") << "2026-03-10T10:00:00+01:00" << "UTC" << "3h ago";
        QTest::newRow("59 seconds") << "2026-03-10T11:59:01Z" << "UTC" << "just now";
        QTest::newRow("5 minutes") << "2026-03-10T11:55:00Z" << "UTC" << "5m ago";
        QTest::newRow("6 days 23 hours") << "2026-03-03T13:00:00Z" << "UTC" << "6d ago";
        QTest::newRow("future") << "2026-03-11T12:00:00Z" << "UTC" << "just now";
        QTest::newRow("unparsable") << "last Tuesday" << "UTC" << "last Tuesday";
        // Eight days back, late in the UTC evening: the date is the operator's next morning.
        QTest::newRow("8 days, zone date") << "2026-03-02T20:00:00Z" << "Asia/Tokyo" << "2026-03-03";
        // A time without a zone is the operator's own wall clock: 18:00 there is 3 hours before 21:00.
        QTest::newRow("wall time") << "2026-03-10T18:00:00" << "Asia/Tokyo" << "3h ago";
    }
    void relativeDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, zone);
        QFETCH(QString, words);
        const QTimeZone tz(zone.toLatin1());
        const QDateTime now = replyAt("2026-03-10T12:00:00Z").toTimeZone(tz);
        QCOMPARE(humanizeReviewDate(text, now, tz), words);
    }

    void numbersFromPayload_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("chip");
        QTest::newRow("whole 3") << "3" << "3" << "Confidence 100%";
        QTest::newRow("real 2.9") << "2.9" << "2" << "Confidence 100%";
        QTest::newRow("negative real") << "-2.9" << "-2" << "Confidence 0%";
        QTest::newRow("text 3") << "'3'" << "3" << "Confidence 100%";
        QTest::newRow("text 4.5") << "'4.5'" << "none" << "Confidence 100%";
        QTest::newRow("0.874") << "0.874" << "0" << "Confidence 87%";
        QTest::newRow("0.875") << "0.875" << "0" << "Confidence 88%";
        QTest::newRow("text 0.5") << "'0.5'" << "none" << "Confidence 50%";
        QTest::newRow("word") << "'high'" << "none" << "";
        QTest::newRow("bool") << "true" << "none" << "";
        QTest::newRow("null") << "null" << "none" << "";
    }
    void numbersFromPayload()
    {
        QFETCH(QString, json);
        QFETCH(QString, whole);
        QFETCH(QString, chip);
        const QJsonValue value = replyJson(json.toLatin1().constData());
        const auto read = replyIntFrom(value);
        QCOMPARE(read ? QString::number(*read) : QStringLiteral("none"), whole);
        QCOMPARE(confidenceChipText(replyConfidenceFrom(value)), chip);
    }

    void wordingTables()
    {
        QCOMPARE(humanizeReviewProvider(QStringLiteral("google_business_profile")), QStringLiteral("Google"));
        QCOMPARE(humanizeReviewProvider(QStringLiteral("app_store_connect")), QStringLiteral("App Store"));
        QCOMPARE(humanizeReviewProvider(QStringLiteral("google_play_console")), QStringLiteral("Play Store"));
        QCOMPARE(humanizeReviewProvider(QStringLiteral("amazon_seller_central")), QStringLiteral("Amazon"));
        QCOMPARE(humanizeReviewProvider(QStringLiteral("Google_Business_Profile")), QStringLiteral("Google_Business_Profile"));
        QCOMPARE(humanizeReviewProvider(QString()), QStringLiteral("Review"));

        QCOMPARE(reviewStarsLine(3), QStringLiteral("★★★☆☆"));
        QCOMPARE(reviewStarsLine(0), QStringLiteral("☆☆☆☆☆"));
        QCOMPARE(reviewStarsLine(7), QStringLiteral("★★★★★★★"));
        QCOMPARE(reviewStarsLine(std::nullopt), QStringLiteral("—"));
        QCOMPARE(reviewStarsLine(1000000000).size(), 50);

        QCOMPARE(humanizeEmailClassification(QStringLiteral("MEETING_REQUEST")), QStringLiteral("Meeting request"));
        QCOMPARE(humanizeEmailClassification(QString()), QString());
        QCOMPARE(composeEmailSenderLine(QStringLiteral("Ada"), QStringLiteral("Loom Co")), QStringLiteral("Ada at Loom Co"));
        QCOMPARE(composeEmailSenderLine(QString(), QStringLiteral("Loom Co")), QStringLiteral("Loom Co"));
        QCOMPARE(composeEmailSenderLine(QStringLiteral("Ada"), QString()), QStringLiteral("Ada"));
        QCOMPARE(composeEmailSenderLine(QString(), QString()), QString());
        QCOMPARE(earlierMessagesLine(1), QStringLiteral("1 earlier message in this thread"));
        QCOMPARE(earlierMessagesLine(3), QStringLiteral("3 earlier messages in this thread"));
        QCOMPARE(earlierMessagesLine(0), QString());

        QCOMPARE(directMessageModeWords(QStringLiteral("freeform")), QStringLiteral("Freeform reply (within 24h window)"));
        QCOMPARE(directMessageModeWords(QStringLiteral("template-required")), QStringLiteral("Template required (outside 24h window)"));
        QCOMPARE(directMessageModeWords(QStringLiteral("window-closed")), QStringLiteral("Window closed"));
        QCOMPARE(directMessageModeWords(QStringLiteral("Template-Required")), QStringLiteral("Template-Required"));
        QVERIFY(directMessageNeedsTemplate(QStringLiteral("WhatsApp"), QStringLiteral("template-required")));
        QVERIFY(!directMessageNeedsTemplate(QStringLiteral("whatsapp"), QStringLiteral("Template-Required")));
        QVERIFY(!directMessageNeedsTemplate(QStringLiteral("messenger"), QStringLiteral("template-required")));

        QCOMPARE(commentAuthorLine(QStringLiteral("Ada"), QStringLiteral("ada_l")), QStringLiteral("Ada · @ada_l"));
        QCOMPARE(commentAuthorLine(QStringLiteral("Ada"), QStringLiteral("1234567")), QStringLiteral("Ada"));
        QCOMPARE(commentAuthorLine(QStringLiteral("Ada"), QStringLiteral("Ada")), QStringLiteral("Ada"));
        QCOMPARE(commentAuthorLine(QString(), QStringLiteral("ada_l")), QStringLiteral("@ada_l"));
        QCOMPARE(commentAuthorLine(QString(), QString()), QString());
    }

    void linksThatMayOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://social.example/p/1" << true;
        QTest::newRow("http") << "http://social.example/p/1" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("allowed app, any case") << "ChatApp://send?phone=1" << true;
        QTest::newRow("other app") << "smb://host/share" << false;
        QTest::newRow("https without host") << "https:///nothing" << false;
        QTest::newRow("no scheme") << "social.example/p/1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linksThatMayOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(replyLinkMayOpen(link, [](const QString& scheme) { return scheme == QLatin1String("chatapp"); }), opens);
    }

    void emailRowReadsTolerantly()
    {
        const EmailReplyView full = EmailReplyView::fromRow(replyRow("pending",
            "{'subject':'Quote','fromName':'Ada','senderOrganization':'Loom Co','platform':'outlook','classification':'PRICE_QUESTION',"
            "'classificationConfidence':'0.874','threadContextCount':'3','draftReplyText':'Hi Ada'}"));
        QVERIFY(full.open);
        QCOMPARE(full.subject, QStringLiteral("Quote"));
        QCOMPARE(full.senderLine(), QStringLiteral("Ada at Loom Co"));
        QCOMPARE(full.serviceWords(), QStringLiteral("Outlook"));
        QCOMPARE(full.threadLine(), QStringLiteral("3 earlier messages in this thread"));
        QCOMPARE(confidenceChipText(full.confidence), QStringLiteral("Confidence 87%"));
        QCOMPARE(humanizeEmailClassification(full.classification), QStringLiteral("Price question"));
        QCOMPARE(full.guidanceLine(), QStringLiteral("Here's the reply I drafted — edit anything you'd like to change."));

        const EmailReplyView bare = EmailReplyView::fromRow(replyRow("", "[1,2]"));
        QVERIFY(!bare.open);
        QCOMPARE(bare.subject, QStringLiteral("(no subject)"));
        QCOMPARE(bare.platform, QStringLiteral("GMAIL"));
        QCOMPARE(bare.serviceWords(), QStringLiteral("Gmail"));
        QVERIFY(!bare.hasChipRow());
        QCOMPARE(bare.readingText(), QStringLiteral("I drafted a reply for this thread — review it below before sending."));
        QCOMPARE(bare.guidanceLine(), QStringLiteral("No draft for this one. Type your reply below."));

        // Retry opens a failed row; an unknown word is settled on this screen.
        QJsonObject retry = replyRow("FAILED", "{}");
        retry.insert(QStringLiteral("canRetry"), true);
        QVERIFY(EmailReplyView::fromRow(retry).open);
        QVERIFY(EmailReplyView::fromRow(retry).retrying);
        QVERIFY(!EmailReplyView::fromRow(replyRow("QUEUED", "{}")).open);

        const EmailReplyView sent = EmailReplyView::fromRow(replyRow("EXECUTED", "{'responseText':'Done','draftReplyText':'Draft'}"));
        QVERIFY(sent.showsSentReply());
        QVERIFY(!EmailReplyView::fromRow(replyRow("EXECUTED", "{'draftReplyText':'Draft'}")).showsSentReply());
    }

    void emailApproveBodyAndRefusal()
    {
        QCOMPARE(emailReplyApproveBody(QStringLiteral("   "), std::nullopt, std::nullopt), QJsonObject());
        const QJsonObject recipients {{QStringLiteral("to"), QJsonArray {QStringLiteral("a@b.co")}}, {QStringLiteral("cc"), QJsonArray {}}};
        const QJsonObject body = emailReplyApproveBody(QStringLiteral("  Hi there \n"), QStringLiteral("conn-2"), recipients);
        QCOMPARE(body.value(QStringLiteral("draftText")).toString(), QStringLiteral("Hi there"));
        QCOMPARE(body.value(QStringLiteral("operatorMailboxChoice")).toString(), QStringLiteral("conn-2"));
        QCOMPARE(body.value(QStringLiteral("operatorRecipients")).toObject(), recipients);

        QVERIFY(isMailboxRefusal(replyJson("{'outcome':'disconnected'}")));
        QVERIFY(isMailboxRefusal(replyJson("{'outcome':'mailbox_required'}")));
        QVERIFY(!isMailboxRefusal(replyJson("{'outcome':'failed'}")));
        QVERIFY(!isMailboxRefusal(replyJson("'disconnected'")));
    }

    void emailDraftSeedNeverReplacesTypedText()
    {
        EmailReplyDraftSeed seed;
        QCOMPARE(seed.take(QString(), QStringLiteral("Draft one")), std::optional<QString>(QStringLiteral("Draft one")));
        QVERIFY(seed.seeded());
        // The operator edits: a newer draft leaves the field alone.
        QCOMPARE(seed.take(QStringLiteral("My words"), QStringLiteral("Draft two")), std::nullopt);
        // The operator cleared the field: the newer draft comes in.
        QCOMPARE(seed.take(QString(), QStringLiteral("Draft two")), std::optional<QString>(QStringLiteral("Draft two")));
        // An empty draft on the first drawing still counts as seeded.
        EmailReplyDraftSeed empty;
        QCOMPARE(empty.take(QString(), QString()), std::nullopt);
        QVERIFY(empty.seeded());
        QCOMPARE(empty.take(QString(), QStringLiteral("Late draft")), std::optional<QString>(QStringLiteral("Late draft")));
    }

    void reviewRowReadsFallbacksAndChips()
    {
        const ReviewReplyView review = ReviewReplyView::fromRow(replyRow("PENDING",
            "{'provider':'app_store_connect','rating':'4.5','body':'Nice','authorName':'Kim','surface':'IOS','territory':'gb',"
            "'replyText':'Thanks Kim','reviewName':'114-22'}"));
        QVERIFY(!review.settled);
        QCOMPARE(review.rating, std::nullopt);
        QCOMPARE(review.body, QStringLiteral("Nice"));
        QCOMPARE(review.author, QStringLiteral("Kim"));
        QCOMPARE(review.draft, QStringLiteral("Thanks Kim"));
        QCOMPARE(review.chips(), (QStringList {QStringLiteral("iOS"), QStringLiteral("GB")}));
        QVERIFY(!review.showsOrderId());

        const ReviewReplyView amazon = ReviewReplyView::fromRow(replyRow("EXECUTED",
            "{'provider':'amazon_seller_central','reviewName':'114-22','reviewBody':null,'body':'Fallback','draftReplyText':'Primary','replyText':'Second'}"));
        QVERIFY(amazon.settled);
        QVERIFY(amazon.showsOrderId());
        QCOMPARE(amazon.body, QStringLiteral("Fallback"));
        QCOMPARE(amazon.draft, QStringLiteral("Primary"));
    }

    void directMessageAndCommentRows()
    {
        const DirectMessageReplyView dm = DirectMessageReplyView::fromRow(replyRow("PENDING",
            "{'platform':'WhatsApp','messageMode':'template-required','conversationWindow':[{'text':''},'junk',"
            "{'text':'Hi','direction':'outbound','at':'2026-03-10T09:00:00Z'},{'text':'Still open?'}],'criticality':'critical'}"));
        QVERIFY(dm.needsTemplate());
        QVERIFY(dm.timeSensitive());
        QVERIFY(dm.showsSeeingCard());
        QCOMPARE(dm.window.size(), 2);
        QVERIFY(dm.window.at(0).outbound);
        QVERIFY(!dm.window.at(1).outbound);

        const DirectMessageReplyView plain = DirectMessageReplyView::fromRow(replyRow("PENDING", "{'conversationWindow':[{'text':''}]}"));
        QVERIFY(plain.window.isEmpty());
        QVERIFY(!plain.showsSeeingCard());

        const CommentReplyView comment = CommentReplyView::fromRow(replyRow("QUEUED",
            "{'commentAuthorHandle':'kim_r','criticalityReason':'Angry customer'}"));
        QVERIFY(!comment.settled); // unknown words are open on the comment screen
        QCOMPARE(comment.authorLine, QStringLiteral("@kim_r"));
        QVERIFY(comment.showsSeeingCard());
        QVERIFY(!comment.timeSensitive());
    }
};

QUENBY_TEST(ReplyScreenViewsTest)

#include "reply_screen_views_test.moc"
