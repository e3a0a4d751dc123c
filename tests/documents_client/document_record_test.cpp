#include "test_registry.h"

#include "models/document.h"
#include "models/document_library.h"
#include "models/document_source.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject recordTestJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

std::optional<Document> recordTestRead(const char* extra)
{
    QByteArray text = R"({"createdAt": "2026-03-01T10:00:00Z")";
    if (*extra)
        text += QByteArray(", ") + extra;
    text += "}";
    return Document::fromJson(QJsonDocument::fromJson(text).object());
}

} // namespace

class DocumentRecordTest : public QObject {
    Q_OBJECT
private slots:
    void bareDocumentTakesTheDefaults()
    {
        const std::optional<Document> d = Document::fromJson(recordTestJson(R"({"documentId": "d1", "createdAt": "2026-03-01T10:00:00Z"})"));
        QVERIFY(d);
        QCOMPARE(d->id, QStringLiteral("d1"));
        QVERIFY(d->jobId.isEmpty() && d->fileName.isEmpty() && d->fileType.isEmpty());
        QVERIFY(d->tags.isEmpty() && d->depicts.isEmpty());
        QVERIFY(!d->status && !d->documentUrl && !d->linked);
        QCOMPARE(d->origin, DocumentOrigin::upload);
        QVERIFY(!d->hasProcessingJob && !d->canSave);
        QCOMPARE(d->createdAt.timeSpec(), Qt::UTC);
    }

    void fallbackKeysAndEnumerations_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status"); // -1: none
        QTest::addColumn<bool>("agent");
        QTest::newRow("id wins") << QString::fromUtf8(R"("id": "a", "documentId": "b")") << QStringLiteral("a") << -1 << false;
        QTest::newRow("null id falls back") << QString::fromUtf8(R"("id": null, "documentId": "b")") << QStringLiteral("b") << -1 << false;
        QTest::newRow("lower-case ready") << QString::fromUtf8(R"("processingStatus": "ready")") << QStringLiteral("") << int(DocumentStatus::ready) << false;
        QTest::newRow("mixed-case status key") << QString::fromUtf8(R"("status": "Failed")") << QStringLiteral("") << int(DocumentStatus::failed) << false;
        QTest::newRow("unknown word hides status") << QString::fromUtf8(R"("processingStatus": "done", "status": "READY")") << QStringLiteral("") << -1 << false;
        QTest::newRow("agent any case") << QString::fromUtf8(R"("origin": "aGeNt")") << QStringLiteral("") << -1 << true;
        QTest::newRow("other origin is upload") << QString::fromUtf8(R"("origin": "import")") << QStringLiteral("") << -1 << false;
    }
    void fallbackKeysAndEnumerations()
    {
        QFETCH(QString, extra);
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(bool, agent);
        const std::optional<Document> d = recordTestRead(extra.toUtf8().constData());
        QVERIFY(d);
        QCOMPARE(d->id, id);
        QCOMPARE(d->status ? int(*d->status) : -1, status);
        QCOMPARE(d->origin == DocumentOrigin::agent, agent);
    }

    void lenientFields()
    {
        const std::optional<Document> d = recordTestRead(
            R"("folderPath": " Plans", "thumbnailUrl": "   ", "linked": "yes", "hasProcessingJob": "true", "canSave": true,
               "depicts": [{"toKind": "product", "toId": "p1"}, 3, "x"], "size": 1234, "url": "https://f.example/a",
               "metadata": {"manuscript": true}, "updatedAt": "2026-03-02T08:00:00")");
        QVERIFY(d);
        QCOMPARE(d->folderPath, std::optional<QString>(QStringLiteral(" Plans")));
        QVERIFY(!d->thumbnailUrl);
        QVERIFY(!d->linked);
        QVERIFY(!d->hasProcessingJob);
        QVERIFY(d->canSave);
        QCOMPARE(d->depicts.size(), 1);
        QCOMPARE(d->depicts.first().toId, QStringLiteral("p1"));
        QCOMPARE(d->size, std::optional<qint64>(1234));
        QCOMPARE(d->documentUrl, std::optional<QString>(QStringLiteral("https://f.example/a")));
        QCOMPARE(d->metadata->value("manuscript").toBool(), true);
        QCOMPARE(d->updatedAt->timeSpec(), Qt::LocalTime);

        const std::optional<Document> blankFolder = recordTestRead(R"("folderPath": "   ", "linked": {"provider": "onedrive"})");
        QVERIFY(blankFolder && !blankFolder->folderPath);
        QVERIFY(blankFolder->linked);
        QCOMPARE(blankFolder->linked->provider, QStringLiteral("onedrive"));
        QVERIFY(blankFolder->linked->webViewLink.isEmpty());
    }

    void mistypedValuesFailTheWholeRecord_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("no createdAt") << QString::fromUtf8(R"({"id": "a"})");
        QTest::newRow("createdAt not a date") << QString::fromUtf8(R"({"id": "a", "createdAt": "yesterday"})");
        QTest::newRow("createdAt a number") << QString::fromUtf8(R"({"id": "a", "createdAt": 5})");
        QTest::newRow("fraction size") << QString::fromUtf8(R"({"createdAt": "2026-03-01T10:00:00Z", "size": 1.5})");
        QTest::newRow("number file name") << QString::fromUtf8(R"({"createdAt": "2026-03-01T10:00:00Z", "fileName": 7})");
        QTest::newRow("tag not text") << QString::fromUtf8(R"({"createdAt": "2026-03-01T10:00:00Z", "tags": ["a", 1]})");
        QTest::newRow("metadata text") << QString::fromUtf8(R"({"createdAt": "2026-03-01T10:00:00Z", "metadata": "x"})");
        QTest::newRow("uploadedBy list") << QString::fromUtf8(R"({"createdAt": "2026-03-01T10:00:00Z", "uploadedBy": []})");
    }
    void mistypedValuesFailTheWholeRecord()
    {
        QFETCH(QString, json);
        QString error;
        QVERIFY(!Document::fromJson(QJsonDocument::fromJson(json.toUtf8()).object(), &error));
        QVERIFY(!error.isEmpty());
    }

    void withStatusDropsTheErrorOnly()
    {
        const std::optional<Document> failed = recordTestRead(
            R"("id": "a", "processingStatus": "FAILED", "processingError": "bad scan", "linked": {"provider": "gdrive"},
               "depicts": [{"toKind": "person", "toId": "u1"}])");
        QVERIFY(failed);
        const Document again = failed->withStatus(DocumentStatus::processing);
        QCOMPARE(again.status, std::optional<DocumentStatus>(DocumentStatus::processing));
        QVERIFY(!again.processingError);
        QCOMPARE(again.id, failed->id);
        QCOMPARE(again.linked->provider, QStringLiteral("gdrive"));
        QCOMPARE(again.depicts.size(), 1);
        QCOMPARE(toWire(DocumentStatus::processing), QStringLiteral("PROCESSING"));
    }

    void sourceRecords()
    {
        const std::optional<DocumentSource> library = DocumentSource::fromJson(recordTestJson(R"({"id": "s1", "label": "Orlo"})"));
        QVERIFY(library && library->isOrlo());
        QCOMPARE(library->place(), QStringLiteral("Orlo"));
        QVERIFY(!library->account());
        const std::optional<DocumentSource> drive
            = DocumentSource::fromJson(QJsonObject {{"id", "s2"}, {"kind", "google-drive"}, {"label", QStringLiteral("Shop · a · b")}});
        QCOMPARE(drive->place(), QStringLiteral("Shop"));
        QCOMPARE(drive->account(), std::optional<QString>(QStringLiteral("a · b")));
        QVERIFY(!DocumentSource::fromJson(recordTestJson(R"({"label": "no id"})")));

        const std::optional<SourceEntry> entry = SourceEntry::fromJson(recordTestJson(R"({"id": "e", "modifiedAt": "soon", "sizeBytes": 12.7})"));
        QVERIFY(entry);
        QCOMPARE(entry->kind, QStringLiteral("file"));
        QVERIFY(!entry->modifiedAt);
        QCOMPARE(entry->sizeBytes, std::optional<qint64>(12));
        const std::optional<SourceEntry> dated = SourceEntry::fromJson(recordTestJson(R"({"id": "e", "modifiedAt": "2026-03-01T10:00:00Z"})"));
        QCOMPARE(dated->modifiedAt->timeSpec(), Qt::LocalTime);

        const std::optional<SourceTemplate> builtIn
            = SourceTemplate::fromJson(recordTestJson(R"({"id": "t", "connectionId": "c", "headers": ["A", 2, true]})"), false);
        QCOMPARE(builtIn->kind, QStringLiteral("sheet"));
        QVERIFY(!builtIn->connectionId);
        QCOMPARE(*builtIn->headers, (QStringList {"A", "2", "true"}));
        const std::optional<SourceTemplate> mine = SourceTemplate::fromJson(recordTestJson(R"({"id": "t", "connectionId": "c", "headers": ["A"]})"), true);
        QCOMPARE(mine->connectionId, std::optional<QString>(QStringLiteral("c")));
        QVERIFY(!mine->headers);

        const std::optional<DocumentFolders> folders
            = DocumentFolders::fromJson(recordTestJson(R"({"folders": [{"path": ""}, {"path": "A", "count": 3.9}, 4], "unfiled": 2.9})"));
        QCOMPARE(folders->folders.size(), 1);
        QCOMPARE(folders->folders.first().count, 3);
        QCOMPARE(folders->unfiled, 2);

        const std::optional<MadeSourceFile> made = MadeSourceFile::fromJson(recordTestJson(R"({"entry": "x"})"));
        QVERIFY(made && !made->entry && made->moved);
    }
};

QUENBY_TEST(DocumentRecordTest)
#include "document_record_test.moc"
