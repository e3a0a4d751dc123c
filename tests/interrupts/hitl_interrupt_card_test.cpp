// The interrupt card host against the stand-in assistant: the answer it posts (golden bytes), the note and
// edits kept across a restart for a day, what each situation shows, the waiting state while another turn
// streams, where the connect actions go, refinement, and the reasons under the body.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "seed_chat_answers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "services/secure_storage.h"
#include "state/app_lifecycle.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/fake_clock.h"
#include "toolkit/completer.h"
#include "toolkit/preferences.h"
#include "widgets/chat/chat_row_hooks.h"
#include "widgets/interrupts/hitl_interrupt_card.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

const QDateTime kHitlCardStart = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

QJsonValue hitlCardJson(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The test kinds' body: a line for the goal's title (the item's `blueprint.title` when a restored draft put one
// there, else its `title`); the controller keeps the line so that the confirm composer reads the edit.
QWidget* hitlCardTestBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    const QJsonObject item = payload.isArray() ? payload.toArray().first().toObject() : payload.toObject();
    const QString title = item.value(QStringLiteral("spec")).toObject().value(QStringLiteral("title")).toString(item.value(QStringLiteral("title")).toString());
    auto* line = new QLineEdit(title);
    line->setObjectName(QStringLiteral("testGoalTitle"));
    controller.state = std::make_pair(QPointer<QLineEdit>(line), title);
    return line;
}

ChatResumeEventPtr hitlCardTestConfirm(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const QString id = message.interruptId.value_or(message.id);
    const auto* state = std::any_cast<std::pair<QPointer<QLineEdit>, QString>>(&controller.state);
    if (!state || !state->first || state->first->text() == state->second)
        return std::make_shared<ConfirmProposalEventV1>(id);
    return std::make_shared<ConfirmProposalEventV1>(id, QJsonArray { QJsonObject { { "title", state->first->text() } } });
}

Message hitlCardMessage(const QString& kind, const QJsonValue& payload, QJsonObject extra = {})
{
    QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", "i1" }, { "payloadKind", kind },
                           { "payload", payload } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        metadata.insert(it.key(), it.value());
    const QJsonObject json { { "id", "m-i1" }, { "conversationId", "c1" }, { "content", "Shall I set this goal?" }, { "type", "interrupt" },
                             { "direction", "INBOUND" }, { "metadata", metadata },
                             { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs) } };
    return *Message::fromJson(json);
}

Message hitlCardGoal(QJsonObject extra = {})
{
    return hitlCardMessage(QStringLiteral("goal-proposal-v1"),
                           hitlCardJson(R"([{"title":"Grow repeat orders","why":{"title":"Repeat buyers bring most of your sales"}}])"),
                           std::move(extra));
}

QStringList hitlCardShownAnswers(const HITLInterruptCard& card)
{
    QStringList shown;
    const QWidget* answers = card.findChild<QWidget*>(QStringLiteral("hitlAnswers"));
    if (!answers || !answers->isVisibleTo(&card))
        return shown;
    for (auto* pill : answers->findChildren<HitlPillButton*>())
        if (pill->isVisibleTo(&card))
            shown << pill->label();
    for (auto* action : answers->findChildren<TextActionButton*>())
        if (action->isVisibleTo(&card))
            shown << action->accessibleName();
    return shown;
}

HitlPillButton* hitlCardPill(const HITLInterruptCard& card, const QString& label)
{
    for (auto* pill : card.findChildren<HitlPillButton*>())
        if (pill->label() == label)
            return pill;
    return nullptr;
}

} // namespace

class HitlInterruptCardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDefaultPayloadKinds();
        auto& registry = PayloadKindRegistry::instance();
        registry.registerKind(ChatPayloadKind::goalProposalV1, hitlCardTestBody, hitlCardTestConfirm,
                              { .refineEvent = [](QWidget*, const Message& message, HitlPayloadController&, const QString& instructions) {
                                    return ChatResumeEventPtr(std::make_shared<RefineProposalEventV1>(message.interruptId.value_or(message.id), instructions));
                                } });
        for (const ChatPayloadKind kind : { ChatPayloadKind::connectionPrerequisiteV1, ChatPayloadKind::sourceAdapterPrerequisiteV1 })
            registry.registerKind(kind, hitlCardTestBody, [](QWidget*, const Message& message, HitlPayloadController&) {
                return ChatResumeEventPtr(std::make_shared<ConfirmPrerequisiteEventV1>(message.interruptId.value_or(message.id)));
            });
    }

    void init()
    {
        fixture_ = std::make_unique<ApiSessionFixture>(false);
        const qint64 expires = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        fixture_->writeSecure(QStringLiteral("access_token"), QStringLiteral("access-1"));
        fixture_->writeSecure(QStringLiteral("refresh_token"), QStringLiteral("refresh-1"));
        fixture_->writeSecure(QStringLiteral("token_expires_at"), QString::number(expires));
        clock_ = std::make_unique<FakeClock>(kHitlCardStart);
        lifecycle_ = std::make_unique<AppLifecycle>();
        fixture_->service.route("GET", "/conversations/:id", [this](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Goals" }, { "messages", messages_ },
                                         { "totalMessages", messages_.size() } });
        });
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest& request, StandInReply& reply) {
            writeInterruptAnswerFollowUp(reply, request.json().toObject());
        });
        folder_ = std::make_unique<QTemporaryDir>();
        Preferences::instance().useFile(preferencesPath());
        chat_ = std::make_unique<ChatService>();
    }

    void cleanup()
    {
        HitlCardHooks::instance() = HitlCardHooks {};
        chat_.reset();
        lifecycle_.reset();
        fixture_.reset();
        folder_.reset();
        messages_ = {};
    }

    void approvePostsTheAnswer_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("closedLine");
        QTest::addColumn<QByteArray>("resumeEvent");
        QTest::newRow("note trimmed, edits sent")
            << "  Keep the tone warm \n" << "Note added — tap to edit"
            << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1","editedPayload":[{"title":"Grow repeat orders by 10%"}],)"
                          R"("resumeAddress":"run-7/step-2","operatorNote":"Keep the tone warm"})");
        QTest::newRow("blank note left out")
            << "   " << "Add a note"
            << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1","editedPayload":[{"title":"Grow repeat orders by 10%"}],)"
                          R"("resumeAddress":"run-7/step-2"})");
    }
    void approvePostsTheAnswer()
    {
        QFETCH(QString, note);
        QFETCH(QString, closedLine);
        QFETCH(QByteArray, resumeEvent);
        const Message message = hitlCardGoal({ { "resumeAddress", "run-7/step-2" } });
        QVERIFY(loadConversation(message));
        auto card = makeCard(message);
        card->findChild<QLineEdit*>(QStringLiteral("testGoalTitle"))->setText(QStringLiteral("Grow repeat orders by 10%"));
        card->setNoteOpen(true);
        card->noteController()->setText(note);
        card->setNoteOpen(false);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("hitlNoteLine"))->text(), closedLine);

        auto* approve = hitlCardPill(*card, QStringLiteral("Approve"));
        QVERIFY(approve && approve->canPress());
        testing_kit::click(approve);
        QVERIFY(card->isSubmitting());
        QVERIFY(!approve->canPress() && approve->isLoading());
        QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/respond"));
        QTRY_VERIFY(!card->isSubmitting());
        const auto request = fixture_->service.lastRequest("POST", "/conversation/respond");
        QCOMPARE(request->body, QByteArray(R"({"history":[],"command":"HITL_ACTION::APPROVE","conversationId":"c1","isInterruptResponse":true,)"
                                           R"("interruptId":"i1","resumeEvent":)") + resumeEvent + "}");
        // The answer ends the draft; the card going away later stores nothing again.
        card->saveDraft(true);
        card.reset();
        QVERIFY(!Preferences::instance().contains(HitlDraftCache::key(QStringLiteral("i1"))));
    }

    void sendReleasesTheRestOfASinglePostBatch()
    {
        const Message message = hitlCardMessage(QStringLiteral("broadcast-batch-approval-v1"), hitlCardJson(R"({"sagaId":"saga-9","title":"Spring sale",
            "totalPosts":1,"reviewState":"AWAITING_REVIEW","singleItemPreview":{"platform":"x","text":"Spring sale starts Monday"}})"));
        QVERIFY(loadConversation(message));
        auto card = makeCard(message);
        QCOMPARE(card->situation(), HITLInterruptCard::Situation::singlePostBroadcast);
        QCOMPARE(hitlCardShownAnswers(*card), (QStringList { "Send", "Hold" }));
        testing_kit::click(hitlCardPill(*card, QStringLiteral("Send")));
        QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/respond"));
        const QJsonObject body = QJsonDocument::fromJson(fixture_->service.lastRequest("POST", "/conversation/respond")->body).object();
        QCOMPARE(body.value("command").toString(), QStringLiteral("HITL_ACTION::APPROVE"));
        QVERIFY(fixture_->service.lastRequest("POST", "/conversation/respond")->body.endsWith(
            R"("resumeEvent":{"kind":"release-broadcast-v1","proposalId":"i1","sagaId":"saga-9","scope":"remainder"}})"));
    }

    void draftSurvivesARestartForADay()
    {
        const QString preferences = preferencesPath();
        const Message message = hitlCardGoal();
        {
            auto card = makeCard(message);
            card->findChild<QLineEdit*>(QStringLiteral("testGoalTitle"))->setText(QStringLiteral("Win back lapsed buyers"));
            card->setNoteOpen(true);
            card->noteController()->setText(QStringLiteral("Call after 5"));
            lifecycle_->report(AppLifecycleState::paused); // the note and the edits
        } // going away keeps the stored edits beside the note
        Preferences::instance().useFile(preferences); // read back from the file, as a new start would

        auto restored = makeCard(message);
        QCOMPARE(restored->noteController()->text(), QStringLiteral("Call after 5"));
        QVERIFY(restored->isNoteOpen());
        QCOMPARE(restored->restoredEdits(), std::optional(QJsonArray { QJsonObject { { "title", "Win back lapsed buyers" } } }));
        QCOMPARE(restored->findChild<QLineEdit*>(QStringLiteral("testGoalTitle"))->text(), QStringLiteral("Win back lapsed buyers"));
        // The reason explained the proposed title; the restored edit changed it.
        QVERIFY(restored->reasons().isEmpty());
        restored.reset();

        clock_->advance(HitlDraftCache::kLifetimeMs + 1);
        auto expired = makeCard(message);
        QCOMPARE(expired->noteController()->text(), QString());
        QVERIFY(!expired->isNoteOpen());
        QVERIFY(!expired->restoredEdits());
        QCOMPARE(expired->reasons(), QStringList { "Repeat buyers bring most of your sales" });
    }

    void failedAnswersAndTheDraft_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("draftKept");
        QTest::newRow("a failed approval keeps the draft") << "Approve" << true;
        QTest::newRow("a failed decline still clears it") << "Decline" << false;
    }
    void failedAnswersAndTheDraft()
    {
        QFETCH(QString, button);
        QFETCH(bool, draftKept);
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("The run is gone"));
        });
        const Message message = hitlCardGoal();
        QVERIFY(loadConversation(message));
        auto card = makeCard(message);
        card->setNoteOpen(true);
        card->noteController()->setText(QStringLiteral("Not on Sundays"));
        card->saveDraft(true);
        testing_kit::click(hitlCardPill(*card, button));
        QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/respond"));
        QTRY_VERIFY(!card->isSubmitting());
        QVERIFY(hitlCardPill(*card, button)->canPress());
        QCOMPARE(Preferences::instance().contains(HitlDraftCache::key(QStringLiteral("i1"))), draftKept);
    }

    void waitsWhileAnotherTurnStreams()
    {
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        auto card = makeCard(hitlCardGoal());
        QCOMPARE(card->headerText(), QStringLiteral("APPROVAL NEEDED"));
        QVERIFY(QCoro::waitFor(chat_->sendMessageStreamed(QStringLiteral("And the budget?"))));
        QCOMPARE(card->situation(), HITLInterruptCard::Situation::waiting);
        QCOMPARE(card->headerText(), QStringLiteral("NEXT UP"));
        auto* dimming = qobject_cast<QGraphicsOpacityEffect*>(card->findChild<QWidget*>(QStringLiteral("hitlFrame"))->graphicsEffect());
        QVERIFY(dimming && dimming->isEnabled());
        QCOMPARE(dimming->opacity(), HITLInterruptCard::kWaitingOpacity);
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("hitlWaitingLine"))->isVisibleTo(card.get()));
        QVERIFY(hitlCardShownAnswers(*card).isEmpty());
        QVERIFY(!card->findChild<QWidget*>(QStringLiteral("hitlNoteToggle"))->isVisibleTo(card.get()));

        QVERIFY(stream);
        stream->write("data: [DONE]\n\n");
        stream->finish();
        QTRY_COMPARE(card->headerText(), QStringLiteral("APPROVAL NEEDED"));
        QVERIFY(!dimming->isEnabled());
        QCOMPARE(hitlCardShownAnswers(*card), (QStringList { "Approve", "Decline", "Ask for something different" }));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("hitlNoteToggle"))->isVisibleTo(card.get()));
    }

    void situations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("situation");
        QTest::addColumn<QStringList>("answers");
        using S = HITLInterruptCard::Situation;
        QTest::newRow("kind without an entry") << "magazine-issue-proposal-v1" << "{}" << int(S::unhandled) << QStringList();
        QTest::newRow("batch of three posts") << "broadcast-batch-approval-v1"
                                              << R"({"sagaId":"s","title":"Launch","totalPosts":3,"reviewState":"AWAITING_REVIEW"})"
                                              << int(S::reviewInGrid) << QStringList();
        QTest::newRow("unreadable batch") << "broadcast-batch-approval-v1" << R"({"title":"Launch"})" << int(S::reviewInGrid) << QStringList();
        QTest::newRow("one post flagged") << "broadcast-batch-approval-v1"
                                          << R"({"sagaId":"s","title":"Launch","totalPosts":1,"flaggedCount":1,"reviewState":"AWAITING_REVIEW",
                                                "singleItemPreview":{"platform":"x","text":"Hi"}})"
                                          << int(S::reviewInGrid) << QStringList();
        QTest::newRow("choose a default") << "connection-prerequisite-v1" << R"({"provider":"google","action":"choose_default"})"
                                          << int(S::chooseDefault) << QStringList { "Open Defaults", "Done" };
        QTest::newRow("connect an account") << "connection-prerequisite-v1" << R"({"provider":"x"})" << int(S::connect)
                                            << QStringList { "Connect now", "Save for later", "Skip this" };
        QTest::newRow("source adapter over a connection") << "source-adapter-prerequisite-v1" << R"({"adapterKind":"Connection"})"
                                                          << int(S::connect) << QStringList { "Connect now", "Save for later", "Skip this" };
        QTest::newRow("source adapter of another kind") << "source-adapter-prerequisite-v1" << R"({"adapterKind":"feed"})"
                                                        << int(S::regular) << QStringList { "Approve", "Decline" };
    }
    void situations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, payload);
        QFETCH(int, situation);
        QFETCH(QStringList, answers);
        auto card = makeCard(hitlCardMessage(kind, hitlCardJson(payload.toUtf8().constData())));
        QCOMPARE(int(card->situation()), situation);
        QCOMPARE(hitlCardShownAnswers(*card), answers);
        if (situation == int(HITLInterruptCard::Situation::unhandled)) {
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("hitlUnhandled"))->text(),
                     QStringLiteral("(unhandled payload kind: magazine-issue-proposal-v1)"));
            QVERIFY(!card->findChild<QWidget*>(QStringLiteral("hitlFrame")));
            QVERIFY(!QCoro::waitFor(card->approve()));
        } else if (situation == int(HITLInterruptCard::Situation::reviewInGrid)) {
            QCOMPARE(card->headerText(), QStringLiteral("APPROVAL NEEDED"));
            QVERIFY(!card->findChild<QWidget*>(QStringLiteral("hitlNoteToggle"))->isVisibleTo(card.get()));
        }
    }

    void connectActionsOpenPages_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("followUp");
        const QString pick = QStringLiteral("Once you've picked one, ask me to send it again.");
        QTest::newRow("defaults page named by the payload")
            << R"({"provider":"google","action":"choose_default","oauthInitiateUrl":" /settings/defaults/email "})" << "/settings/defaults/email" << pick;
        QTest::newRow("an outside address is not pushed")
            << R"({"provider":"google","action":"choose_default","oauthInitiateUrl":"https://example.com/oauth"})" << "/settings/defaults" << pick;
        QTest::newRow("another page of the app is not pushed")
            << R"({"provider":"google","action":"choose_default","oauthInitiateUrl":"/conversation/new"})" << "/settings/defaults" << pick;
        QTest::newRow("no address") << R"({"provider":"google","action":"choose_default"})" << "/settings/defaults" << pick;
        QTest::newRow("connect without in-place connection") << R"({"provider":"x"})" << "/settings/accounts"
                                                             << "I'll save this plan once you're back.";
    }
    void connectActionsOpenPages()
    {
        QFETCH(QString, payload);
        QFETCH(QString, route);
        QFETCH(QString, followUp);
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/chat");
        config.routes = locationPages({ "/chat", "/settings/defaults", "/settings/defaults/email", "/settings/accounts", "/conversation/new" });
        Router* router = showRoutes(window, std::move(config), QSize(900, 700));
        auto* card = new HITLInterruptCard(hitlCardMessage(QStringLiteral("connection-prerequisite-v1"), hitlCardJson(payload.toUtf8().constData())),
                                           ChatPayloadKind::connectionPrerequisiteV1, chat_.get(), environment(), &window);
        card->setGeometry(0, 0, 600, 400);
        card->show();
        QCOMPARE(card->followUpText(), QString());
        testing_kit::click(card->findChild<HitlPillButton*>(QStringLiteral("hitlConnect")));
        QTRY_COMPARE(router->location().value(), route);
        QVERIFY(card->hasLeftForSetUp());
        QCOMPARE(card->followUpText(), followUp);
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/respond").isEmpty());
    }

    void inPlaceConnection_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("toast");
        QTest::newRow("connected: the plan is saved") << int(InPlaceConnectResult::success) << true << "";
        QTest::newRow("cancelled: nothing happens") << int(InPlaceConnectResult::cancelled) << false << "";
        QTest::newRow("failed: the user is told") << int(InPlaceConnectResult::failed) << false << "Couldn't connect";
    }
    void inPlaceConnection()
    {
        QFETCH(int, result);
        QFETCH(bool, saved);
        QFETCH(QString, toast);
        ToastQueue::instance().reset();
        const Message message = hitlCardMessage(QStringLiteral("connection-prerequisite-v1"), hitlCardJson(R"({"provider":"LinkedIn"})"));
        QVERIFY(loadConversation(message));
        auto finished = std::make_shared<Completer<InPlaceConnectResult>>();
        QStringList asked;
        HitlCardHooks::instance().resolveConnectTarget = [&asked](const QString& identifier) -> std::optional<HitlConnectTarget> {
            asked << identifier;
            return HitlConnectTarget { QStringLiteral("linkedin"), std::nullopt };
        };
        HitlCardHooks::instance().runInPlaceConnect = [finished](QWidget*, HitlConnectTarget) -> QCoro::Task<InPlaceConnectResult> {
            const InPlaceConnectResult outcome = co_await finished->wait();
            co_return outcome;
        };
        auto card = makeCard(message);
        testing_kit::click(hitlCardPill(*card, QStringLiteral("Connect now")));
        QVERIFY(card->isConnecting());
        QCOMPARE(card->followUpText(), QStringLiteral("Finishing the connection in your browser. Come back when done."));
        QVERIFY(!hitlCardPill(*card, QStringLiteral("Save for later"))->canPress());
        QCOMPARE(asked, QStringList { "LinkedIn" });
        finished->complete(InPlaceConnectResult(result));
        QTRY_VERIFY(!card->isConnecting());
        if (saved) {
            QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/respond"));
            const QJsonObject body = QJsonDocument::fromJson(fixture_->service.lastRequest("POST", "/conversation/respond")->body).object();
            QCOMPARE(body.value("resumeEvent").toObject().value("kind").toString(), QStringLiteral("confirm-prerequisite-v1"));
            QTRY_VERIFY(!card->isSubmitting());
        }
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fixture_->service.requestsTo("POST", "/conversation/respond").size(), saved ? 1 : 0);
        QStringList titles;
        for (const auto& item : ToastQueue::instance().items())
            titles << item->title;
        QCOMPARE(titles, toast.isEmpty() ? QStringList() : QStringList { toast });
        QVERIFY(hitlCardPill(*card, QStringLiteral("Connect now"))->canPress());
        ToastQueue::instance().reset();
    }

    void refineAsksFirst()
    {
        const Message message = hitlCardGoal();
        QVERIFY(loadConversation(message));
        std::optional<QString> answer;
        HitlCardHooks::instance().promptForRefinement = [&answer](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return answer; };
        auto card = makeCard(message);
        QVERIFY(testing_kit::clickChild(card.get(), QStringLiteral("hitlRefine")));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/respond").isEmpty()); // backed out

        answer = QStringLiteral("Aim at new customers");
        testing_kit::clickChild(card.get(), QStringLiteral("hitlRefine"));
        QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/respond"));
        const QJsonObject body = QJsonDocument::fromJson(fixture_->service.lastRequest("POST", "/conversation/respond")->body).object();
        QCOMPARE(body.value("command").toString(), QStringLiteral("HITL_ACTION::REJECT"));
        QVERIFY2(fixture_->service.lastRequest("POST", "/conversation/respond")->body.endsWith(
                     R"("resumeEvent":{"kind":"refine-proposal-v1","proposalId":"i1","instructions":"Aim at new customers"}})"),
                 fixture_->service.lastRequest("POST", "/conversation/respond")->body.constData());
    }

    void transcriptRowBuildsTheHost()
    {
        const ChatRowHooks& rows = ChatRowHooks::defaults();
        QVERIFY(rows.knownPayloadKind(QStringLiteral("magazine-issue-proposal-v1")));
        QVERIFY(!rows.knownPayloadKind(QStringLiteral("Goal-Proposal-v1")));
        const Message message = hitlCardMessage(QStringLiteral("magazine-issue-proposal-v1"), QJsonObject());
        const ChatBubbleHostConfig host;
        const ChatRowContext row { message, chat_.get(), host, 0, 1, std::nullopt, QStringLiteral("i1"), QStringLiteral("magazine-issue-proposal-v1") };
        std::unique_ptr<QWidget> built(rows.hitlCard(row));
        auto* card = qobject_cast<HITLInterruptCard*>(built.get());
        QVERIFY2(card, qPrintable(built->objectName()));
        QCOMPARE(card->situation(), HITLInterruptCard::Situation::unhandled);
    }

    void demoChatStreamsBroadcastBatches_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("situation");
        QTest::newRow("a post to send") << "Post the opening-day reminder" << int(HITLInterruptCard::Situation::singlePostBroadcast);
        QTest::newRow("a campaign to review") << "Plan the spring campaign" << int(HITLInterruptCard::Situation::reviewInGrid);
    }
    void demoChatStreamsBroadcastBatches()
    {
        QFETCH(QString, command);
        QFETCH(int, situation);
        seedChatDemo(fixture_->service, LocalHost::Assistant);
        QVERIFY(QCoro::waitFor(chat_->sendMessageStreamed(command)));
        QTRY_VERIFY(!chat_->isStreaming());
        const Message last = chat_->messages().last();
        QVERIFY(last.isPendingInterrupt());
        QCOMPARE(last.meta(QStringLiteral("payloadKind")).toString(), QStringLiteral("broadcast-batch-approval-v1"));
        auto card = makeCard(last);
        QCOMPARE(int(card->situation()), situation);
    }

    void reasonsExplainWhatIsShown_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one item, trimmed") << R"({"title":"A","why":{"title":"  Short and clear "}})" << "null" << QStringList { "Short and clear" };
        QTest::newRow("value read from blueprint, unchanged edit kept")
            << R"([{"spec":{"tone":"warm"},"why":{"tone":"Your brand is friendly"}}])" << R"([{"spec":{"tone":"warm"}}])"
            << QStringList { "Your brand is friendly" };
        QTest::newRow("changed by the user") << R"([{"spec":{"tone":"warm"},"why":{"tone":"Friendly"}}])" << R"([{"spec":{"tone":"cool"}}])"
                                             << QStringList();
        QTest::newRow("repeats and blanks dropped")
            << R"([{"why":{"a":"Same","b":" "}},{"why":{"c":"Same","d":7,"e":"Other"}}])" << "null" << QStringList { "Same", "Other" };
        QTest::newRow("chosen picture hides the photo reason")
            << R"({"poster":{"pictureChoice":"p1"},"why":{"photoOverrideArtifactId":"Best photo","headline":"Bold"}})" << "null"
            << QStringList { "Bold" };
    }
    void reasonsExplainWhatIsShown()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, edited);
        QFETCH(QStringList, lines);
        const auto value = [](const QString& text) {
            return text == QLatin1String("null") ? QJsonValue() : hitlCardJson(text.toUtf8().constData());
        };
        QCOMPARE(HITLInterruptCard::reasonLines(value(proposed), value(edited)), lines);
    }

    void restoredEditsGoIntoTheSpec()
    {
        const Message message = hitlCardMessage(QStringLiteral("goal-proposal-v1"),
                                                hitlCardJson(R"([{"title":"A","spec":{"tone":"warm","size":2}},"raw",{"title":"C"}])"));
        const Message merged = HITLInterruptCard::messageWithRestoredEdits(
            message, QJsonArray { QJsonObject { { "tone", "cool" }, { "effort", "high" } }, QJsonObject { { "x", 1 } } });
        QCOMPARE(QJsonDocument(merged.meta(QStringLiteral("payload")).toArray()).toJson(QJsonDocument::Compact),
                 QByteArray(R"([{"effort":"high","spec":{"size":2,"tone":"cool"},"title":"A"},"raw",{"title":"C"}])"));
        QCOMPARE(HITLInterruptCard::messageWithRestoredEdits(message, QJsonArray()).metadata, message.metadata);
    }

private:
    QString preferencesPath() const { return folder_->filePath(QStringLiteral("preferences.ini")); }
    HitlCardEnvironment environment() { return { clock_.get(), &Preferences::instance(), lifecycle_.get() }; }

    std::unique_ptr<HITLInterruptCard> makeCard(const Message& message)
    {
        auto card = std::make_unique<HITLInterruptCard>(message, *fromWire<ChatPayloadKind>(message.meta(QStringLiteral("payloadKind")).toString()),
                                                        chat_.get(), environment());
        testing_kit::showAt(card.get(), QSize(560, 520));
        return card;
    }

    bool loadConversation(const Message& message)
    {
        messages_ = QJsonArray { QJsonDocument::fromJson(message.toJson().toJson()).object() };
        QCoro::waitFor(chat_->initializeConversation(QStringLiteral("c1")));
        return chat_->conversationId() == QStringLiteral("c1") && !chat_->messages().isEmpty();
    }

    std::unique_ptr<ApiSessionFixture> fixture_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<ChatService> chat_;
    QJsonArray messages_;
};

QUENBY_TEST(HitlInterruptCardTest)
#include "hitl_interrupt_card_test.moc"
