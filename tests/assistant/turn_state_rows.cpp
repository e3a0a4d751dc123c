// The rows of the turn state tables, kept apart from the test class: their JSON texts would trouble
// the meta-object compiler.
#include "turn_state_rows.h"

#include <QTest>

void turnStateAddChunkRows()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("metadata"); // "%T" is the clock's time, "%a1" and "%a2" the artifacts
    QTest::addColumn<bool>("finished");

    QTest::newRow("a tool call with a source and its result")
        << QList<QByteArray> {
               R"({"metadata":{"type":"tool_execution","toolCallId":"t1","argsDigest":"q=x","data":{"toolName":"search_web"}}})",
               R"({"metadata":{"type":"tool_progress","data":{"toolCallId":"t1","stage":"reading","url":"https://www.a.com/x"}}})",
               R"({"metadata":{"type":"tool_result","toolCallId":"t1","durationMs":12,"resultDigest":"3 hits"}})",
           }
        << QByteArray(R"({"reasoningSteps":[{"durationMs":12,"icon":"settings","message":"Working on search_web","resultDigest":"3 hits","status":"ok","toolCallId":"t1"}],)"
                      R"("role":"assistant",)"
                      R"("thinkingSegments":[{"reasoning":"","roundIndex":0,"steps":[{"argsDigest":"q=x","durationMs":12,"icon":"settings","message":"Working on search_web",)"
                      R"("progressSources":[{"key":"https://www.a.com/x","label":"a.com","state":"reading","url":"https://www.a.com/x"}],)"
                      R"("resultDigest":"3 hits","status":"ok","timestamp":"%T","toolCallId":"t1","toolName":"search_web","type":"tool_execution"}]}],)"
                      R"("toolProgressSources":[{"key":"https://www.a.com/x","label":"a.com","state":"reading","url":"https://www.a.com/x"}]})")
        << false;
    QTest::newRow("reasoning rounds around a status with a duration")
        << QList<QByteArray> {
               R"({"metadata":{"type":"reasoning_token"},"text":"one"})",
               R"({"metadata":{"type":"status","message":"Checking","data":{"thinkingDuration":4}}})",
               R"({"metadata":{"type":"reasoning_token","roundIndex":3},"text":"two"})",
           }
        << QByteArray(R"({"reasoningSteps":[{"icon":"settings","message":"Checking"}],"role":"assistant","thinkingDuration":4,)"
                      R"("thinkingSegments":[{"reasoning":"one","roundIndex":0,"steps":[{"icon":"settings","message":"Checking","timestamp":"%T","type":"status"}]},)"
                      R"({"reasoning":"two","roundIndex":3,"steps":[]}]})")
        << false;
    QTest::newRow("artifacts once each, receipts and prompts")
        << QList<QByteArray> {
               R"({"metadata":{"type":"artifacts","executionReceipts":[{"id":"r1"}],"artifacts":[{"artifactId":"a1","title":"Plan"}]}})",
               R"({"metadata":{"type":"artifacts","artifacts":[{"artifactId":"a1","title":"Plan v2"},{"artifactId":"a2","title":"Memo"}]}})",
               R"({"metadata":{"type":"suggestedPrompts","suggestions":["Next?",3]}})",
           }
        << QByteArray(R"({"artifacts":[%a1,%a2],"executionReceipts":[{"id":"r1"}],"role":"assistant","suggestedPrompts":["Next?"]})")
        << false;
    QTest::newRow("a result for no step writes nothing; a failure ends the turn")
        << QList<QByteArray> {
               R"({"metadata":{"type":"tool_execution","toolCallId":"t1"}})",
               R"({"metadata":{"type":"tool_result","toolCallId":"nope"}})",
               R"({"metadata":{"type":"error","message":" Boom "}})",
           }
        << QByteArray(R"({"errorMessage":"Boom","reasoningSteps":[{"icon":"settings","message":"Working on tool","toolCallId":"t1"}],"role":"assistant",)"
                      R"("thinkingSegments":[{"reasoning":"","roundIndex":0,"steps":[{"icon":"settings","message":"Working on tool","status":"executing",)"
                      R"("timestamp":"%T","toolCallId":"t1","toolName":"tool","type":"tool_execution"}]}],"turnFailed":true})")
        << true;
    QTest::newRow("a stop ends the turn")
        << QList<QByteArray> {
               R"({"metadata":{"type":"thinking"}})",
               R"({"type":"stopped"})",
           }
        << QByteArray(R"({"reasoningSteps":[{"icon":"thinking","message":"Thinking..."}],"role":"assistant","stoppedByUser":true,)"
                      R"("thinkingSegments":[{"reasoning":"","roundIndex":0,"steps":[{"icon":"thinking","message":"Thinking...","timestamp":"%T","type":"thinking"}]}]})")
        << true;
}

void turnStateAddStoredRows()
{
    QTest::addColumn<QByteArray>("metadata");
    QTest::newRow("keys the turn does not know")
        << QByteArray(R"({"reasoningSteps":[{"icon":"x","message":"old","note":{"a":1}}],"role":"assistant",)"
                      R"("thinkingSegments":[{"label":"r","reasoning":"r0","roundIndex":0,"steps":[{"custom":true,"message":"m","type":"thinking"}]}]})");
    QTest::newRow("known keys of another type")
        << QByteArray(R"({"reasoningSteps":[{"durationMs":1.5,"message":7,"toolCallId":null}],"thinkingDuration":2.5,)"
                      R"("thinkingSegments":[{"reasoning":5,"roundIndex":1.6,"steps":"none"},{"roundIndex":"2"}]})");
    QTest::newRow("sources, artifacts and steps without their usual keys")
        << QByteArray(R"({"artifacts":[{"artifactId":"a1","extra":[1]}],"reasoningSteps":[{}],"thinkingSegments":[{}],)"
                      R"("toolProgressSources":[{"key":"k","state":"done","ts":"1"}]})");
}

QList<QByteArray> turnStateToolCallChunks()
{
    return {
    R"({"metadata":{"type":"tool_execution","toolCallId":"t1","roundIndex":2,"data":{"toolName":"mail"}}})",
    R"({"metadata":{"type":"tool_progress","data":{"toolCallId":"t1","stage":"reading","target":"inbox","tool":"mail"}}})",
    R"({"metadata":{"type":"tool_progress","data":{"toolCallId":"t1","stage":"done","target":"inbox","tool":"mail","reason":"3 new"}}})",
    R"({"metadata":{"type":"tool_result","toolCallId":"t1","status":"error","durationMs":7.6}})",
    };
}

QByteArray turnStateArtifactText(int which)
{
    return which == 1 ? QByteArray(R"({"artifactId":"a1","title":"Plan"})") : QByteArray(R"({"artifactId":"a2","title":"Memo"})");
}

QByteArray turnStateOddRoundText()
{
    return QByteArray(R"({"thinkingSegments":[{"roundIndex":1.6,"reasoning":"a"}]})");
}
