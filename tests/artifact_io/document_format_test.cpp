#include "test_registry.h"

#include "models/attachment.h"
#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/document_format.h"

#include <QBuffer>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<DocumentFormat>)

namespace {

QByteArray formatLe(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
    return bytes;
}

// One stored (uncompressed) local entry per name, as a real ZIP container starts.
QByteArray formatZipOf(const QList<QByteArray>& names)
{
    QByteArray zip;
    for (const QByteArray& name : names) {
        const QByteArray data = "<xml/>";
        zip += QByteArray("PK\x03\x04", 4) + formatLe(20, 2) + formatLe(0, 2) + formatLe(0, 2) + formatLe(0, 4)
            + formatLe(0, 4) + formatLe(quint32(data.size()), 4) + formatLe(quint32(data.size()), 4)
            + formatLe(quint32(name.size()), 2) + formatLe(0, 2) + name + data;
    }
    return zip;
}

class FormatTestBuffer : public Artifact {
public:
    explicit FormatTestBuffer(bool editable) : editable_(editable) {}
    QString kind() const override { return QStringLiteral("markdown"); }
    QString fingerprint() const override { return QStringLiteral("fp"); }
    bool isEditable() const override { return editable_; }
    QByteArray serialize() const override { return "# hi\n"; }

private:
    bool editable_;
};

} // namespace

class DocumentFormatTest : public QObject {
    Q_OBJECT
private slots:
    void constantsFollowTheFormat()
    {
        QCOMPARE(toString(DocumentFormat::csv), QStringLiteral("DocumentFormat.csv"));
        QCOMPARE(fileExtension(DocumentFormat::deck), QStringLiteral("vuvoz.html"));
        QCOMPARE(contentType(DocumentFormat::audio), QStringLiteral("audio/mpeg"));
        QCOMPARE(attachmentFileType(DocumentFormat::video), AttachmentFileType::VIDEO);
        QCOMPARE(attachmentFileType(DocumentFormat::pdf), AttachmentFileType::DOCUMENT);
        QVERIFY(!isMedia(DocumentFormat::xlsx));
        QVERIFY(isMedia(DocumentFormat::magazine));
    }

    void fromPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<DocumentFormat>>("expected");
        QTest::newRow("upper-case extension") << "https://f.test/a/REPORT.PDF" << std::optional(DocumentFormat::pdf);
        QTest::newRow("deck before a query") << "/files/pitch.vuvoz.html?v=2" << std::optional(DocumentFormat::deck);
        QTest::newRow("magazine") << "spring.magazine.html" << std::optional(DocumentFormat::magazine);
        QTest::newRow("no dot") << "/files/readme" << std::optional<DocumentFormat>();
        QTest::newRow("dot last") << "notes." << std::optional<DocumentFormat>();
        QTest::newRow("a dotted query hides the extension") << "https://f.test/notes.md?v=1.2" << std::optional<DocumentFormat>();
        QTest::newRow("doc is a Word file") << "old.doc" << std::optional(DocumentFormat::docx);
        QTest::newRow("m4a is audio") << "take.m4a#t=3" << std::optional(DocumentFormat::audio);
    }
    void fromPath()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<DocumentFormat>, expected);
        QCOMPARE(DocumentFormatDetector::fromPath(input), expected);
    }

    void fromUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<DocumentFormat>>("expected");
        QTest::newRow("path wins") << "https://f.test/a.csv?format=pdf" << std::optional(DocumentFormat::csv);
        QTest::newRow("format, any case") << "https://f.test/dl?format=CSV" << std::optional(DocumentFormat::csv);
        QTest::newRow("ext") << "https://f.test/dl?ext=m4a" << std::optional(DocumentFormat::audio);
        QTest::newRow("format before ext") << "https://f.test/dl?ext=mp3&format=png" << std::optional(DocumentFormat::image);
        QTest::newRow("signed pdf tail") << "https://s.test/o/123/pdf?sig=abc" << std::optional(DocumentFormat::pdf);
        QTest::newRow("exp and uid sign too") << "https://s.test/o/123/pdf?exp=1&uid=2" << std::optional(DocumentFormat::pdf);
        QTest::newRow("unsigned pdf tail") << "https://s.test/o/123/pdf?exp=1" << std::optional<DocumentFormat>();
        QTest::newRow("unparsable") << "http://[::1" << std::optional<DocumentFormat>();
    }
    void fromUrl()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<DocumentFormat>, expected);
        QCOMPARE(DocumentFormatDetector::fromUrl(input), expected);
    }

    void fromKindIsExact()
    {
        QCOMPARE(DocumentFormatDetector::fromKind(QStringLiteral("magazine")), std::optional(DocumentFormat::magazine));
        QCOMPARE(DocumentFormatDetector::fromKind(QStringLiteral("PDF")), std::optional<DocumentFormat>());
        QCOMPARE(DocumentFormatDetector::fromKind(std::nullopt), std::optional<DocumentFormat>());
        QCOMPARE(DocumentFormatDetector::iconForKind(QStringLiteral("PDF")), QChar(0xE0CC));
        QCOMPARE(DocumentFormatDetector::iconForKind(QStringLiteral("zip")), QChar(0xE0C0));
    }

    void fromBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<DocumentFormat>>("expected");
        QTest::newRow("empty") << QByteArray() << std::optional<DocumentFormat>();
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n") << std::optional(DocumentFormat::pdf);
        QTest::newRow("three bytes of the pdf signature") << QByteArray("%PD") << std::optional(DocumentFormat::markdown);
        QTest::newRow("word container") << formatZipOf({ "[Content_Types].xml", "word/document.xml" }) << std::optional(DocumentFormat::docx);
        QTest::newRow("powerpoint container") << formatZipOf({ "[Content_Types].xml", "ppt/presentation.xml" }) << std::optional(DocumentFormat::pptx);
        QTest::newRow("workbook container") << formatZipOf({ "[Content_Types].xml", "xl/workbook.xml" }) << std::optional(DocumentFormat::xlsx);
        QTest::newRow("other zip") << formatZipOf({ "photos/a.jpg" }) << std::optional(DocumentFormat::xlsx);
        QTest::newRow("csv at two commas a line") << QByteArray("a,b,c\n1,2,3") << std::optional(DocumentFormat::csv);
        QTest::newRow("one comma a line") << QByteArray("a,b\n1,2") << std::optional(DocumentFormat::markdown);
        QTest::newRow("no line feed") << QByteArray("a,b,c,d,e,f,g") << std::optional(DocumentFormat::markdown);
        QTest::newRow("only the first 1024 bytes count") << (QByteArray(1100, 'x') + "\na,b,c,d,e,f,g,h,i\n") << std::optional(DocumentFormat::markdown);
        QTest::newRow("binary is text") << QByteArray("\x01\x02\x03\x04", 4) << std::optional(DocumentFormat::markdown);
    }
    void fromBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<DocumentFormat>, expected);
        QCOMPARE(DocumentFormatDetector::fromBytes(bytes), expected);
    }

    void detectTriesThePathFirst()
    {
        QCOMPARE(DocumentFormatDetector::detect(QStringLiteral("x.csv"), QByteArray("%PDF-1")), std::optional(DocumentFormat::csv));
        QCOMPARE(DocumentFormatDetector::detect(QStringLiteral("download"), QByteArray("%PDF-1")), std::optional(DocumentFormat::pdf));
        QCOMPARE(DocumentFormatDetector::detect(QStringLiteral("download")), std::optional<DocumentFormat>());
        QVERIFY(DocumentFormatDetector::isSvg(QStringLiteral("https://f.test/Logo.SVG?x=1")));
        QVERIFY(!DocumentFormatDetector::isSvg(QStringLiteral("https://f.test/logo.png?f=.svg")));
    }

    void canSaveToSourceNeedsAnEditableBufferAndASaveUrl()
    {
        OpenArtifact open;
        open.artifact = std::make_shared<FormatTestBuffer>(true);
        open.source = InlineSource {};
        QVERIFY(!open.canSaveToSource());
        open.source = UrlSource { QStringLiteral("https://f.test/a.md"), std::nullopt };
        QVERIFY(!open.canSaveToSource());
        open.source = UrlSource { QStringLiteral("https://f.test/a.md"), QStringLiteral("/documents/d1/content") };
        QVERIFY(open.canSaveToSource());
        open.artifact = std::make_shared<FormatTestBuffer>(false);
        QVERIFY(!open.canSaveToSource());
        QCOMPARE(OpenArtifact::newId().size(), 36);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own extension, any case") << "Q3 plan.MD" << "md" << "" << "Q3 plan.md";
        QTest::newRow("separators replaced") << "a/b:c" << "csv" << "" << "a_b_c.csv";
        QTest::newRow("traversal stays in the name") << "../../etc/passwd" << "md" << "" << ".._..md";
        QTest::newRow("other extension dropped") << "report.final" << "pdf" << "" << "report.pdf";
        QTest::newRow("leading dot kept") << ".env" << "md" << "" << ".env.md";
        QTest::newRow("suffix") << "Deck" << "pdf" << " (copy)" << "Deck (copy).pdf";
        QTest::newRow("empty title") << "" << "pdf" << "" << ".pdf";
        QTest::newRow("trailing dot") << "notes." << "md" << "" << "notes.md";
    }
    void fileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(ArtifactIO::documentFilenameWithExtension(title, extension, suffix), expected);
    }
};

QUENBY_TEST(DocumentFormatTest)
#include "document_format_test.moc"
