// The conversation page against the stand-in service: what the route hands it, the header's title and
// details from the server's record, references listed and bound once to a new conversation, the files icon,
// both layouts; and the conversation list's row.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "seed_conversation_refs.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/chats/conversation_card.h"
#include "pages/chats/conversation_detail_page.h"
#include "routes/conversation_route.h"
#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "shell/composer_handoff.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "toolkit/route.h"
#include "utils/conversation_handoff.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/conversation/conversation_files_icon.h"
#include "widgets/conversation/conversation_reference_strip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace seed_conversation_refs;

struct ConversationPageFixture {
    ApiSessionFixture fx;
    FloatingComposerSession composer;

    ConversationPageFixture()
    {
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::Assistant);
        seedConversationRefs(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        ChatService::newConversationNotifier().setValue(std::nullopt);
    }

    std::unique_ptr<ConversationDetailPage> open(ConversationPageParams params)
    {
        params.clock = &fx.clock;
        params.composerSession = &composer;
        return std::make_unique<ConversationDetailPage>(std::move(params));
    }
};

RouteState conversationPageRoute(const QString& id, const QList<std::pair<QString, QString>>& query = {}, std::any extra = {})
{
    RouteState state;
    state.path = QStringLiteral("/conversation/") + id;
    state.location = state.path;
    state.pathParameters.insert(QStringLiteral("id"), id);
    state.queryItems = query;
    state.extra = std::move(extra);
    return state;
}

const ConversationReference kPageHandoffReference { .kind = QStringLiteral("email_thread"), .refKey = QStringLiteral("thr-9"),
    .label = QStringLiteral("Re: delivery"), .role = QStringLiteral("ABOUT") };

} // namespace

class ConversationPageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture_ = std::make_unique<ConversationPageFixture>(); }
    void cleanup() { fixture_.reset(); }

    void routeReadsItsParametersAndHandOff()
    {
        const ConversationPageParams bare = conversationPageParams(conversationPageRoute(QStringLiteral("new")));
        QVERIFY(!bare.conversationId);
        QVERIFY(!bare.reference && !bare.about && !bare.runId && !bare.openArtifactPanel);

        const ConversationPageParams linked = conversationPageParams(conversationPageRoute(QStringLiteral("c 1"),
            { { "from", "notifications" }, { "query", "Hi" }, { "about", "tasks:t-7" }, { "action", "edit:title" },
                { "panel", "artifact" }, { "ref", "sheet_proposal:sp:4" }, { "refLabel", "Q3 sheet" }, { "run", "run-3" } }));
        QCOMPARE(linked.conversationId, QStringLiteral("c 1"));
        QCOMPARE(linked.from, QStringLiteral("notifications"));
        QCOMPARE(linked.query, QStringLiteral("Hi"));
        QCOMPARE(linked.about->node, QStringLiteral("tasks"));
        QCOMPARE(linked.about->itemId, QStringLiteral("t-7"));
        QCOMPARE(linked.about->verb, QStringLiteral("edit"));
        QCOMPARE(linked.about->thing, QStringLiteral("title"));
        QVERIFY(linked.openArtifactPanel);
        QCOMPARE(*linked.reference,
            (ConversationReference { .kind = "sheet_proposal", .refKey = "sp:4", .label = "Q3 sheet", .role = std::nullopt }));
        QCOMPARE(linked.runId, QStringLiteral("run-3"));

        // The hand-off's reference wins over the link's; its draft, files and snapshot are taken.
        ConversationHandoff handoff { .reference = kPageHandoffReference, .attachments = { Attachment { .id = "a1" } },
            .screenSnapshot = ScreenSnapshot {}, .draft = QStringLiteral("Draft") };
        const ConversationPageParams handed = conversationPageParams(
            conversationPageRoute(QStringLiteral("new"), { { "ref", "sheet_proposal:sp-4" } }, handoff));
        QCOMPARE(*handed.reference, kPageHandoffReference);
        QCOMPARE(handed.draft, QStringLiteral("Draft"));
        QCOMPARE(handed.attachments.size(), 1);
        QVERIFY(handed.screenSnapshot);

        // The shell's composer hand-off carries its declared reference along.
        ComposerHandoff composer { .reference = std::any(kPageHandoffReference), .attachments = {}, .snapshot = std::nullopt,
            .prefill = QStringLiteral("Later") };
        const ConversationPageParams fromShell = conversationPageParams(conversationPageRoute(QStringLiteral("new"), {}, composer));
        QCOMPARE(*fromShell.reference, kPageHandoffReference);
        QCOMPARE(fromShell.draft, QStringLiteral("Later"));

        // A bare list of attachments is a hand-off of only those; anything else an empty one.
        QCOMPARE(ConversationHandoff::fromExtra(QList<Attachment> { Attachment { .id = "a2" } }).attachments.size(), 1);
        QVERIFY(ConversationHandoff::fromExtra(QStringLiteral("text")).isEmpty());
        QVERIFY(ConversationHandoff::fromExtra({}).isEmpty());
    }

    void linkParametersNeedTheirParts_data()
    {
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("expected"); // node|item|verb|thing, or "none"
        QTest::newRow("item alone") << "t-1" << "" << "" << "|t-1||";
        QTest::newRow("empty node before colon") << ":t-1" << "" << "" << "|t-1||";
        QTest::newRow("no item after colon") << "tasks:" << "" << "" << "none";
        QTest::newRow("node alone, trimmed") << "" << "" << "  tasks " << "tasks|||";
        QTest::newRow("blank node") << "" << "" << "   " << "none";
        QTest::newRow("node alone ignores the action") << "" << "edit:task" << "ops" << "ops|||";
        QTest::newRow("action colon last") << "t-1" << "edit:" << "" << "|t-1||";
        QTest::newRow("action colon first") << "t-1" << ":title" << "" << "|t-1||";
    }
    void linkParametersNeedTheirParts()
    {
        QFETCH(QString, about);
        QFETCH(QString, action);
        QFETCH(QString, node);
        QFETCH(QString, expected);
        const auto parsed = ConversationAbout::tryParseParams(about, action, node);
        const QString got = parsed ? QStringList { parsed->node, parsed->itemId, parsed->verb.value_or(""), parsed->thing.value_or("") }.join('|')
                                   : QStringLiteral("none");
        QCOMPARE(got, expected);

        QVERIFY(!conversationLinkReference(QStringLiteral(":key"), {}));
        QVERIFY(!conversationLinkReference(QStringLiteral("kind:"), {}));
        QVERIFY(!conversationLinkReference(QStringLiteral("kindkey"), {}));
        QCOMPARE(conversationLinkReference(QStringLiteral("flow_run:r1"), {})->label, QString());
    }

    void titlesAndDates()
    {
        QCOMPARE(ConversationDetailPage::truncateTitle(QString(25, QLatin1Char('a'))), QString(25, QLatin1Char('a')));
        QCOMPARE(ConversationDetailPage::truncateTitle(QString(26, QLatin1Char('a'))), QString(25, QLatin1Char('a')) + "...");

        const QDateTime now(QDate(2026, 3, 12), QTime(15, 30));
        QCOMPARE(ConversationDetailPage::formatDate(std::nullopt, now), QStringLiteral("Unknown"));
        QCOMPARE(ConversationDetailPage::formatDate(QDateTime(QDate(2026, 3, 12), QTime(9, 5)), now), QStringLiteral("Today at 9:05"));
        QCOMPARE(ConversationDetailPage::formatDate(QDateTime(QDate(2026, 3, 11), QTime(8, 0)), now), QStringLiteral("Yesterday at 8:00"));
        QCOMPARE(ConversationDetailPage::formatDate(now.addDays(-6), now), QStringLiteral("6 days ago"));
        QCOMPARE(ConversationDetailPage::formatDate(now.addDays(-7), now), QStringLiteral("5/3/2026"));
    }

    void existingConversationShowsTheServersRecordReferencesAndFiles()
    {
        auto page = fixture_->open({ .conversationId = kDemoConversationId });
        QSignalSpy record(page.get(), &ConversationDetailPage::recordLoaded);
        QSignalSpy references(page.get(), &ConversationDetailPage::referencesLoaded);
        QCOMPARE(page->title(), QStringLiteral("Chat"));
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 800)));
        QVERIFY(page->isNarrow() && page->header()->isVisible());
        QVERIFY(record.count() > 0 || record.wait(5000));
        QVERIFY(references.count() > 0 || references.wait(5000));

        QCOMPARE(page->title(), QStringLiteral("Spring plan"));
        QCOMPARE(page->titleButton()->title(), QStringLiteral("Spring plan"));
        QCOMPARE(page->sourceLine(), QStringLiteral("Source: SETUP_SESSION"));
        QVERIFY(page->createdLine()->startsWith(QStringLiteral("Created: ")));
        // The record is read for its newest message only, without the shared error toast.
        const auto read = fixture_->fx.service.lastRequest("GET", QStringLiteral("/conversations/") + kDemoConversationId);
        QCOMPARE(read->queryItem("limit"), QStringLiteral("1"));

        QCOMPARE(page->referenceStrip()->cards().size(), 1);
        QCOMPARE(page->referenceStrip()->references().first().refKey, kDemoReferenceKey);
        QVERIFY(page->filesIcon());
        QTRY_COMPARE(page->filesIcon()->count(), kDemoFileNames.size());
        QVERIFY(page->filesIcon()->isVisible());

        // The title toggles the details.
        QVERIFY(page->titleButton()->showsChevron());
        testing_kit::click(page->titleButton());
        QVERIFY(page->detailsExpanded());
        testing_kit::click(page->titleButton());
        QVERIFY(!page->detailsExpanded());
    }

    void recordWithoutMessagesOrServerValues_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("created");
        const QJsonArray oneMessage { QJsonObject { { "id", "m1" }, { "content", "Hi" } } };
        QTest::newRow("no messages: no record") << QJsonObject { { "id", "c-x" }, { "title", "Has no messages" }, { "messages", QJsonArray {} } }
                                                << "Chat" << true << true;
        QTest::newRow("untitled: the id, cut")
            << QJsonObject { { "id", "c-x" }, { "title", "" }, { "messages", oneMessage }, { "source", "NEW_NEWS" },
                   { "createdAt", "2026-01-02T10:00:00Z" } }
            << "c-x" << true << true;
        QTest::newRow("server left out source and time: lines hidden")
            << QJsonObject { { "id", "c-x" }, { "title", "Bare" }, { "messages", oneMessage } } << "Bare" << false << false;
    }
    void recordWithoutMessagesOrServerValues()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, title);
        QFETCH(bool, source);
        QFETCH(bool, created);
        fixture_->fx.service.route("GET", "/conversations/c-x", [body](const StandInRequest&, StandInReply& reply) { reply.sendData(body); });
        auto page = fixture_->open({ .conversationId = QStringLiteral("c-x") });
        QSignalSpy record(page.get(), &ConversationDetailPage::recordLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(record.count() > 0 || record.wait(5000));
        QCOMPARE(page->title(), title);
        QCOMPARE(page->sourceLine().has_value(), source);
        QCOMPARE(page->createdLine().has_value(), created);
        // No files: the icon stays hidden.
        QVERIFY(page->filesIcon());
        testing_kit::drainEvents();
        QCOMPARE(page->filesIcon()->count(), 0);
        QVERIFY(!page->filesIcon()->isVisible());
    }

    void failedRecordKeepsChatAndTheDirectMessageLines()
    {
        fixture_->fx.service.route("GET", "/conversations/c-down", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        auto page = fixture_->open({ .conversationId = QStringLiteral("c-down") });
        QSignalSpy record(page.get(), &ConversationDetailPage::recordLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(record.count() > 0 || record.wait(5000));
        QCOMPARE(page->title(), QStringLiteral("Chat"));
        QCOMPARE(page->sourceLine(), QStringLiteral("Source: Direct message"));
        QCOMPARE(page->createdLine(), QStringLiteral("Created: Unknown"));
        QVERIFY(fixture_->fx.sink.notices.isEmpty());
    }

    void newConversationBindsItsHandOffReferenceOnce()
    {
        auto page = fixture_->open({ .query = QStringLiteral("Hello"), .reference = kPageHandoffReference });
        QCOMPARE(page->title(), QStringLiteral("New Chat"));
        QVERIFY(!page->filesIcon());
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(page->listensForNewConversation());
        QVERIFY(page->referenceStrip()->cards().isEmpty());
        QVERIFY(!page->titleButton()->showsChevron());

        // The chat body sends the query; the stream announces the new conversation.
        QSignalSpy bound(page.get(), &ConversationDetailPage::referenceBindFinished);
        testing_kit::drainEvents();
        fixture_->fx.clock.advance(ChatWidget::kAutoSendDelayMs);
        QVERIFY(bound.wait(5000));
        const std::optional<QString> id = ChatService::newConversationNotifier().value();
        QVERIFY(id && id->startsWith(QStringLiteral("demo-chat-")));
        QVERIFY(page->referenceBound());
        QVERIFY(!page->listensForNewConversation());
        QCOMPARE(page->references(), QList<ConversationReference> { kPageHandoffReference });
        QCOMPARE(page->referenceStrip()->cards().size(), 1);
        const QString path = QStringLiteral("/conversations/") + *id + QStringLiteral("/references");
        const auto posted = fixture_->fx.service.lastRequest("POST", path)->json().toObject();
        QCOMPARE(posted.value("role").toString(), QStringLiteral("OPENED_FROM"));
        QCOMPARE(posted.value("refKey").toString(), QStringLiteral("thr-9"));

        // Later ids bind nothing more.
        ChatService::newConversationNotifier().setValue(QStringLiteral("other-conversation"));
        testing_kit::drainEvents();
        QCOMPARE(fixture_->fx.service.requestsTo("POST", path).size(), 1);
        QVERIFY(fixture_->fx.service.requestsTo("POST", "/conversations/other-conversation/references").isEmpty());
    }

    void referenceOfAnExistingConversationIsNeitherBoundNorShown()
    {
        auto page = fixture_->open({ .conversationId = QStringLiteral("conv-2"), .reference = kPageHandoffReference });
        QSignalSpy references(page.get(), &ConversationDetailPage::referencesLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(!page->listensForNewConversation());
        QVERIFY(references.count() > 0 || references.wait(5000));
        ChatService::newConversationNotifier().setValue(QStringLiteral("conv-new"));
        testing_kit::drainEvents();
        QVERIFY(page->references().isEmpty());
        QVERIFY(page->referenceStrip()->cards().isEmpty());
        QVERIFY(fixture_->fx.service.requestsTo("POST", "/conversations/conv-new/references").isEmpty());
    }

    void flowRunReferenceNamesTheRunAndLeavesTheStrip()
    {
        fixture_->fx.service.route("GET", "/conversations/conv-2/references", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonArray { QJsonObject { { "kind", "flow_run" }, { "refKey", "run-8" }, { "label", "Weekly run" } },
                QJsonObject { { "kind", "sheet_proposal" }, { "refKey", "sp-1" }, { "label", "Sheet" } } });
        });
        QStringList headers;
        ConversationDetailPage::flowHeaderFactory() = [&headers](const QString& run) {
            headers << run;
            return new QWidget;
        };
        auto page = fixture_->open({ .conversationId = QStringLiteral("conv-2") });
        QSignalSpy references(page.get(), &ConversationDetailPage::referencesLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(references.count() > 0 || references.wait(5000));
        ConversationDetailPage::flowHeaderFactory() = nullptr;
        QCOMPARE(page->flowRunId(), QStringLiteral("run-8"));
        QCOMPARE(headers, QStringList { "run-8" });
        QVERIFY(page->flowHeader());
        QCOMPARE(page->referenceStrip()->cards().size(), 1);
        QCOMPARE(page->referenceStrip()->cards().first()->reference().kind, QStringLiteral("sheet_proposal"));
    }

    void anotherConversationIdStartsOverWithoutTheRecord()
    {
        auto page = fixture_->open({ .conversationId = QStringLiteral("conv-2") });
        QSignalSpy record(page.get(), &ConversationDetailPage::recordLoaded);
        QSignalSpy references(page.get(), &ConversationDetailPage::referencesLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(600, 700)));
        QVERIFY(record.count() > 0 || record.wait(5000));
        QCOMPARE(page->title(), QStringLiteral("Budget for the spring campaign"));
        QVERIFY(references.count() > 0 || references.wait(5000));
        QVERIFY(page->references().isEmpty());

        references.clear();
        page->setConversationId(kDemoConversationId);
        QCOMPARE(page->title(), QStringLiteral("Chat"));
        QVERIFY(!page->record());
        QCOMPARE(page->filesIcon()->conversationId(), kDemoConversationId);
        QVERIFY(references.wait(5000));
        QCOMPARE(page->referenceStrip()->cards().size(), 1);
        QTRY_COMPARE(page->chatBody()->chatService()->conversationId(), kDemoConversationId);
    }

    void wideLayoutPublishesTheTitleInsteadOfTheHeader()
    {
        auto page = fixture_->open({ .conversationId = kDemoConversationId });
        QSignalSpy record(page.get(), &ConversationDetailPage::recordLoaded);
        QVERIFY(testing_kit::showAt(page.get(), QSize(1100, 700)));
        QVERIFY(record.count() > 0 || record.wait(5000));
        QVERIFY(!page->isNarrow());
        QVERIFY(!page->header()->isVisible());
        QCOMPARE(page->publishedChrome().title, QStringLiteral("Spring plan"));

        page->resize(700, 700);
        testing_kit::drainEvents();
        QVERIFY(page->header()->isVisible());
        QVERIFY(!page->publishedChrome().title);
    }

    void conversationRowTakesItsSourcesIcon_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("icon");
        QTest::newRow("news") << "NEW_NEWS" << providerIconAsset(QStringLiteral("news")).value_or(ConversationCard::kDefaultIcon);
        QTest::newRow("reddit") << "NEW_REDDIT_POST" << providerIconAsset(QStringLiteral("reddit")).value_or(ConversationCard::kDefaultIcon);
        QTest::newRow("user") << "USER_INITIATED" << "assets/icons/conversation.svg";
        QTest::newRow("event") << "NEW_EVENT" << "assets/icons/calendar.svg";
        QTest::newRow("others: the conversation icon") << "OTHERS" << "assets/icons/conversation.svg";
        QTest::newRow("setup session") << "SETUP_SESSION" << "assets/icons/conversation.svg";
    }
    void conversationRowTakesItsSourcesIcon()
    {
        QFETCH(QString, source);
        QFETCH(QString, icon);
        Conversation conversation;
        conversation.title = QStringLiteral("Weekly sales");
        conversation.source = *fromWire<ConversationSource>(source);
        conversation.messages = QList<Message> {};
        int taps = 0;
        ConversationCard row(conversation, [&taps] { ++taps; });
        QCOMPARE(row.params().iconAsset, icon);
        QVERIFY(row.params().preview.isEmpty());
        row.activate();
        QCOMPARE(taps, 1);
    }

private:
    std::unique_ptr<ConversationPageFixture> fixture_;
};

QUENBY_TEST(ConversationPageTest)

#include "conversation_page_test.moc"
