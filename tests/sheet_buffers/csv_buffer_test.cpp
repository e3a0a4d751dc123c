#include "test_registry.h"

#include "services/artifact_panel/csv_buffer.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

using CsvRows = QList<QStringList>;

namespace {

CsvRows csvBufferTestCells(const CsvBuffer& buffer)
{
    CsvRows rows;
    for (const CsvRow& row : buffer.rows())
        rows.append(row.cells);
    return rows;
}

} // namespace

class CsvBufferTest : public QObject {
    Q_OBJECT
private slots:
    void parsesLeniently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<CsvRows>("rows");
        QTest::newRow("empty file") << QByteArray() << QStringList { "column_1" } << CsvRows {};
        QTest::newRow("header line only") << QByteArray("a,b") << QStringList { "a", "b" } << CsvRows {};
        QTest::newRow("header line with its line end") << QByteArray("a,b\r\n") << QStringList { "a", "b" } << CsvRows {};
        QTest::newRow("short row is filled") << QByteArray("a,b\nx") << QStringList { "a", "b" } << CsvRows { { "x", "" } };
        QTest::newRow("empty line is a row of empty cells")
            << QByteArray("a,b\n\nx,y") << QStringList { "a", "b" } << CsvRows { { "", "" }, { "x", "y" } };
        QTest::newRow("quoted line end read as LF")
            << QByteArray("a\r\n\"l1\r\nl2\"") << QStringList { "a" } << CsvRows { { "l1\nl2" } };
        QTest::newRow("doubled quotes and commas inside quotes")
            << QByteArray("a,b\n\"say \"\"hi\"\"\",\"1,5\"") << QStringList { "a", "b" } << CsvRows { { "say \"hi\"", "1,5" } };
        QTest::newRow("quote inside a bare field is text") << QByteArray("a\nx\"y") << QStringList { "a" } << CsvRows { { "x\"y" } };
        QTest::newRow("text after the closing quote is kept")
            << QByteArray("a,b\n\"q\"z,w") << QStringList { "a", "b" } << CsvRows { { "qz", "w" } };
        QTest::newRow("unclosed quote runs to the end")
            << QByteArray("a\n\"x,y\nz") << QStringList { "a" } << CsvRows { { "x,y\nz" } };
        QTest::newRow("numbers stay text") << QByteArray("n,e\n007,1e3") << QStringList { "n", "e" } << CsvRows { { "007", "1e3" } };
        QTest::newRow("lone CR ends a row") << QByteArray("a\rx\ry") << QStringList { "a" } << CsvRows { { "x" }, { "y" } };
        QTest::newRow("trailing comma is an empty field") << QByteArray("a,\nx,") << QStringList { "a", "" } << CsvRows { { "x", "" } };
        // A row wider than the header line keeps its cells: the header row grows with empty names.
        QTest::newRow("ragged row widens the header")
            << QByteArray("a\nx,y,z\np") << QStringList { "a", "", "" } << CsvRows { { "x", "y", "z" }, { "p", "", "" } };
        QTest::newRow("malformed UTF-8 is replaced")
            << QByteArray("a\n\xff") << QStringList { "a" } << CsvRows { { QString(QChar::ReplacementCharacter) } };
    }
    void parsesLeniently()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, headers);
        QFETCH(CsvRows, rows);
        const auto buffer = CsvBuffer::fromBytes(bytes);
        QCOMPARE(buffer->headers(), headers);
        QCOMPARE(csvBufferTestCells(*buffer), rows);
        QVERIFY(!buffer->isDirty());
        QCOMPARE(*buffer->originalBytes(), bytes);
        for (int i = 0; i < buffer->rows().size(); ++i)
            QCOMPARE(buffer->rows()[i].id, i);
    }

    // One edited cell of a quoted file: CR LF between rows, quotes only where needed, no final line end.
    void savesOneEditWithMinimalQuoting()
    {
        const auto buffer = CsvBuffer::fromBytes("\"name\",\"note\",\"qty\"\n\"nuts\",\"big, salted\",\"2\"\n\"figs\",\"say \"\"yes\"\"\",\"3\"\n");
        QSignalSpy changed(buffer.get(), &ChangeNotifier::changed);
        buffer->setCellById(buffer->rows()[1].id, 2, QStringLiteral("4"));
        QVERIFY(buffer->isDirty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(buffer->serialize(), QByteArray("name,note,qty\r\nnuts,\"big, salted\",2\r\nfigs,\"say \"\"yes\"\"\",4"));
        QCOMPARE(buffer->fingerprint(),
                 QString::fromLatin1(QCryptographicHash::hash(buffer->serialize(), QCryptographicHash::Sha256).toHex()));
    }

    void writesFieldsBackAsTheyMustBe()
    {
        const auto empty = CsvBuffer::fromBytes({});
        QCOMPARE(empty->serialize(), QByteArray("column_1"));
        const auto buffer = CsvBuffer::fromBytes("a\r\n\"l1\r\nl2\"\n");
        QCOMPARE(buffer->serialize(), QByteArray("a\r\n\"l1\nl2\""));
        buffer->insertRow(9, QStringList { QStringLiteral("x\ry") });
        QCOMPARE(buffer->serialize(), QByteArray("a\r\n\"l1\nl2\"\r\n\"x\ry\""));
    }

    // Cells beyond the header line survive an edit and a save.
    void raggedRowSurvivesASave()
    {
        const auto buffer = CsvBuffer::fromBytes("a\nx,y,z\n");
        buffer->setCellById(buffer->rows()[0].id, 0, QStringLiteral("w"));
        QCOMPARE(buffer->serialize(), QByteArray("a,,\r\nw,y,z"));
    }

    void rowOperationsKeepIdsAndOrder()
    {
        const auto buffer = CsvBuffer::fromBytes("h\n0\n1\n2");
        QSignalSpy changed(buffer.get(), &ChangeNotifier::changed);
        const CsvRow first = buffer->insertRow(-5);
        QCOMPARE(buffer->indexOfRowId(first.id), 0);
        QCOMPARE(first.id, 3);
        const CsvRow last = buffer->insertRow(100, QStringList { "v", "ignored" });
        QCOMPARE(buffer->indexOfRowId(last.id), buffer->rowCount() - 1);
        QCOMPARE(last.cells, QStringList { "v" });
        QCOMPARE(changed.count(), 1); // markDirty notifies only the first time

        const std::optional<CsvRow> copy = buffer->duplicateRow(1);
        QVERIFY(copy);
        QCOMPARE(copy->id, 5);
        QCOMPARE(buffer->indexOfRowId(5), buffer->indexOfRowId(1) + 1);
        QCOMPARE(copy->cells, QStringList { "1" });
        QVERIFY(!buffer->duplicateRow(99));

        buffer->deleteRowById(99);
        buffer->deleteRowById(0);
        QCOMPARE(buffer->indexOfRowId(0), -1);
        const QList<int> before = [&] {
            QList<int> ids;
            for (const CsvRow& row : buffer->rows())
                ids.append(row.id);
            return ids;
        }();
        buffer->reorderRowsByIds({ 1, 2 }); // not every row: refused
        buffer->reorderRowsByIds(QList<int>(before.size(), before.first())); // repeated ids: refused
        QCOMPARE(buffer->rows().first().id, before.first());
        QList<int> reversed(before.rbegin(), before.rend());
        buffer->reorderRowsByIds(reversed);
        for (int i = 0; i < reversed.size(); ++i)
            QCOMPARE(buffer->indexOfRowId(reversed[i]), i);
    }

    void columnOperationsRefuseWhatTheyMust()
    {
        const auto only = CsvBuffer::fromBytes("a\n1");
        only->deleteColumn(0);
        QCOMPARE(only->headers(), QStringList { "a" });
        only->renameColumn(0, QStringLiteral("a"));
        QVERIFY(!only->isDirty());
        only->renameColumn(0, QStringLiteral(" a "));
        QCOMPARE(only->headers(), QStringList { " a " });

        const auto buffer = CsvBuffer::fromBytes("a,b,c\n1,2,3\n4,5,6");
        buffer->reorderColumns({ 0, 0, 1 });
        buffer->reorderColumns({ 1, 0 });
        buffer->reorderColumns({ 0, 1, 3 });
        QVERIFY(!buffer->isDirty());
        buffer->reorderColumns({ 2, 0, 1 });
        QCOMPARE(buffer->headers(), (QStringList { "c", "a", "b" }));
        QCOMPARE(csvBufferTestCells(*buffer), (CsvRows { { "3", "1", "2" }, { "6", "4", "5" } }));

        buffer->insertColumn(-3, QStringLiteral("n"), QStringList { "x" });
        QCOMPARE(buffer->headers().first(), QStringLiteral("n"));
        QCOMPARE(buffer->columnCells(0), (QStringList { "x", "" }));
        buffer->deleteColumn(7);
        buffer->deleteColumn(0);
        QCOMPARE(buffer->headers(), (QStringList { "c", "a", "b" }));
        QCOMPARE(buffer->columnCells(9), QStringList());
        buffer->setCellById(0, 3, QStringLiteral("beyond"));
        QCOMPARE(buffer->rows().first().cells.size(), 3);
    }

    void writesAMarkdownTable()
    {
        const auto buffer = CsvBuffer::fromBytes("a|b,c\n\"two\nlines\",x");
        const QString expected = QStringLiteral("| a\\|b | c |\n| --- | --- |\n| two lines | x |\n");
        QCOMPARE(buffer->toMarkdownTable(), expected);
        QCOMPARE(*buffer->serializeAs(DocumentFormat::markdown), expected.toUtf8());
        QCOMPARE(CsvBuffer::fromBytes("h")->toMarkdownTable(), QStringLiteral("| h |\n| --- |\n"));
    }
};

QUENBY_TEST(CsvBufferTest)
#include "csv_buffer_test.moc"
