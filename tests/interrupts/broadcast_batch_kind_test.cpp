// The broadcast batch kind: reading its payload, the summary line and platform names, its two answers,
// and what its body shows (the review button, the single-post preview, the apology, media chips).
#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/artifact_panel_calls.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/interrupts/broadcast_batch_approval_kind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonValue broadcastTestJson(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

Message broadcastTestMessage(const QString& payload, const std::optional<QString>& interruptId = QStringLiteral("i7"))
{
    Message message;
    message.id = QStringLiteral("m7");
    message.conversationId = QStringLiteral("c7");
    message.interruptId = interruptId;
    message.metadata = QJsonObject { { "type", "interrupt" }, { "payloadKind", "broadcast-batch-approval-v1" },
                                     { "payload", broadcastTestJson(payload) } };
    return message;
}

} // namespace

class BroadcastBatchKindTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ArtifactPanelCalls::reset(); }

    void readsThePayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("singlePost");
        QTest::newRow("list uses its first element")
            << R"([{"sagaId":"s1","title":"T","totalPosts":2.0,"reviewState":"AWAITING_REVIEW"},"x"])" << true << "2 items" << false;
        QTest::newRow("list whose first element is no map") << R"(["x",{"sagaId":"s1"}])" << false << "" << false;
        QTest::newRow("required key missing") << R"({"sagaId":"s1","title":"T","reviewState":"X"})" << false << "" << false;
        QTest::newRow("number given as text") << R"({"sagaId":"s1","title":"T","totalPosts":"4","reviewState":"X"})" << false << "" << false;
        QTest::newRow("channels and flagged posts")
            << R"({"sagaId":"s","title":"T","totalPosts":4,"flaggedCount":2,"reviewState":"X","channelSummary":[
                  {"platform":"x","count":3,"mode":"post"},{"platform":"Email","count":1,"mode":"dm"},
                  {"platform":"voice","count":2},"junk",{"platform":"tiktok","count":1,"mode":"post"}]})"
            << true << "3 posts · 1 message · 1 item — 2 need a fix" << false;
        QTest::newRow("one post with a preview")
            << R"({"sagaId":"s","title":"T","totalPosts":1,"reviewState":"X","singleItemPreview":{"platform":"x","text":"",
                  "media":[{"type":"image","url":"u"},{"url":"no type"},"junk"]}})"
            << true << "1 item" << true;
        QTest::newRow("preview without text is absent")
            << R"({"sagaId":"s","title":"T","totalPosts":1,"reviewState":"X","singleItemPreview":{"platform":"x"}})" << true << "1 item" << false;
    }
    void readsThePayload()
    {
        QFETCH(QString, payload);
        QFETCH(bool, readable);
        QFETCH(QString, summary);
        QFETCH(bool, singlePost);
        const auto read = BroadcastBatchApprovalPayloadV1::fromPayloadValue(broadcastTestJson(payload));
        QCOMPARE(read.has_value(), readable);
        if (!read)
            return;
        QCOMPARE(read->summaryLine(), summary);
        QCOMPARE(read->isSinglePost(), singlePost);
        if (read->singleItemPreview)
            QCOMPARE(read->singleItemPreview->media.size(), 1);
    }

    void namesPlatformsAndStates()
    {
        using broadcast_batch::platformLabel;
        QCOMPARE(platformLabel("twitter"), QStringLiteral("X"));
        QCOMPARE(platformLabel("LinkedIn"), QStringLiteral("LinkedIn"));
        QCOMPARE(platformLabel("voice"), QStringLiteral("Voice call"));
        QCOMPARE(platformLabel("mastodon"), QStringLiteral("Mastodon"));
        QCOMPARE(platformLabel("tikTok"), QStringLiteral("TikTok"));
        QCOMPARE(platformLabel(""), QStringLiteral("This channel"));
        QCOMPARE(broadcastStateChip("AWAITING_REVIEW"), (BroadcastStateChip { "Waiting for your review", ElegantTone::warning }));
        QCOMPARE(broadcastStateChip("COMPLETED"), (BroadcastStateChip { "Done", ElegantTone::success }));
        QCOMPARE(broadcastStateChip("awaiting_review"), (BroadcastStateChip { "Needs a look", ElegantTone::neutral }));
    }

    void answersCarryTheSaga_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("withInterruptId");
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<QByteArray>("hold");
        QTest::newRow("list payload") << R"([{"sagaId":"saga-1"}])" << true
                                      << QByteArray(R"({"kind":"release-broadcast-v1","proposalId":"i7","sagaId":"saga-1","scope":"remainder"})")
                                      << QByteArray(R"({"kind":"cancel-broadcast-v1","proposalId":"i7","sagaId":"saga-1"})");
        QTest::newRow("no saga, no interrupt id") << R"({"title":"T"})" << false
                                                  << QByteArray(R"({"kind":"release-broadcast-v1","proposalId":"m7","sagaId":"","scope":"remainder"})")
                                                  << QByteArray(R"({"kind":"cancel-broadcast-v1","proposalId":"m7","sagaId":""})");
    }
    void answersCarryTheSaga()
    {
        QFETCH(QString, payload);
        QFETCH(bool, withInterruptId);
        QFETCH(QByteArray, release);
        QFETCH(QByteArray, hold);
        registerDefaultPayloadKinds();
        const auto entry = PayloadKindRegistry::instance().lookup(ChatPayloadKind::broadcastBatchApprovalV1);
        QVERIFY(entry);
        QVERIFY(!entry->refineEvent && !entry->secondaryEvent);
        const Message message = broadcastTestMessage(payload, withInterruptId ? std::optional(QStringLiteral("i7")) : std::nullopt);
        HitlPayloadController controller;
        QCOMPARE(entry->composeConfirmEvent(nullptr, message, controller)->toJson().toJson(), release);
        QCOMPARE(entry->cancelEvent(nullptr, message, controller)->toJson().toJson(), hold);
    }

    void bodyOpensTheReviewGrid()
    {
        QStringList opened;
        ArtifactPanelCalls::instance().openSagaReview = [&opened](const QString& conversation, const QString& interrupt, const QString& saga,
                                                                  const QString& title) { opened << conversation << interrupt << saga << title; };
        HitlPayloadController controller;
        QWidget card;
        std::unique_ptr<QWidget> body(renderBroadcastBatchApprovalBody(
            &card, broadcastTestMessage(R"({"sagaId":"saga-4","title":"Spring launch","totalPosts":4,"reviewState":"IN_PROGRESS"})"), controller));
        QVERIFY(testing_kit::showAt(body.get(), QSize(420, 200)));
        QCOMPARE(body->findChild<QLabel*>("broadcastSummary")->text(), QStringLiteral("4 items"));
        auto* review = body->findChild<PrimaryButton*>("broadcastReviewButton");
        QVERIFY(review);
        QCOMPARE(review->params().text, QStringLiteral("Review 4 items →"));
        testing_kit::pressKey(review, Qt::Key_Return);
        QCOMPARE(opened, (QStringList { "c7", "i7", "saga-4", "Spring launch" }));
    }

    void singlePostShowsItsPreview()
    {
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(renderBroadcastBatchApprovalBody(nullptr, broadcastTestMessage(R"({"sagaId":"s","title":"Reminder",
            "totalPosts":1,"flaggedCount":1,"reviewState":"AWAITING_REVIEW","singleItemPreview":{"platform":"whatsapp","text":"See you at 9",
            "targetLabel":"Ann","media":[{"type":"video"}]}})"), controller));
        QVERIFY(testing_kit::showAt(body.get(), QSize(420, 320)));
        QVERIFY(!body->findChild<PrimaryButton*>("broadcastReviewButton"));
        QVERIFY(body->findChild<TextActionButton*>("broadcastReviewAndEdit"));
        QCOMPARE(body->findChild<QLabel*>("broadcastSummary")->text(), QStringLiteral("1 item — 1 need a fix"));
        QCOMPARE(body->findChild<QLabel*>("broadcastPreviewHeader")->toolTip(), QStringLiteral("WhatsApp · To Ann"));
        auto* chip = body->findChild<BroadcastMediaChip*>();
        QVERIFY(chip && chip->showsPlaceholder() && !chip->showsPlaySign());
        QCOMPARE(broadcastPlaceholderGlyph("video"), broadcastPlaceholderGlyph("Video"));
        QVERIFY(broadcastPlaceholderGlyph("video") != broadcastPlaceholderGlyph("image"));
    }

    void longPostIsCutAtSixLines()
    {
        const QString words = QStringLiteral("Fresh bread every morning. ").repeated(40);
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(renderBroadcastBatchApprovalBody(nullptr, broadcastTestMessage(QStringLiteral(
            R"({"sagaId":"s","title":"T","totalPosts":1,"reviewState":"X","singleItemPreview":{"platform":"x","text":"%1"}})").arg(words)), controller));
        QVERIFY(testing_kit::showAt(body.get(), QSize(360, 600)));
        auto* text = body->findChild<QLabel*>("broadcastPreviewText");
        QVERIFY(text->text().endsWith(QChar(0x2026)));
        QVERIFY(text->text().size() < words.size());
        QVERIFY(text->heightForWidth(text->width()) < 7 * text->fontMetrics().lineSpacing()); // six lines, not seven
    }

    void unreadablePayloadApologises()
    {
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(renderBroadcastBatchApprovalBody(nullptr, broadcastTestMessage(R"(["no map"])"), controller));
        auto* apology = qobject_cast<QLabel*>(body.get());
        QVERIFY(apology);
        QCOMPARE(apology->text(), BroadcastBatchApprovalCardBody::kUnreadableText);
    }

    void pictureThatFailsShowsThePlaceholder()
    {
        BroadcastMediaChip chip(BroadcastSingleItemMedia { "image", ApiSessionFixture::deadAddress() + "/missing.png", std::nullopt });
        QVERIFY(testing_kit::showAt(&chip, QSize(BroadcastMediaChip::kSize, BroadcastMediaChip::kSize)));
        QTRY_VERIFY(chip.showsPlaceholder());
    }
};

QUENBY_TEST(BroadcastBatchKindTest)
#include "broadcast_batch_kind_test.moc"
