#include "turn_chunk_rows.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject turnRowJson(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON in a test row: %s", text);
    return document.object();
}

// Artifacts as {id, kind, file name}; each is written back with all three and the default role.
TurnArtifacts turnRowDelivered(const QList<QStringList>& artifacts, QJsonArray receipts = {})
{
    TurnArtifacts delivered;
    delivered.executionReceipts = receipts;
    for (const QStringList& fields : artifacts) {
        BoundArtifact artifact;
        artifact.artifactId = fields.at(0);
        artifact.kind = fields.at(1);
        artifact.fileName = fields.at(2);
        delivered.artifacts.append(artifact);
        delivered.artifactJson.append(QJsonObject { { "artifactId", fields.at(0) }, { "kind", fields.at(1) },
                                                    { "fileName", fields.at(2) }, { "role", "REFERENCED" } });
    }
    return delivered;
}

void turnRow(const char* name, const char* json, TurnChunk decoded)
{
    QTest::newRow(name) << turnRowJson(json) << decoded;
}

} // namespace

void turnChunkAddRows()
{
    turnRow("meta", R"({"type":"meta","conversationId":"c1","userMessageId":"u1"})", TurnMetaChunk { "c1", "u1" });
    turnRow("meta with null ids and an empty user id", R"({"type":"meta","conversationId":null,"userMessageId":""})",
            TurnMetaChunk {});
    turnRow("interrupt created, values as text", R"({"type":"interrupt_created","interruptId":7,"payloadKind":{"a":1}})",
            TurnInterruptCreatedChunk { "7", "{\"a\":1}" });
    turnRow("entity changed keeps the text ids", R"({"type":"entity_changed","entityKind":"goal","entityIds":["g1",2,"g3"]})",
            TurnEntityChangedChunk { "goal", { "g1", "g3" } });
    turnRow("entity changed without ids", R"({"type":"entity_changed","entityKind":"goal"})",
            TurnMalformedEntityChangedChunk { R"({"entityKind":"goal","type":"entity_changed"})" });
    turnRow("stopped", R"({"type":"stopped","metadata":{"type":"error"}})", TurnStoppedChunk {});

    TurnFinalMessageChunk final;
    final.text = "Done.";
    final.toolCallBreakdown = R"({"search":2})";
    final.metadataArtifactNames = QStringList { "a.md", "b-id", "?" };
    final.delivered = turnRowDelivered({ { "", "", "a.md" }, { "b-id", "", "" }, { "", "", "" } },
                                       QJsonArray { QJsonObject { { "id", "r1" } } });
    turnRow("final message by metadata type",
            R"({"text":"Done.","metadata":{"type":"message","toolCallBreakdown":{"search":2},)"
            R"("executionReceipts":[{"id":"r1"}],"artifacts":[{"fileName":"a.md"},{"artifactId":"b-id"},{}]}})",
            final);
    TurnFinalMessageChunk legacy;
    legacy.text = "";
    legacy.metadataArtifactsOtherShape = "oops";
    legacy.topLevelArtifactCount = 2;
    legacy.delivered = turnRowDelivered({ { "a", "doc", "a.md" } });
    turnRow("final message by type, top-level artifacts win",
            R"({"type":"message","text":5,"artifacts":[{"artifactId":"a","kind":"doc","fileName":"a.md"},"skip"],)"
            R"("metadata":{"artifacts":"oops"}})",
            legacy);
    turnRow("artifacts",
            R"({"metadata":{"type":"artifacts","artifacts":[{"artifactId":"a","kind":"doc","fileName":"a.md"},)"
            R"({"artifactId":"b","kind":"doc","fileName":"b.md"}]}})",
            TurnArtifactsChunk { turnRowDelivered({ { "a", "doc", "a.md" }, { "b", "doc", "b.md" } }) });
    turnRow("suggested prompts keep the texts", R"({"metadata":{"type":"suggestedPrompts","suggestions":["Go on",3,"Stop"]}})",
            TurnSuggestedPromptsChunk { { "Go on", "Stop" } });

    TurnInterruptChunk interrupt;
    interrupt.text = "Approve?";
    interrupt.metadata = turnRowJson(R"({"type":"interrupt","interruptId":"top","batchId":"b1","payload":{"q":1},)"
                                     R"("proposalIsActingOnBehalf":true,"data":{"interruptId":"inner","batchId":"b1",)"
                                     R"("payload":{"q":1},"proposalIsActingOnBehalf":true,"headline":5}})");
    interrupt.interruptId = "top";
    turnRow("interrupt fills what its metadata lacks from data",
            R"({"text":"Approve?","metadata":{"type":"interrupt","interruptId":"top","data":{"interruptId":"inner",)"
            R"("batchId":"b1","payload":{"q":1},"proposalIsActingOnBehalf":true,"headline":5}}})",
            interrupt);
    TurnInterruptChunk refused;
    refused.metadata = turnRowJson(R"({"editRefused":"stale","interruptId":"i1"})");
    refused.interruptId = "i1";
    refused.editRefused = true;
    turnRow("interrupt by type with a refused edit", R"({"type":"interrupt","metadata":{"editRefused":"stale","interruptId":"i1"}})",
            refused);

    turnRow("status",
            R"({"metadata":{"type":"status","message":"Reading","icon":"book","roundIndex":1.6,"data":{"thinkingDuration":41.5}}})",
            TurnStatusChunk { "Reading", "book", 2, 42 });
    turnRow("node transition without a message", R"({"metadata":{"type":"node_transition","message":""}})",
            TurnStatusChunk { std::nullopt, "settings", std::nullopt, std::nullopt });
    turnRow("progress", R"({"metadata":{"type":"progress","message":"Sent 3"}})",
            TurnProgressChunk { "Sent 3", turnRowJson(R"({"type":"progress","message":"Sent 3"})") });
    turnRow("complete with a poll", R"({"metadata":{"type":"complete","poll":{"interval":5000}}})",
            TurnCompleteChunk { turnRowJson(R"({"interval":5000})") });
    turnRow("complete without a poll", R"({"metadata":{"type":"complete","poll":"soon"}})", TurnCompleteChunk {});
    turnRow("thinking takes its text first", R"({"text":"Looking","metadata":{"type":"thinking","message":"m","data":{"icon":"eye"}}})",
            TurnThinkingChunk { "Looking", "eye", std::nullopt });
    turnRow("thinking defaults", R"({"metadata":{"type":"thinking"}})", TurnThinkingChunk { "Thinking...", "thinking", std::nullopt });

    TurnToolExecutionChunk tool;
    tool.toolName = "create_artifact";
    tool.message = "Working on create_artifact";
    tool.icon = "settings";
    tool.toolCallId = "t1";
    tool.argsDigest = "d1";
    tool.roundIndex = 0;
    tool.preOpen = ArtifactPreOpenSignal { "plan.md", "doc", "A plan" };
    turnRow("tool execution of a document",
            R"({"metadata":{"type":"tool_execution","roundIndex":0,"toolCallId":"t1","data":{"toolName":"create_artifact",)"
            R"("argsDigest":"d1","status":"executing","args":{"fileName":"plan.md","kind":"doc","summary":"A plan"}}}})",
            tool);
    TurnToolExecutionChunk done = tool;
    done.preOpen.reset();
    done.argsDigest.clear();
    done.roundIndex.reset();
    turnRow("a tool that is no longer executing opens nothing",
            R"({"metadata":{"type":"tool_execution","toolCallId":"t1","status":"done","data":{"toolName":"create_artifact",)"
            R"("args":{"fileName":"plan.md","kind":"doc"}}}})",
            done);

    turnRow("tool progress of an address",
            R"({"metadata":{"type":"tool_progress","toolCallId":"t1","data":{"stage":"reading","url":"https://www.a.com/x",)"
            R"("title":"A","timestamp":12}}})",
            TurnToolProgressChunk { turnRowJson(R"({"key":"https://www.a.com/x","label":"a.com","state":"reading",)"
                                                R"("url":"https://www.a.com/x","title":"A","ts":"12"})"),
                                    "t1" });
    turnRow("tool progress of a target",
            R"({"metadata":{"type":"tool_progress","data":{"stage":"done","target":"inbox","tool":"mail","toolCallId":"t2"}}})",
            TurnToolProgressChunk { turnRowJson(R"({"key":"mail:inbox","label":"inbox","state":"done"})"), "t2" });
    turnRow("tool progress without a source", R"({"metadata":{"type":"tool_progress","data":{"stage":"done"}}})",
            TurnToolProgressChunk {});
    turnRow("tool result", R"({"metadata":{"type":"tool_result","toolCallId":"t1","durationMs":12.4,"resultDigest":"r"}})",
            TurnToolResultChunk { "t1", "ok", 12, "r", {} });
    turnRow("tool result without a call id", R"({"metadata":{"type":"tool_result","status":"error"}})",
            TurnToolResultChunk { std::nullopt, {}, std::nullopt, std::nullopt,
                                  R"({"metadata":{"status":"error","type":"tool_result"}})" });
    turnRow("synthesis token", R"({"text":"Hi","metadata":{"type":"llm_token","isSynthesis":true,"sourceNode":"writer"}})",
            TurnLlmTokenChunk { "Hi", true, false, "writer", std::nullopt });
    turnRow("reasoning by a model token",
            R"({"text":"hmm","metadata":{"type":"llm_token","isSynthesis":"yes","segmentBoundary":true,"roundIndex":3}})",
            TurnLlmTokenChunk { "hmm", false, true, "", 3 });
    turnRow("reasoning token", R"({"text":"t","metadata":{"type":"reasoning_token","roundIndex":2}})",
            TurnReasoningTokenChunk { "t", 2 });
    turnRow("a token without text is a plain chunk", R"({"text":"","metadata":{"type":"llm_token","isSynthesis":true}})",
            TurnPlainChunk {});
    turnRow("content reset", R"({"metadata":{"type":"content_reset"}})", TurnContentResetChunk {});
    turnRow("error message trimmed", R"({"metadata":{"type":"error","message":"  Tool crashed "}})", TurnFailedChunk { "Tool crashed" });
    turnRow("error without a message", R"({"metadata":{"type":"error","message":"   "}})",
            TurnFailedChunk { "Something went wrong. Please try again." });
    turnRow("plain text", R"({"text":"x"})", TurnPlainChunk { "x", std::nullopt });
    turnRow("plain text with metadata is no text", R"({"text":"x","metadata":{"type":"unknown"}})", TurnPlainChunk {});
    turnRow("an error frame with text", R"({"text":"x","error":{"code":1}})", TurnPlainChunk { "x", R"({"code":1})" });
    turnRow("the type comes before the metadata type", R"({"type":"meta","conversationId":"c","metadata":{"type":"error"}})",
            TurnMetaChunk { "c", std::nullopt });
    turnRow("artifacts come before an interrupt type", R"({"type":"interrupt","metadata":{"type":"artifacts"}})",
            TurnArtifactsChunk {});
}

void turnChunkAddMistypedRows()
{
    QTest::newRow("conversation id a number") << turnRowJson(R"({"type":"meta","conversationId":42})")
                                              << QStringLiteral("\"conversationId\" is not text: 42");
    QTest::newRow("conversation id an object") << turnRowJson(R"({"type":"meta","conversationId":{"id":"c"}})")
                                               << QStringLiteral("\"conversationId\" is not text: {\"id\":\"c\"}");
    QTest::newRow("user message id a flag") << turnRowJson(R"({"type":"meta","conversationId":"c","userMessageId":true})")
                                            << QStringLiteral("\"userMessageId\" is not text: true");
    QTest::newRow("entity kind a number") << turnRowJson(R"({"type":"entity_changed","entityKind":7,"entityIds":["g1"]})")
                                          << QStringLiteral("\"entityKind\" is not text: 7");
}
