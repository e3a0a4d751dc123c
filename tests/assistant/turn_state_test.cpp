// The turn state a sequence of chunks builds on the answer's placeholder, and the metadata written
// from it.
#include "test_registry.h"
#include "turn_state_rows.h"

#include "models/bound_artifact.h"
#include "services/chat/chat_service.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject turnStateJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

QByteArray turnStateCompact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An artifact as the stream writes it into the metadata.
QByteArray turnStateArtifact(const QByteArray& text)
{
    const std::optional<BoundArtifact> artifact = BoundArtifact::fromJson(turnStateJson(text));
    return artifact ? turnStateCompact(QJsonDocument::fromJson(artifact->toJson().toJson()).object()) : QByteArray("?");
}

} // namespace

class TurnStateTest : public QObject {
    Q_OBJECT
private slots:
    void chunksGiveTheMetadataOfTheirTurn_data()
    {
        turnStateAddChunkRows();
    }

    void chunksGiveTheMetadataOfTheirTurn()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, metadata);
        QFETCH(bool, finished);
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        const QString placeholder = chat.appendAssistantPlaceholder();
        for (const QByteArray& chunk : chunks)
            chat.processChunk(QJsonDocument::fromJson(chunk).object(), placeholder);

        metadata.replace("%T", clock.now().toLocalTime().toString(Qt::ISODateWithMs).toUtf8());
        metadata.replace("%a1", turnStateArtifact(turnStateArtifactText(1)));
        metadata.replace("%a2", turnStateArtifact(turnStateArtifactText(2)));
        QCOMPARE(chat.messages().size(), 1);
        const Message message = chat.messages().last();
        QVERIFY(message.metadata);
        QCOMPARE(turnStateCompact(*message.metadata), metadata);

        // The typed state alone gives the same map; a finished turn keeps none.
        const std::optional<TurnState> state = chat.turnState(placeholder);
        QCOMPARE(state.has_value(), !finished);
        if (state) {
            QJsonObject written { { QStringLiteral("role"), QStringLiteral("assistant") } };
            state->writeTo(written);
            QCOMPARE(turnStateCompact(written), metadata);
        }
    }

    void toolCallBuildsTypedSteps()
    {
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        const QString placeholder = chat.appendAssistantPlaceholder();
        for (const QByteArray& chunk : turnStateToolCallChunks())
            chat.processChunk(QJsonDocument::fromJson(chunk).object(), placeholder);

        const std::optional<TurnState> state = chat.turnState(placeholder);
        QVERIFY(state);
        QCOMPARE(state->reasoningSteps.size(), 1);
        const TurnReasoningStep& flat = state->reasoningSteps.first();
        QCOMPARE(flat.message, QStringLiteral("Working on mail"));
        QCOMPARE(flat.toolCallId, QStringLiteral("t1"));
        QCOMPARE(flat.status, QStringLiteral("error"));
        QCOMPARE(flat.durationMs, qint64(8));
        QCOMPARE(state->thinkingSegments.size(), 1);
        const TurnThinkingSegment& segment = state->thinkingSegments.first();
        QCOMPARE(segment.roundIndex, 2);
        QCOMPARE(segment.steps.size(), 1);
        QCOMPARE(segment.steps.first().type, QStringLiteral("tool_execution"));
        QCOMPARE(segment.steps.first().status, QStringLiteral("error"));
        QVERIFY(segment.steps.first().progressSources);
        QCOMPARE(segment.steps.first().progressSources->size(), 1);
        QCOMPARE(state->toolSources.size(), 1);
        QCOMPARE(state->toolSources.first().key(), QJsonValue(QStringLiteral("mail:inbox")));
        QCOMPARE(state->toolSources.first().json.value(QStringLiteral("state")), QJsonValue(QStringLiteral("done")));
        QCOMPARE(state->toolSources.first().json.value(QStringLiteral("reason")), QJsonValue(QStringLiteral("3 new")));
        // What the views read agrees with the typed state.
        const Message message = chat.messages().last();
        QCOMPARE(message.thinkingRounds().first().steps.first().durationMs, qint64(8));
        QCOMPARE(message.toolProgressSources().size(), 1);
    }

    void storedTimelineIsWrittenBackAsItWas_data()
    {
        turnStateAddStoredRows();
    }

    void storedTimelineIsWrittenBackAsItWas()
    {
        QFETCH(QByteArray, metadata);
        const QJsonObject stored = QJsonDocument::fromJson(metadata).object();
        QVERIFY(!stored.isEmpty());
        QJsonObject written = stored;
        TurnState::fromMetadata(stored).writeTo(written);
        QCOMPARE(turnStateCompact(written), turnStateCompact(stored));
    }

    void roundIsMatchedByItsNearestWholeNumber()
    {
        TurnState state = TurnState::fromMetadata(turnStateJson(turnStateOddRoundText()));
        QCOMPARE(state.segmentForRound(2).reasoning, QStringLiteral("a"));
        QCOMPARE(state.thinkingSegments.size(), 1);
        state.segmentForRound(0);
        QCOMPARE(state.thinkingSegments.size(), 2);
        QCOMPARE(state.thinkingSegments.last().roundIndex, 0);
    }
};

QUENBY_TEST(TurnStateTest)
#include "turn_state_test.moc"
