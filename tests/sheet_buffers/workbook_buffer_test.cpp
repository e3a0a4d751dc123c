#include "test_registry.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/buffer_registry.h"
#include "services/artifact_panel/csv_buffer.h"
#include "services/artifact_panel/workbook_buffer.h"
#include "sheet_archives.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using SheetRows = QList<QStringList>;

namespace {

const QByteArray kWorkbookTestShared =
    "<sst><si><t>Name</t></si><si><r><t>Ma</t></r><r><t>ry</t></r><rPh><t>x</t></rPh></si><si><t><![CDATA[A&B]]></t></si></sst>";

QByteArray workbookTestSheet(const QByteArray& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// The message of the failure to read `bytes`, or "<none>".
QString workbookTestFailure(const QByteArray& bytes)
{
    try {
        XlsxBuffer::fromBytes(bytes);
    } catch (const ArtifactIOError& error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

QCoro::Task<QString> workbookTestAsyncFailure(QByteArray bytes)
{
    try {
        co_await BufferRegistry::buildAsync(DocumentFormat::xlsx, std::move(bytes));
    } catch (const ArtifactIOError& error) {
        co_return error.message();
    }
    co_return QStringLiteral("<none>");
}

} // namespace

class WorkbookBufferTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerSheetBuffers(); }

    void readsTheCellsOfEverySheet()
    {
        const QByteArray sheet1 = workbookTestSheet(
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Age</t></is></c>"
            "<c r=\"C1\" t=\"str\"><f>X()</f><v>Sum</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>41.50</v></c><c r=\"C2\" t=\"b\"><v>1</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\"><v>45292</v></c><c r=\"C3\" t=\"b\"><v>0</v></c></row>"
            "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>x</v></c><c r=\"B4\" t=\"s\"><v>9</v></c><c r=\"C4\" t=\"e\"><v>#N/A</v></c></row>");
        const QByteArray sheet2 = workbookTestSheet("<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>x</t></is></c></row>");
        const QByteArray bytes = sheetArchives::workbook({ { "People", sheet1 }, { "Only B2", sheet2 }, { "Blank", workbookTestSheet("") } },
                                                         { { "xl/sharedStrings.xml", kWorkbookTestShared } });
        const auto buffer = XlsxBuffer::fromBytes(bytes);
        QCOMPARE(buffer->sheetNames(), (QStringList { "People", "Only B2", "Blank" }));
        QCOMPARE(buffer->activeSheetName(), std::optional<QString>(QStringLiteral("People")));
        QCOMPARE(buffer->headersFor("People"), (QStringList { "Name", "Age", "Sum" }));
        QCOMPARE(buffer->bodyFor("People"), (SheetRows { { "Mary" "x", "41.50", "TRUE" }, { "A&B", "45292", "FALSE" }, { "", "", "#N/A" } }));
        QCOMPARE(buffer->bodyFor("Only B2"), (SheetRows { { "", "x" } }));
        QCOMPARE(buffer->headersFor("Only B2"), (QStringList { "", "" }));
        QCOMPARE(buffer->headersFor("Blank"), QStringList());
        QCOMPARE(buffer->bodyFor("Missing"), SheetRows());
        QCOMPARE(buffer->serialize(), bytes);
        QVERIFY(!buffer->isDirty());
    }

    void rowsAndColumnsFollowTheReferences_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<SheetRows>("grid");
        QTest::newRow("row without r is ignored")
            << QByteArray("<row><c r=\"A1\" t=\"inlineStr\"><is><t>lost</t></is></c></row>"
                          "<row r=\"2\"><c r=\"A2\"><v>kept</v></c></row>")
            << SheetRows { { "" }, { "kept" } };
        QTest::newRow("empty value widens every row")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>a</v></c></row><row r=\"3\"><c r=\"D3\"><v></v></c></row>")
            << SheetRows { { "a", "", "", "" } };
        QTest::newRow("later row of one number replaces values")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>old</v></c></row><row r=\"1\"><c r=\"B1\"><v>new</v></c></row>")
            << SheetRows { { "", "new" } };
        QTest::newRow("cell without reference is skipped")
            << QByteArray("<row r=\"1\"><c><v>lost</v></c><c r=\"a1\"><v>lower</v></c><c r=\"11\"><v>no</v></c></row>")
            << SheetRows { { "lower" } };
        QTest::newRow("no values at all") << QByteArray("<row r=\"1\"><c r=\"C1\"/></row>") << SheetRows {};
    }
    void rowsAndColumnsFollowTheReferences()
    {
        QFETCH(QByteArray, rows);
        QFETCH(SheetRows, grid);
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::workbook({ { "S", workbookTestSheet(rows) } }));
        QCOMPARE(buffer->sheet("S")->rows, grid);
    }

    // Absolute and relative targets name the same entry; a missing part or target skips the sheet, and a
    // repeated name keeps the first place with the last grid. Prefixed elements are not ours.
    void resolvesSheetParts()
    {
        const QByteArray book = "<workbook xmlns:r=\"urn:r\"><sheets>"
                                "<sheet name=\"Abs\" r:id=\"r1\"/><sheet name=\"Rel\" id=\"r2\"/>"
                                "<sheet name=\"NoTarget\" r:id=\"r9\"/><sheet name=\"NoPart\" r:id=\"r3\"/>"
                                "<sheet name=\"Abs\" r:id=\"r4\"/><x:sheet xmlns:x=\"urn:x\" name=\"Prefixed\" r:id=\"r1\"/>"
                                "</sheets></workbook>";
        const QByteArray rels = "<Relationships><Relationship Id=\"r1\" Target=\"/xl/worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"r2\" Target=\"worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"r3\" Target=\"worksheets/gone.xml\"/>"
                                "<Relationship Id=\"r4\" Target=\"worksheets/sheet2.xml\"/></Relationships>";
        const QByteArray bytes = sheetArchives::storedZip({
            { "xl/workbook.xml", book },
            { "xl/_rels/workbook.xml.rels", rels },
            { "xl/worksheets/sheet1.xml", workbookTestSheet("<row r=\"1\"><c r=\"A1\"><v>early</v></c></row>") },
            { "xl/worksheets/sheet1.xml", workbookTestSheet("<row r=\"1\"><c r=\"A1\"><v>one</v></c></row>") },
            { "xl/worksheets/sheet2.xml", workbookTestSheet("<row r=\"1\"><c r=\"A1\"><v>two</v></c></row>") },
        });
        const auto buffer = XlsxBuffer::fromBytes(bytes);
        QCOMPARE(buffer->sheetNames(), (QStringList { "Abs", "Rel" }));
        QCOMPARE(buffer->headersFor("Abs"), QStringList { "two" });
        QCOMPARE(buffer->headersFor("Rel"), QStringList { "one" });

        const auto bare = XlsxBuffer::fromBytes(sheetArchives::storedZip({ { "xl/other.xml", "<x/>" } }));
        QVERIFY(bare->sheetNames().isEmpty());
        QVERIFY(!bare->activeSheetName());
    }

    // A sheet that names the last cell a sheet can have keeps its grid within the cell and column bounds.
    void farCellStaysWithinTheBounds()
    {
        const QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>start</v></c></row>"
                                "<row r=\"1048576\"><c r=\"XFD1048576\"><v>end</v></c></row>";
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::workbook({ { "Far", workbookTestSheet(rows) } }));
        const XlsxSheet* sheet = buffer->sheet("Far");
        QVERIFY(sheet->truncated);
        QCOMPARE(int(sheet->rows.first().size()), kMaxWorkbookSheetColumns);
        QVERIFY(qint64(sheet->rows.size()) * sheet->rows.first().size() <= kMaxWorkbookSheetCells);
        QCOMPARE(sheet->rows.first().first(), QStringLiteral("start"));
        QCOMPARE(xlsxColumnRefToIndex("XFD1048576"), qint64(16383));
        QCOMPARE(xlsxColumnRefToIndex("AA3"), qint64(26));
        QVERIFY(xlsxColumnRefToIndex(QString(40, u'Z') + "1") > kMaxWorkbookSheetColumns);
        QCOMPARE(xlsxColumnRefToIndex("1A"), qint64(-1));
    }

    void unreadableWorkbooksFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = workbookTestSheet("<row r=\"1\"><c r=\"A1\"><v>a</v></c></row>");
        QTest::newRow("not an archive") << QByteArray("name,qty\n") << "The file is not a readable workbook archive.";
        QTest::newRow("sheet not UTF-8")
            << sheetArchives::workbook({ { "S", QByteArray("<worksheet>\xff</worksheet>") } })
            << "The workbook part xl/worksheets/sheet1.xml is not valid UTF-8.";
        QTest::newRow("shared strings not well-formed")
            << sheetArchives::workbook({ { "S", good } }, { { "xl/sharedStrings.xml", "<sst><si>" } })
            << "The workbook part xl/sharedStrings.xml is not well-formed XML";
        QTest::newRow("workbook not well-formed")
            << sheetArchives::storedZip({ { "xl/workbook.xml", "<workbook><sheets>" } })
            << "The workbook part xl/workbook.xml is not well-formed XML";
    }
    void unreadableWorkbooksFail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY2(workbookTestFailure(bytes).startsWith(message), qPrintable(workbookTestFailure(bytes)));
        QVERIFY(QCoro::waitFor(workbookTestAsyncFailure(bytes)).startsWith(message));
    }

    // The unzipped size is counted as it is read: a part past the bound stops the reading.
    void unzippedBytesAreBounded()
    {
        QByteArray huge = "<sst>";
        huge.append(QByteArray(kMaxWorkbookUnzippedBytes, ' '));
        huge.append("</sst>");
        const QByteArray bytes = sheetArchives::workbook({ { "S", workbookTestSheet("") } }, { { "xl/sharedStrings.xml", huge } });
        huge.clear();
        QCOMPARE(workbookTestFailure(bytes), QStringLiteral("The workbook is too large to show here."));
    }

    void exportsASheetAsCsv()
    {
        const QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>a</v></c><c r=\"B1\"><v>b,c</v></c></row>"
                                "<row r=\"2\"><c r=\"A2\"><v>say \"x\"</v></c></row><row r=\"3\"><c r=\"A3\"><v>d</v></c></row>";
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::workbook({ { "S", workbookTestSheet(rows) } }));
        QCOMPARE(buffer->exportSheetAsCsv("S"), QByteArray("a,\"b,c\"\r\n\"say \"\"x\"\"\",\r\nd,\r\n"));
        QCOMPARE(buffer->exportSheetAsCsv("Nope"), QByteArray());
    }

    void activeSheetNotifiesOnChangeOnly()
    {
        const auto buffer = XlsxBuffer::fromBytes(sheetArchives::workbook({ { "A", workbookTestSheet("") }, { "B", workbookTestSheet("") } }));
        QSignalSpy changed(buffer.get(), &ChangeNotifier::changed);
        buffer->setActiveSheetName("A");
        QCOMPARE(changed.count(), 0);
        buffer->setActiveSheetName("B");
        buffer->setActiveSheetName("B");
        QCOMPARE(changed.count(), 1);
        QVERIFY(!buffer->isDirty());
    }

    // The panel's builders: the workbook is read on a worker thread and the CSV at once.
    void registeredBuildersMakeTheBuffers()
    {
        const QByteArray bytes = sheetArchives::workbook({ { "S", workbookTestSheet("<row r=\"1\"><c r=\"A1\"><v>a</v></c></row>") } });
        const std::shared_ptr<EditableArtifact> workbook = QCoro::waitFor(BufferRegistry::buildAsync(DocumentFormat::xlsx, bytes));
        auto* xlsx = qobject_cast<XlsxBuffer*>(workbook.get());
        QVERIFY(xlsx);
        QCOMPARE(xlsx->thread(), QThread::currentThread());
        QCOMPARE(xlsx->headersFor("S"), QStringList { "a" });
        const std::shared_ptr<EditableArtifact> csv = QCoro::waitFor(BufferRegistry::buildAsync(DocumentFormat::csv, "a,b"));
        QVERIFY(qobject_cast<CsvBuffer*>(csv.get()));
        QCOMPARE(csv->kind(), QStringLiteral("csv"));
    }
};

QUENBY_TEST(WorkbookBufferTest)
#include "workbook_buffer_test.moc"
