#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

// The head of the four-slot layout: its title, the story of a decision draft and the "Edit" action.
class PendingDetailFourSlotTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    std::unique_ptr<PendingActionDetailPage> openRow(const QString& json)
    {
        QJsonObject row = QJsonDocument::fromJson(json.toUtf8()).object();
        row.insert("id", "row-1");
        if (!row.contains("status"))
            row.insert("status", "PENDING");
        addPendingDetailRows({ row });
        auto page = detail_testing::openDetailPage(QStringLiteral("row-1"), { .size = QSize(900, 700) });
        if (!page)
            return nullptr;
        QTest::qWaitFor([&] { return page->content() && page->content()->findChild<QWidget*>(QStringLiteral("pendingActionFourSlots")); }, 2000);
        return page;
    }

    static QString textOf(PendingActionDetailPage& page, const QString& name)
    {
        auto* label = page.content()->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        seedPendingDetail(fx_->service, LocalHost::General);
        clearPendingDetailRows();
    }
    void cleanup()
    {
        clearPendingDetailRows();
        fx_.reset();
    }

    void titles_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("the placeholder line counts as empty") << R"j({"actionType":"SENDER_CHECK","line":"Something to review"})j" << "Something to review";
        QTest::newRow("a question without a line") << R"j({"actionType":"SENDER_CHECK","line":"Something to review","payload":{"toolName":"ask_operator"}})j"
                                                   << "A question for you";
        QTest::newRow("the line") << R"j({"actionType":"SENDER_CHECK","line":" Is this sender real? "})j" << "Is this sender real?";
        QTest::newRow("the card's headline wins") << R"j({"actionType":"SENDER_CHECK","line":"A line","payload":{"card":{"version":1,"headline":" Card ","fields":[]}}})j"
                                                  << "Card";
    }
    void titles()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        auto page = openRow(row);
        QVERIFY(page);
        QCOMPARE(textOf(*page, QStringLiteral("pendingActionFourSlotTitle")), title);
    }

    void storyOfADecisionDraft_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("four lines on their own lines") << R"j({"sourceSummary":"a\nb\n\nc\nd"})j" << "a\nb\nc\nd" << false;
        QTest::newRow("three lines joined") << R"j({"sourceSummary":"a\n b \nc"})j" << "a · b · c" << false;
        QTest::newRow("headline and links left out") << R"j({"headline":"Rates rise","sourceSummary":"Rates rise\nhttps://x.test\nfacts","eventUrl":"https://news.test/1"})j"
                                                      << "facts" << true;
        QTest::newRow("only left-out lines") << R"j({"headline":"Rates rise","sourceSummary":"Rates rise","referentUrl":"https://news.test/1"})j" << "The story" << true;
        QTest::newRow("an address that is not https opens nothing") << R"j({"sourceSummary":"a","eventUrl":"http://news.test/1"})j" << "a" << false;
        QTest::newRow("a source reference has no story") << R"j({"sourceSummary":"a","sourceRef":{"messageIds":["m1"]}})j" << "<none>" << false;
    }
    void storyOfADecisionDraft()
    {
        QFETCH(QString, payload);
        QFETCH(QString, text);
        QFETCH(bool, opens);
        auto page = openRow(QStringLiteral(R"({"actionType":"DECISION_DRAFT","line":"Raise prices","payload":%1})").arg(payload));
        QVERIFY(page);
        QCOMPARE(textOf(*page, QStringLiteral("pendingActionStoryText")), text);
        QCOMPARE(page->content()->findChild<QWidget*>(QStringLiteral("pendingActionOpenStory")) != nullptr, opens);
    }

    void editActionOnlyForAnOpenWrittenDraft_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("edit");
        QTest::newRow("an open row") << R"j({"actionType":"SENDER_CHECK"})j" << true;
        QTest::newRow("a question") << R"j({"actionType":"SENDER_CHECK","payload":{"payloadKind":"ask-v2"}})j" << false;
        QTest::newRow("a row in a conversation") << R"j({"actionType":"SENDER_CHECK","conversationId":"c1"})j" << false;
        QTest::newRow("an open-only row") << R"j({"actionType":"SENDER_CHECK","openOnly":true})j" << false;
        QTest::newRow("a settled row") << R"j({"actionType":"SENDER_CHECK","status":"APPROVED"})j" << false;
        QTest::newRow("a draft still to write") << R"j({"actionType":"SENDER_CHECK","payload":{"draftState":"not_written"}})j" << false;
    }
    void editActionOnlyForAnOpenWrittenDraft()
    {
        QFETCH(QString, row);
        QFETCH(bool, edit);
        auto page = openRow(row);
        QVERIFY(page);
        QCOMPARE(page->content()->findChild<QWidget*>(QStringLiteral("pendingActionEdit")) != nullptr, edit);
    }
};

QUENBY_TEST(PendingDetailFourSlotTest)
#include "pending_detail_four_slot_test.moc"
