// The chunks of an answer applied to a placeholder without a network: framing, dispatch, and the
// reasoning timeline.
#include "test_registry.h"

#include "services/chat/chat_service.h"
#include "state/entity_refresh_bus.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

QString turnStreamLine(const QJsonObject& chunk)
{
    return QStringLiteral("data: ") + QString::fromUtf8(QJsonDocument(chunk).toJson(QJsonDocument::Compact)) + QStringLiteral("\n");
}

QJsonObject turnStreamMeta(const QString& type, QJsonObject metadata = {}, const QString& text = {})
{
    metadata.insert(QStringLiteral("type"), type);
    QJsonObject chunk { { QStringLiteral("metadata"), metadata } };
    if (!text.isNull())
        chunk.insert(QStringLiteral("text"), text);
    return chunk;
}

QJsonObject turnStreamSynthesis(const QString& text)
{
    return turnStreamMeta(QStringLiteral("llm_token"), { { QStringLiteral("isSynthesis"), true } }, text);
}

// The console lines written while it lives.
class TurnStreamConsole {
public:
    TurnStreamConsole() { previous_ = qInstallMessageHandler(&TurnStreamConsole::capture); }
    ~TurnStreamConsole()
    {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); }
    QtMessageHandler previous_;
};

} // namespace

class TurnStreamTest : public QObject {
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("content");
        const QString a = turnStreamLine(turnStreamSynthesis(QStringLiteral("A")));
        const QString b = turnStreamLine(turnStreamSynthesis(QStringLiteral("B")));
        QTest::newRow("two lines over three pieces, cut mid-line")
            << QStringList { a.left(5), a.mid(5) + b.left(9), b.mid(9) } << QStringLiteral("AB");
        QTest::newRow("a last line without its line feed waits")
            << QStringList { a, b.chopped(1) } << QStringLiteral("A");
        QTest::newRow("bare, behind data: and behind message")
            << QStringList { QStringLiteral("{\"text\":\"x\"}\n"), a, QStringLiteral("message{\"text\":\"y\"}\n") } << QStringLiteral("xAy");
        QTest::newRow("event names, a lone message line and comments are skipped")
            << QStringList { QStringLiteral("event: token\nmessage\n: keep-alive\n") + a } << QStringLiteral("A");
        QTest::newRow("the end marker stops the rest of its piece")
            << QStringList { a + QStringLiteral("data: [DONE]\n") + b } << QStringLiteral("A");
        QTest::newRow("answer text that mentions the end marker is kept")
            << QStringList { turnStreamLine(turnStreamSynthesis(QStringLiteral("say [DONE] now"))) + b } << QStringLiteral("say [DONE] nowB");
        QTest::newRow("a bad JSON line is skipped")
            << QStringList { QStringLiteral("data: {\"text\": oops}\n") + a } << QStringLiteral("A");
        QTest::newRow("a plain text chunk with metadata is not content")
            << QStringList { QStringLiteral("{\"text\":\"x\",\"metadata\":{\"type\":\"unknown\"}}\n") + a } << QStringLiteral("A");
        QTest::newRow("CR LF line ends")
            << QStringList { a.chopped(1) + QStringLiteral("\r\n"), b.chopped(1) + QStringLiteral("\r"), QStringLiteral("\n") } << QStringLiteral("AB");
        QTest::newRow("a meta chunk with a number for its conversation is skipped")
            << QStringList { QStringLiteral("data: {\"type\":\"meta\",\"conversationId\":42}\n") + a } << QStringLiteral("A");
        QTest::newRow("non-synthesis tokens stay out of the content")
            << QStringList { turnStreamLine(turnStreamMeta(QStringLiteral("llm_token"), {}, QStringLiteral("hmm"))) + a } << QStringLiteral("A");
    }
    void framing()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, content);
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        for (const QString& piece : pieces)
            chat.processStreamText(piece, placeholder);
        QCOMPARE(chat.messages().last().content, content);
    }

    // The body is read as bytes: a character split between reads arrives whole; bytes that are not
    // UTF-8 fail the stream.
    void bytesOfTheAnswer()
    {
        const QByteArray line = turnStreamLine(turnStreamSynthesis(QStringLiteral("caf\u00e9 \u20ac"))).toUtf8();
        const qsizetype euro = line.indexOf("\xe2\x82\xac");
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processStreamBytes(QByteArrayView(line).first(euro + 1), placeholder);
        chat.processStreamBytes(QByteArrayView(line).sliced(euro + 1, 1), placeholder);
        chat.processStreamBytes(QByteArrayView(line).sliced(euro + 2), placeholder);
        QCOMPARE(chat.messages().last().content, QStringLiteral("caf\u00e9 \u20ac"));
        QVERIFY(!chat.error());

        chat.processStreamBytes("data: {\"text\":\"\xff\"}\n", placeholder);
        QCOMPARE(chat.error(), QStringLiteral("stream_failed"));
        QCOMPARE(chat.messages().last().content, QStringLiteral("caf\u00e9 \u20ac"));
    }

    // A chunk whose values have types they cannot have is skipped with a note; the stream goes on.
    void mistypedMetaIsSkippedWithANote()
    {
        TurnStreamConsole console;
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        const QString bad = QStringLiteral("data: {\"type\":\"meta\",\"conversationId\":42,\"userMessageId\":\"u1\"}\n");
        chat.processStreamText(bad + turnStreamLine(turnStreamSynthesis(QStringLiteral("A"))), placeholder);
        QVERIFY(!chat.conversationId());
        QCOMPARE(chat.messages().last().content, QStringLiteral("A"));
        QVERIFY(!chat.error());
        QVERIFY2(console.lines().contains(QStringLiteral("[ChatService] Error parsing JSON: \"conversationId\" is not text: 42, line: "
                                                         "{\"type\":\"meta\",\"conversationId\":42,\"userMessageId\":\"u1\"}")),
                 qPrintable(console.lines().join(u'\n')));
    }

    void metaReplacesOnlyTheLastOptimisticUserId()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk({ { QStringLiteral("type"), QStringLiteral("meta") }, { QStringLiteral("conversationId"), QStringLiteral("c9") } }, placeholder);
        QCOMPARE(chat.conversationId(), QStringLiteral("c9"));
        QCOMPARE(ChatService::newConversationNotifier().value(), QStringLiteral("c9"));
    }

    void finalMessageDoesNotReplaceStreamedContent()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(turnStreamSynthesis(QStringLiteral("streamed")), placeholder);
        chat.processChunk({ { QStringLiteral("type"), QStringLiteral("message") }, { QStringLiteral("text"), QStringLiteral("final") } }, placeholder);
        QCOMPARE(chat.messages().last().content, QStringLiteral("streamed"));

        const QString empty = chat.appendAssistantPlaceholder();
        chat.processChunk({ { QStringLiteral("type"), QStringLiteral("message") }, { QStringLiteral("text"), QStringLiteral("final") } }, empty);
        QCOMPARE(chat.messages().last().content, QStringLiteral("final"));
    }

    void errorChunkKeepsShownTextAndMarksTheTurn()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(turnStreamSynthesis(QStringLiteral("partial")), placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("error"), { { QStringLiteral("message"), QStringLiteral(" Tool crashed ") } }), placeholder);
        const Message last = chat.messages().last();
        QCOMPARE(last.content, QStringLiteral("partial"));
        QCOMPARE(last.meta("turnFailed"), QJsonValue(true));
        QCOMPARE(last.meta("errorMessage").toString(), QStringLiteral("Tool crashed"));
        QCOMPARE(last.status, Status::ACTIVE);
        QVERIFY(!chat.error());
    }

    void interruptTakesItsIdFromDataAndReplacesThePlaceholder()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(turnStreamMeta(QStringLiteral("thinking"), {}, QStringLiteral("Looking")), placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("interrupt"),
                                         { { QStringLiteral("data"), QJsonObject { { QStringLiteral("interruptId"), QStringLiteral("i-7") },
                                                                                   { QStringLiteral("payload"), QJsonObject { { QStringLiteral("q"), 1 } } } } } },
                                         QStringLiteral("Approve?")),
                          placeholder);
        QCOMPARE(chat.messages().size(), 1);
        const Message interrupt = chat.messages().first();
        QVERIFY(interrupt.id.startsWith(QStringLiteral("interrupt-")));
        QCOMPARE(interrupt.interruptId, QStringLiteral("i-7"));
        QVERIFY(interrupt.isPendingInterrupt());
        QVERIFY(interrupt.meta("payload").isObject());
        QVERIFY(interrupt.meta("thinkingSegments").isArray());
    }

    void progressNotesOfOneReadGetDistinctIds()
    {
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        const QString placeholder = chat.appendAssistantPlaceholder();
        const QString note = turnStreamLine(turnStreamMeta(QStringLiteral("progress"), { { QStringLiteral("message"), QStringLiteral("step") } }));
        chat.processStreamText(note + note + note, placeholder);
        QSet<QString> ids;
        for (const Message& m : chat.messages())
            ids.insert(m.id);
        QCOMPARE(ids.size(), 4);
    }

    void entityChangesBumpTheirCounter()
    {
        ChatService chat;
        auto& bus = EntityRefreshBus::instance();
        const int goals = bus.goals();
        const int subjects = bus.subjects();
        QSignalSpy spy(&bus, &EntityRefreshBus::changed);
        const auto changed = [](const QString& kind) {
            return QJsonObject { { QStringLiteral("type"), QStringLiteral("entity_changed") }, { QStringLiteral("entityKind"), kind },
                                 { QStringLiteral("entityIds"), QJsonArray { QStringLiteral("g1") } } };
        };
        chat.processChunk(changed(QStringLiteral("goal")), QString());
        chat.processChunk(changed(QStringLiteral("subject")), QString());
        chat.processChunk(changed(QStringLiteral("invoice")), QString());
        chat.processChunk({ { QStringLiteral("type"), QStringLiteral("entity_changed") }, { QStringLiteral("entityKind"), QStringLiteral("goal") } }, QString());
        QCOMPARE(bus.goals(), goals + 1);
        QCOMPARE(bus.subjects(), subjects + 1);
        QCOMPARE(spy.count(), 2);
    }

    void joiningReasoning_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("paragraph");
        QTest::addColumn<QString>("joined");
        QTest::newRow("words meet without space: one is added") << "a" << "b" << false << false << "a b";
        QTest::newRow("previous ends with a space: as they are") << "a " << "b" << false << false << "a b";
        QTest::newRow("reasoning tokens join directly") << "a" << "b" << true << false << "ab";
        QTest::newRow("paragraph break trims both sides") << "a  " << "  b" << false << true << "a\n\nb";
        QTest::newRow("empty previous") << "" << "b" << false << true << "b";
    }
    void joiningReasoning()
    {
        QFETCH(QString, previous);
        QFETCH(QString, next);
        QFETCH(bool, direct);
        QFETCH(bool, paragraph);
        QFETCH(QString, joined);
        QCOMPARE(ChatService::joinReasoningChunk(previous, next, direct, paragraph), joined);
    }

    void domainOfAnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("domain");
        QTest::newRow("leading www. is dropped") << "https://www.example.com/a" << "example.com";
        QTest::newRow("www. inside the host stays") << "https://shop.www.example.com" << "shop.www.example.com";
        QTest::newRow("a host that only contains www") << "https://awww.example.com" << "awww.example.com";
        QTest::newRow("not an address") << "just words" << "just words";
    }
    void domainOfAnAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, domain);
        QCOMPARE(ChatService::domainFromUrl(address), domain);
    }

    void reasoningAfterAStepStartsAParagraphAndARound()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(turnStreamMeta(QStringLiteral("reasoning_token"), {}, QStringLiteral("one")), placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("tool_execution"),
                                         { { QStringLiteral("toolCallId"), QStringLiteral("t1") },
                                           { QStringLiteral("data"), QJsonObject { { QStringLiteral("toolName"), QStringLiteral("search_web") } } } }),
                          placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("reasoning_token"), {}, QStringLiteral("two")), placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("reasoning_token"), { { QStringLiteral("roundIndex"), 1.6 } }, QStringLiteral("!")), placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("tool_result"), { { QStringLiteral("toolCallId"), QStringLiteral("t1") },
                                                                          { QStringLiteral("durationMs"), 12.4 } }),
                          placeholder);
        chat.processChunk(turnStreamMeta(QStringLiteral("tool_result"), { { QStringLiteral("toolCallId"), QStringLiteral("nope") } }), placeholder);

        const Message m = chat.messages().last();
        QCOMPARE(m.reasoning, QStringLiteral("one\n\ntwo!"));
        const auto rounds = m.thinkingRounds();
        QCOMPARE(rounds.size(), 3);
        QCOMPARE(rounds.at(0).reasoning, QStringLiteral("one"));
        QCOMPARE(rounds.at(0).steps.size(), 1);
        QCOMPARE(rounds.at(0).steps.at(0).status, QStringLiteral("ok"));
        QCOMPARE(rounds.at(0).steps.at(0).durationMs, qint64(12));
        QCOMPARE(rounds.at(1).reasoning, QStringLiteral("two"));
        QCOMPARE(rounds.at(2).roundIndex, 2);
        QCOMPARE(m.reasoningSteps().first().value("message").toString(), QStringLiteral("Working on search_web"));
    }

    void toolProgressMergesSourcesByKey()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        const auto progress = [](QJsonObject data) { return turnStreamMeta(QStringLiteral("tool_progress"), { { QStringLiteral("data"), data } }); };
        chat.processChunk(progress({ { "stage", "reading" }, { "url", "https://www.a.com/x" }, { "title", "A" } }), placeholder);
        chat.processChunk(progress({ { "stage", "done" }, { "url", "https://www.a.com/x" }, { "reason", "useful" } }), placeholder);
        chat.processChunk(progress({ { "stage", "done" }, { "target", "inbox" }, { "tool", "mail" } }), placeholder);
        chat.processChunk(progress({ { "stage", "done" } }), placeholder);
        const auto sources = chat.messages().last().toolProgressSources();
        QCOMPARE(sources.size(), 2);
        QCOMPARE(sources.at(0).value("label").toString(), QStringLiteral("a.com"));
        QCOMPARE(sources.at(0).value("state").toString(), QStringLiteral("done"));
        QCOMPARE(sources.at(0).value("title").toString(), QStringLiteral("A"));
        QCOMPARE(sources.at(0).value("reason").toString(), QStringLiteral("useful"));
        QCOMPARE(sources.at(1).value("key").toString(), QStringLiteral("mail:inbox"));
        QCOMPARE(sources.at(1).value("label").toString(), QStringLiteral("inbox"));
    }

    void artifactPreOpenIsRaisedOncePerFile()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        QSignalSpy spy(&chat.artifactPreOpen(), &ChangeNotifier::changed);
        const auto create = [](const QString& fileName, const QString& status) {
            QJsonObject data { { QStringLiteral("toolName"), QStringLiteral("create_artifact") },
                               { QStringLiteral("args"), QJsonObject { { QStringLiteral("fileName"), fileName }, { QStringLiteral("kind"), QStringLiteral("doc") } } } };
            if (!status.isEmpty())
                data.insert(QStringLiteral("status"), status);
            return turnStreamMeta(QStringLiteral("tool_execution"), { { QStringLiteral("data"), data } });
        };
        chat.processChunk(create(QStringLiteral("plan.md"), QString()), placeholder);
        chat.processChunk(create(QStringLiteral("plan.md"), QString()), placeholder);
        chat.processChunk(create(QStringLiteral("other.md"), QStringLiteral("done")), placeholder);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(chat.artifactPreOpen().value()->fileName, QStringLiteral("plan.md"));
        QVERIFY(!chat.artifactPreOpen().value()->summary);
    }

    void reasoningNotificationsAreThrottled()
    {
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        const QString placeholder = chat.appendAssistantPlaceholder();
        QSignalSpy spy(&chat, &ChatService::changed);
        for (int i = 0; i < 20; ++i)
            chat.processChunk(turnStreamMeta(QStringLiteral("reasoning_token"), {}, QStringLiteral("t")), placeholder);
        QCOMPARE(spy.count(), 1);
        clock.advance(80);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(chat.messages().last().reasoning->size(), 20);
    }
};

QUENBY_TEST(TurnStreamTest)
#include "turn_stream_test.moc"
