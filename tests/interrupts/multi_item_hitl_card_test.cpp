// The multi-item card as the user meets it: the submit button waits for every decision and then answers
// the paused run on the stand-in assistant host; the pills, blanket pills, feedback field, posts and the
// review-file banner of narrow and wide windows; a review file that fails to open.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "log_capture.h"
#include "seed_chat_answers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "shell/artifact_panel_calls.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "widgets/interrupts/multi_item_hitl_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject multiCardPosts(int count, const QString& csvUrl = QStringLiteral("https://files.example/review.csv"))
{
    QJsonArray posts;
    for (int i = 1; i <= count; ++i)
        posts.append(QJsonObject { { "name", QStringLiteral("Guest %1").arg(i) }, { "handle", QStringLiteral("guest%1").arg(i) },
                                   { "text", QStringLiteral("Thanks for coming, %1!").arg(i) } });
    return { { "id", "batch" }, { "summary", "Thank-you posts" }, { "payload", QJsonObject { { "posts", posts }, { "csvUrl", csvUrl } } } };
}

// The shown control of that name (a rebuild leaves the old one until the event loop deletes it).
template <typename T>
T* multiCardShown(QWidget* card, const QString& name)
{
    for (T* found : card->findChildren<T*>(name)) {
        if (found->isVisibleTo(card))
            return found;
    }
    return nullptr;
}

MultiItemPill* multiCardPill(QWidget* card, int index, const QString& decision)
{
    return multiCardShown<MultiItemPill>(card, QStringLiteral("multiItemPill:%1:%2").arg(index).arg(decision));
}

QStringList multiCardTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root))
            texts.append(label->text());
    }
    return texts;
}

} // namespace

class MultiItemHitlCardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ArtifactPanelCalls::reset(); }

    void submitWaitsForEveryDecisionThenAnswersTheRun()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        const QJsonObject interrupt { { "id", "m-9" }, { "conversationId", "c1" }, { "content", "Two replies" }, { "direction", "INBOUND" },
                                      { "metadata", QJsonObject { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", "int-9" },
                                                                  { "items", QJsonArray { QJsonObject { { "id", "a" }, { "summary", "Reply to Ann" } },
                                                                                          QJsonObject { { "id", "b" }, { "summary", "Reply to Bo" } } } } } },
                                      { "createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) } };
        fx.service.route("GET", "/conversations/:id", [interrupt](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "messages", QJsonArray { interrupt } }, { "totalMessages", 1 } });
        });
        fx.service.route("POST", "/conversation/respond", [](const StandInRequest& request, StandInReply& reply) {
            writeInterruptAnswerFollowUp(reply, request.json().toObject());
        });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QCOMPARE(chat.messages().size(), 1);

        MultiItemHitlCard card(MultiItemHitlCardParams::fromMessage(chat.messages().first(), &chat));
        QVERIFY(testing_kit::showAt(&card, QSize(640, 600)));
        QVERIFY(!card.submitButton()->isEnabledButton());
        testing_kit::click(multiCardPill(&card, 0, "approve"));
        QVERIFY(multiCardPill(&card, 0, "approve")->isSelected());
        QVERIFY(!card.submitButton()->isEnabledButton());
        testing_kit::click(multiCardPill(&card, 1, "rework"));
        QVERIFY(card.submitButton()->isEnabledButton());
        auto* feedback = multiCardShown<ElegantTextField>(&card, QStringLiteral("multiItemFeedback:1"));
        QVERIFY(feedback);
        testing_kit::typeText(feedback->editor(), QStringLiteral(" warmer tone "));

        testing_kit::click(card.submitButton());
        QVERIFY(fx.service.waitForRequest("POST", "/conversation/respond"));
        const QJsonObject body = fx.service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(body.value("command").toString(), QStringLiteral("HITL_ACTION::MULTI_ITEM"));
        QCOMPARE(body.value("interruptId").toString(), QStringLiteral("int-9"));
        QCOMPARE(QJsonDocument(body.value("resumeEvent").toObject()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"decisions":{"a":{"decision":"approve"},"b":{"decision":"rework","feedback":"warmer tone"}},)"
                            R"("kind":"multi-item-decisions-v1","proposalId":"int-9"})"));
        // Accepted: the interrupt is resolved as partly done, which replaces the card in the transcript.
        QTRY_COMPARE(chat.messages().first().meta("interruptStatus").toString(), QStringLiteral("RESOLVED"));
        QCOMPARE(chat.messages().first().meta("resolution").toString(), QStringLiteral("partial"));
        QTRY_VERIFY(!chat.isStreaming());
    }

    void oneItemHasNoBlanketPillsAndDeclineAllDropsEdits()
    {
        MultiItemHitlCardParams one;
        one.items = { QJsonObject { { "id", "a" } } };
        MultiItemHitlCard single(one);
        QVERIFY(!single.findChild<MultiItemPill*>(QStringLiteral("multiItemApproveAll")));
        QVERIFY(multiCardTexts(&single).contains(QStringLiteral("APPROVAL NEEDED  ·  1 ITEM")));
        QVERIFY(multiCardTexts(&single).contains(QStringLiteral("1. (no summary)")));

        MultiItemHitlCardParams two;
        const QJsonArray times { QJsonObject { { "key", "at" }, { "at", "2026-03-02T09:00:00Z" } } };
        two.items = { QJsonObject { { "id", "a" }, { "editableFields", times } }, QJsonObject { { "id", "b" }, { "editableFields", times } } };
        MultiItemHitlCard card(two);
        QVERIFY(testing_kit::showAt(&card, QSize(640, 700)));
        testing_kit::click(card.findChild<MultiItemPill*>(QStringLiteral("multiItemApproveAll")));
        QVERIFY(card.submitButton()->isEnabledButton());
        auto* field = multiCardShown<ElegantTextField>(&card, QStringLiteral("multiItemField:at"));
        QVERIFY(field);
        testing_kit::typeText(field->editor(), QStringLiteral("soon"));
        QVERIFY(!card.submitButton()->isEnabledButton()); // not a time: the approve is blocked
        testing_kit::click(card.findChild<MultiItemPill*>(QStringLiteral("multiItemDeclineAll")));
        QVERIFY(card.submitButton()->isEnabledButton());
        QVERIFY(card.decisions().edits("a").isEmpty());
        QVERIFY(!multiCardShown<ElegantTextField>(&card, QStringLiteral("multiItemField:at")));
    }

    void wideWindowShowsTheReviewBannerAndTwoPosts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<int>("listed");
        QTest::newRow("narrow lists every post") << 700 << false << 5;
        QTest::newRow("wide lists two and the rest in the review") << 900 << true << 2;
    }
    void wideWindowShowsTheReviewBannerAndTwoPosts()
    {
        QFETCH(int, width);
        QFETCH(bool, banner);
        QFETCH(int, listed);
        MultiItemHitlCardParams params;
        params.items = { multiCardPosts(5) };
        MultiItemHitlCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(width, 900)));
        QCOMPARE(card.showsReviewBanner(), banner);
        card.toggleExpanded(QStringLiteral("batch"));
        QVERIFY(multiCardShown<QWidget>(&card, QStringLiteral("multiItemPosts")));
        const QStringList texts = multiCardTexts(&card);
        QCOMPARE(texts.contains(QStringLiteral("5 posts to send")), true);
        QCOMPARE(texts.contains(QStringLiteral("5 posts ready for your review")), banner);
        int names = 0;
        for (const QString& text : texts)
            names += text.startsWith(QStringLiteral("Guest ")) ? 1 : 0;
        QCOMPARE(names, listed);
        QCOMPARE(texts.contains(QStringLiteral("+ 3 more, see full review above")), banner);
    }

    void reviewFileThatFailsEndsTheLoadAndSaysSo()
    {
        int generation = 4;
        QStringList cancelled;
        QString opened;
        auto& panel = ArtifactPanelCalls::instance();
        panel.loadGeneration = [&generation] { return generation; };
        panel.cancelLoading = [&cancelled](const QString& message) { cancelled.append(message); };
        panel.openFromUrl = [&](QString url, QString title, std::optional<QString> format, std::optional<QString>,
                                std::optional<QString>) -> QCoro::Task<> {
            opened = url + QLatin1Char('|') + title + QLatin1Char('|') + format.value_or(QString());
            ++generation;
            throw std::runtime_error("link expired");
            co_return;
        };
        MultiItemHitlCardParams params;
        params.items = { multiCardPosts(3) };
        MultiItemHitlCard card(params);
        QVERIFY(testing_kit::showAt(&card, QSize(1000, 900)));
        QVERIFY(card.showsReviewBanner());
        LogCapture log(QStringLiteral("quenby.hitl"));
        testing_kit::click(card.findChild<QWidget*>(QStringLiteral("multiItemReviewLink")));
        QTRY_COMPARE(cancelled.size(), 1);
        QCOMPARE(opened, QStringLiteral("https://files.example/review.csv|Broadcast review|csv"));
        QVERIFY(log.texts().contains(QStringLiteral("[MultiItemHitlCard] _openCsvInPanel failed: std::runtime_error: link expired")));
    }
};

QUENBY_TEST(MultiItemHitlCardTest)
#include "multi_item_hitl_card_test.moc"
