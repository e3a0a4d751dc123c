// Chunks of a turn's answer decoded into their kinds and values.
#include "test_registry.h"

#include "services/chat/turn_chunk.h"

#include "turn_chunk_rows.h"

#include <QTest>

class TurnChunkTest : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QJsonObject>("chunk");
        QTest::addColumn<TurnChunk>("decoded");
        turnChunkAddRows();
    }
    void decodes()
    {
        QFETCH(QJsonObject, chunk);
        QFETCH(TurnChunk, decoded);
        QString error;
        const std::optional<TurnChunk> got = decodeTurnChunk(chunk, &error);
        QVERIFY2(got, qPrintable(error));
        QCOMPARE(got->index(), decoded.index());
        QVERIFY(*got == decoded);
    }

    // A value of a type it cannot have fails the chunk with a reason.
    void failsOnMistypedIds_data()
    {
        QTest::addColumn<QJsonObject>("chunk");
        QTest::addColumn<QString>("reason");
        turnChunkAddMistypedRows();
    }
    void failsOnMistypedIds()
    {
        QFETCH(QJsonObject, chunk);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!decodeTurnChunk(chunk, &error));
        QCOMPARE(error, reason);
    }
};

QUENBY_TEST(TurnChunkTest)
#include "turn_chunk_test.moc"
