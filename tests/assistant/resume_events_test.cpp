// Resume events as the server reads them (exact bytes), the payload and resolution kinds by wire name,
// the resolution an answer shows at once, and the outcome of an interrupt that is over.
#include "test_registry.h"

#include "models/chat/chat_payload_kind.h"
#include "models/chat/chat_resume_event.h"
#include "models/chat/interrupt_outcome.h"
#include "services/chat/chat_service.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(ChatResumeEventPtr)

namespace {

QByteArray resumeEventsCompact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject resumeEventsJson(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

MultiItemDecisionsEventV1::Decisions resumeEventsDecisions(std::initializer_list<const char*> decisions)
{
    MultiItemDecisionsEventV1::Decisions list;
    int item = 0;
    for (const char* decision : decisions)
        list.append({ QStringLiteral("item-%1").arg(++item), MultiItemDecisionEntry { QString::fromLatin1(decision) } });
    return list;
}

} // namespace

class ResumeEventsTest : public QObject {
    Q_OBJECT
private slots:
    void wireNames_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<bool>("payloadKnown");
        QTest::addColumn<bool>("resolutionKnown");
        QTest::newRow("payload kind") << "goal-proposal-v1" << true << false;
        QTest::newRow("payload kind in capitals") << "GOAL-PROPOSAL-V1" << false << false;
        QTest::newRow("the last payload kind") << "form-proposal-v1" << true << false;
        QTest::newRow("resolution kind") << "approved" << false << true;
        QTest::newRow("resolution kind in capitals") << "APPROVED" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void wireNames()
    {
        QFETCH(QString, wire);
        QFETCH(bool, payloadKnown);
        QFETCH(bool, resolutionKnown);
        QCOMPARE(fromWire<ChatPayloadKind>(wire).has_value(), payloadKnown);
        QCOMPARE(fromWire<ChatInterruptResolutionKind>(wire).has_value(), resolutionKnown);
        QVERIFY(!chatPayloadKindOf(QJsonValue()).has_value());
    }

    void everyPayloadKindReadsBackByItsWireName()
    {
        const QList<ChatPayloadKind> kinds = allChatPayloadKinds();
        QCOMPARE(kinds.size(), 26);
        QSet<QString> names;
        for (const ChatPayloadKind kind : kinds) {
            QCOMPARE(fromWire<ChatPayloadKind>(toWire(kind)), kind);
            names.insert(toWire(kind));
        }
        QCOMPARE(names.size(), 26);
        QCOMPARE(fromWire<ChatPayloadKind>(QStringLiteral("goal-proposal-v1")), ChatPayloadKind::goalProposalV1);
        QCOMPARE(toWire(ChatPayloadKind::magazineIssueProposalV1), QStringLiteral("magazine-issue-proposal-v1"));
    }

    void eventJson_data()
    {
        QTest::addColumn<ChatResumeEventPtr>("event");
        QTest::addColumn<QByteArray>("json");
        const QString id = QStringLiteral("i1");
        QTest::newRow("confirm without edit state")
            << ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(id)) << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1"})");
        QTest::newRow("confirm with an empty edited list")
            << ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(id, QJsonArray()))
            << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1","editedPayload":[]})");
        QTest::newRow("confirm with edits and dropped rows")
            << ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(id, QJsonArray { QJsonObject { { "title", "Q3" } } }, QList<int> { 0, 2 }))
            << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1","editedPayload":[{"title":"Q3"}],"droppedIndices":[0,2]})");
        QTest::newRow("cancel proposal") << ChatResumeEventPtr(std::make_shared<CancelProposalEventV1>(id))
                                         << QByteArray(R"({"kind":"cancel-proposal-v1","proposalId":"i1"})");
        QTest::newRow("refine") << ChatResumeEventPtr(std::make_shared<RefineProposalEventV1>(id, QStringLiteral("Make it shorter")))
                                << QByteArray(R"({"kind":"refine-proposal-v1","proposalId":"i1","instructions":"Make it shorter"})");
        QTest::newRow("confirm prerequisite with choices")
            << ChatResumeEventPtr(std::make_shared<ConfirmPrerequisiteEventV1>(id, QJsonObject { { "provider", "mail" } }))
            << QByteArray(R"({"kind":"confirm-prerequisite-v1","proposalId":"i1","editedPayload":{"provider":"mail"}})");
        QTest::newRow("cancel prerequisite") << ChatResumeEventPtr(std::make_shared<CancelPrerequisiteEventV1>(id))
                                             << QByteArray(R"({"kind":"cancel-prerequisite-v1","proposalId":"i1"})");
        QTest::newRow("question answered with nothing set")
            << ChatResumeEventPtr(std::make_shared<AnswerQuestionEventV1>(id, QuestionCardAnswer {}))
            << QByteArray(R"({"kind":"answer-question-v1","proposalId":"i1","response":{}})");
        QTest::newRow("question answered in full, keys in their order")
            << ChatResumeEventPtr(std::make_shared<AnswerQuestionEventV1>(
                   id, QuestionCardAnswer { { "b", "a" }, QStringLiteral("soon"), false, QStringLiteral("2026-03-05T15:07") }))
            << QByteArray(R"({"kind":"answer-question-v1","proposalId":"i1","response":{"selectedValues":["b","a"],"freeText":"soon","confirmed":false,"dateTime":"2026-03-05T15:07"}})");
        QTest::newRow("ask answers")
            << ChatResumeEventPtr(std::make_shared<AnswerAskEventV2>(id, QJsonObject { { "s1", QJsonObject { { "value", "yes" } } } }))
            << QByteArray(R"({"kind":"answer-ask-v2","proposalId":"i1","response":{"answers":{"s1":{"value":"yes"}}}})");
        QTest::newRow("release without a saga id")
            << ChatResumeEventPtr(std::make_shared<ReleaseBroadcastEventV1>(id, QString()))
            << QByteArray(R"({"kind":"release-broadcast-v1","proposalId":"i1","sagaId":"","scope":"remainder"})");
        QTest::newRow("cancel broadcast") << ChatResumeEventPtr(std::make_shared<CancelBroadcastEventV1>(id, QStringLiteral("s9")))
                                          << QByteArray(R"({"kind":"cancel-broadcast-v1","proposalId":"i1","sagaId":"s9"})");
        QTest::newRow("multi-item decisions keep their order and drop edits of non-approvals")
            << ChatResumeEventPtr(std::make_shared<MultiItemDecisionsEventV1>(
                   id, MultiItemDecisionsEventV1::Decisions {
                           { "z", MultiItemDecisionEntry { "approve", std::nullopt, QJsonObject { { "text", "Hi" } } } },
                           { "a", MultiItemDecisionEntry { "reject", std::nullopt, QJsonObject { { "text", "ignored" } } } },
                           { "m", MultiItemDecisionEntry { "rework", QStringLiteral("warmer"), {} } },
                           { "k", MultiItemDecisionEntry { "rework" } } }))
            << QByteArray(R"({"kind":"multi-item-decisions-v1","proposalId":"i1","decisions":{"z":{"decision":"approve","edits":{"text":"Hi"}},)"
                          R"("a":{"decision":"reject"},"m":{"decision":"rework","feedback":"warmer"},"k":{"decision":"rework"}}})");
        QTest::newRow("recompose") << ChatResumeEventPtr(std::make_shared<RecomposeProposalEventV1>(id, RecomposeEditsV1 { { { "title", "Spring" } } }))
                                   << QByteArray(R"({"kind":"recompose-proposal-v1","proposalId":"i1","edits":{"copy":{"title":"Spring"}}})");
        QTest::newRow("approve with edits, in the order edited")
            << ChatResumeEventPtr(std::make_shared<ApproveWithEditsEventV1>(id, QList<std::pair<QString, QString>> { { "when", "9:00" }, { "__choice", "o2" } }))
            << QByteArray(R"({"kind":"approve-with-edits-v1","proposalId":"i1","edits":{"when":"9:00","__choice":"o2"}})");
    }
    void eventJson()
    {
        QFETCH(ChatResumeEventPtr, event);
        QFETCH(QByteArray, json);
        QCOMPARE(event->toJson().toJson(), json);
        QCOMPARE(fromWire<ChatResumeEventKind>(toWire(event->kind())), event->kind());
    }

    void optimisticResolution_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("payloadKind");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<ChatResumeEventPtr>("event");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("resolutionPayload");
        const QString id = QStringLiteral("i1");
        const QString multi = QStringLiteral(R"(  {"type":"multi_item_decisions","decisions":{"a":{"decision":"approve"},"b":{"decision":"reject"}}})");
        QTest::newRow("approve without event") << "APPROVE" << "" << QJsonObject() << ChatResumeEventPtr() << "approved" << QByteArray();
        QTest::newRow("reject without event") << "REJECT" << "" << QJsonObject() << ChatResumeEventPtr() << "declined" << QByteArray();
        QTest::newRow("mixed multi-item text") << multi << "" << QJsonObject() << ChatResumeEventPtr() << "" << QByteArray();
        QTest::newRow("all-reject multi-item text")
            << QStringLiteral(R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"reject"}}})") << "" << QJsonObject()
            << ChatResumeEventPtr() << "declined" << QByteArray();
        QTest::newRow("text that is no JSON") << "{not json" << "" << QJsonObject() << ChatResumeEventPtr() << "declined" << QByteArray();
        QTest::newRow("confirm of a strategy draft v2")
            << "APPROVE" << "strategy-draft-v2" << QJsonObject() << ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(id))
            << "finalized" << QByteArray();
        QTest::newRow("confirm of a goal") << "APPROVE" << "goal-proposal-v1" << QJsonObject()
                                           << ChatResumeEventPtr(std::make_shared<ConfirmProposalEventV1>(id)) << "approved" << QByteArray();
        QTest::newRow("the event wins over the action") << "REJECT" << "" << QJsonObject()
                                                        << ChatResumeEventPtr(std::make_shared<ConfirmPrerequisiteEventV1>(id)) << "approved"
                                                        << QByteArray();
        QTest::newRow("cancel of choose_default with blanks")
            << "REJECT" << "connection-prerequisite-v1" << resumeEventsJson(R"({"action":"  choose_default "})")
            << ChatResumeEventPtr(std::make_shared<CancelPrerequisiteEventV1>(id)) << "acknowledged" << QByteArray();
        QTest::newRow("cancel of a connect prerequisite")
            << "REJECT" << "connection-prerequisite-v1" << resumeEventsJson(R"({"action":"connect"})")
            << ChatResumeEventPtr(std::make_shared<CancelPrerequisiteEventV1>(id)) << "declined" << QByteArray();
        QTest::newRow("choose_default of another kind")
            << "REJECT" << "subject-create-prerequisite-v1" << resumeEventsJson(R"({"action":"choose_default"})")
            << ChatResumeEventPtr(std::make_shared<CancelPrerequisiteEventV1>(id)) << "declined" << QByteArray();
        QTest::newRow("refine carries the instructions")
            << "REJECT" << "" << QJsonObject() << ChatResumeEventPtr(std::make_shared<RefineProposalEventV1>(id, QStringLiteral("Less formal")))
            << "refined" << QByteArray(R"({"instructions":"Less formal"})");
        QTest::newRow("question with free text only has no selection")
            << "APPROVE" << "question-card-v1" << QJsonObject()
            << ChatResumeEventPtr(std::make_shared<AnswerQuestionEventV1>(id, QuestionCardAnswer { {}, QStringLiteral("Friday") }))
            << "answered" << QByteArray(R"({"freeText":"Friday"})");
        QTest::newRow("ask answers") << "APPROVE" << "ask-v2" << QJsonObject()
                                     << ChatResumeEventPtr(std::make_shared<AnswerAskEventV2>(id, QJsonObject { { "s1", 1 } })) << "answered"
                                     << QByteArray(R"({"answers":{"s1":1}})");
        QTest::newRow("release of a broadcast") << "APPROVE" << "" << QJsonObject()
                                                << ChatResumeEventPtr(std::make_shared<ReleaseBroadcastEventV1>(id, QStringLiteral("s")))
                                                << "approved" << QByteArray(R"({"scope":"remainder"})");
        QTest::newRow("cancel of a broadcast") << "REJECT" << "" << QJsonObject()
                                               << ChatResumeEventPtr(std::make_shared<CancelBroadcastEventV1>(id, QStringLiteral("s")))
                                               << "declined" << QByteArray();
        QTest::newRow("multi-item event, all approve")
            << "HITL_ACTION::MULTI_ITEM" << "" << QJsonObject()
            << ChatResumeEventPtr(std::make_shared<MultiItemDecisionsEventV1>(id, resumeEventsDecisions({ "approve", "approve" })))
            << "approved" << QByteArray();
        QTest::newRow("multi-item event, mixed")
            << "HITL_ACTION::MULTI_ITEM" << "" << QJsonObject()
            << ChatResumeEventPtr(std::make_shared<MultiItemDecisionsEventV1>(id, resumeEventsDecisions({ "approve", "rework" }))) << ""
            << QByteArray();
        QTest::newRow("multi-item event without decisions")
            << "HITL_ACTION::MULTI_ITEM" << "" << QJsonObject()
            << ChatResumeEventPtr(std::make_shared<MultiItemDecisionsEventV1>(id, MultiItemDecisionsEventV1::Decisions {})) << ""
            << QByteArray();
        QTest::newRow("recompose") << "REJECT" << "image-proposal-v1" << QJsonObject()
                                   << ChatResumeEventPtr(std::make_shared<RecomposeProposalEventV1>(id, RecomposeEditsV1 {})) << "refined"
                                   << QByteArray();
        QTest::newRow("approve with edits") << "APPROVE" << "" << QJsonObject()
                                            << ChatResumeEventPtr(std::make_shared<ApproveWithEditsEventV1>(id, QList<std::pair<QString, QString>> {}))
                                            << "approved" << QByteArray();
    }
    void optimisticResolution()
    {
        QFETCH(QString, action);
        QFETCH(QString, payloadKind);
        QFETCH(QJsonObject, payload);
        QFETCH(ChatResumeEventPtr, event);
        QFETCH(QString, kind);
        QFETCH(QByteArray, resolutionPayload);
        const auto derived = ChatService::deriveOptimisticResolution(
            action, payload.isEmpty() ? std::nullopt : std::optional(payload),
            payloadKind.isEmpty() ? std::nullopt : std::optional(payloadKind), event);
        QCOMPARE(derived.kind ? toWire(*derived.kind) : QString(), kind);
        QCOMPARE(derived.payload ? resumeEventsCompact(*derived.payload) : QByteArray(), resolutionPayload);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("command");
        QTest::newRow("approve") << "APPROVE" << "HITL_ACTION::APPROVE";
        QTest::newRow("reject") << "REJECT" << "HITL_ACTION::REJECT";
        QTest::newRow("retry") << "RETRY" << "HITL_ACTION::RETRY";
        QTest::newRow("multi-item action as it is") << "HITL_ACTION::MULTI_ITEM" << "HITL_ACTION::MULTI_ITEM";
        QTest::newRow("lower case is no approval") << "approve" << "approve";
    }
    void commands()
    {
        QFETCH(QString, action);
        QFETCH(QString, command);
        QCOMPARE(ChatService::commandForAction(action), command);
    }

    void outcomeOfAnEndedInterrupt_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("partlyDone");
        QTest::addColumn<bool>("emphasised");
        QTest::addColumn<bool>("canRetry");
        QTest::addColumn<QStringList>("failureLines");
        QTest::newRow("approved with two failed items is partly done")
            << QByteArray(R"({"interruptId":"i1","interruptStatus":"RESOLVED","resolutionKind":"approved","resolutionPayload":{"failed":[)"
                          R"({"label":" Post to Instagram ","reason":" Token expired "},7,{"label":"","reason":""}]}})")
            << true << true << false << QStringList { "Post to Instagram didn't save: Token expired", "One item didn't save" };
        QTest::newRow("approved without failures")
            << QByteArray(R"({"interruptStatus":"RESOLVED","resolutionKind":"approved","resolutionPayload":{"failed":[]}})") << false << false
            << false << QStringList {};
        QTest::newRow("failed step the server can retry")
            << QByteArray(R"({"interruptId":"i1","interruptStatus":"RESOLVED","resolutionKind":"failed","resolutionPayload":{"canRetry":true}})")
            << false << true << true << QStringList {};
        QTest::newRow("expired failure offers no retry")
            << QByteArray(R"({"interruptId":"i1","interruptStatus":"EXPIRED","resolutionKind":"failed","resolutionPayload":{"canRetry":true}})")
            << false << true << false << QStringList {};
        QTest::newRow("a payload that is no map")
            << QByteArray(R"({"interruptStatus":"RESOLVED","resolutionKind":"approved","resolutionPayload":[{"label":"x"}]})") << false << false
            << false << QStringList {};
        QTest::newRow("unknown outcome") << QByteArray(R"({"interruptStatus":"RESOLVED","resolutionKind":"Approved"})") << false << false
                                         << false << QStringList {};
    }
    void outcomeOfAnEndedInterrupt()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(bool, partlyDone);
        QFETCH(bool, emphasised);
        QFETCH(bool, canRetry);
        QFETCH(QStringList, failureLines);
        Message message;
        message.metadata = QJsonDocument::fromJson(metadata).object();
        const InterruptOutcome outcome = InterruptOutcome::of(message);
        QCOMPARE(outcome.isPartlyDone(), partlyDone);
        QCOMPARE(outcome.isEmphasised(), emphasised);
        QCOMPARE(outcome.canRetry(), canRetry);
        QCOMPARE(outcome.failureLines(), failureLines);
    }
};

QUENBY_TEST(ResumeEventsTest)
#include "resume_events_test.moc"
