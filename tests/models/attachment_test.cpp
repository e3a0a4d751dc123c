#include "test_registry.h"

#include "models/attachment.h"
#include "models/bound_artifact.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject attachmentJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// The exact bytes a writer must give, written compact with single quotes.
QByteArray attachmentBytes(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class AttachmentTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheServerHolds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("name and contentType only")
            << QByteArray("{'name': 'a.pdf', 'contentType': 'application/pdf'}")
            << QByteArray("{'id':'','url':null,'fileName':'a.pdf','fileType':'DOCUMENT','mimeType':'application/pdf','size':0}");
        QTest::newRow("fileName and mimeType win over name and contentType")
            << QByteArray("{'id': '1', 'url': 'https://x/1', 'fileName': 'b.png', 'name': 'no', 'mimeType': 'image/png', 'contentType': 'no', 'size': 12, 'fileType': 'image'}")
            << QByteArray("{'id':'1','url':'https://x/1','fileName':'b.png','fileType':'IMAGE','mimeType':'image/png','size':12}");
        QTest::newRow("unknown file type is a document, default media type")
            << QByteArray("{'fileType': 'spreadsheet'}")
            << QByteArray("{'id':'','url':null,'fileName':'','fileType':'DOCUMENT','mimeType':'application/octet-stream','size':0}");
    }
    void readsWhatTheServerHolds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        const std::optional<Attachment> a = Attachment::fromJson(attachmentJson(json));
        QVERIFY(a);
        QCOMPARE(a->uploadStatus, UploadStatus::success);
        QCOMPARE(a->uploadProgress, 100);
        QVERIFY(!a->localPath && !a->errorMessage && !a->duplicateOf);
        QCOMPARE(a->toJson().toJson(), attachmentBytes(written));
    }

    void wrongKindsFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("fractional size") << QByteArray("{'size': 12.5}") << "attachment.size: expected whole number, got number";
        QTest::newRow("size as text") << QByteArray("{'size': '12'}") << "attachment.size: expected whole number, got string";
        QTest::newRow("id a number") << QByteArray("{'id': 7}") << "attachment.id: expected string, got number";
        QTest::newRow("fileType a number") << QByteArray("{'fileType': 1}") << "attachment.fileType: expected string, got number";
        QTest::newRow("name a number when fileName is missing") << QByteArray("{'name': 1}") << "attachment.name: expected string, got number";
    }
    void wrongKindsFailTheRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString got;
        QVERIFY(!Attachment::fromJson(attachmentJson(json), &got));
        QCOMPARE(got, error);
    }

    void localFileAndCopies()
    {
        const Attachment staged = Attachment::fromLocalFile("Clip.MP4", "local-1", "/tmp/Clip.MP4", "video/mp4", 1536);
        QCOMPARE(staged.fileType, AttachmentFileType::VIDEO);
        QCOMPARE(staged.uploadStatus, UploadStatus::pending);
        QCOMPARE(staged.extension(), QStringLiteral("mp4"));
        QCOMPARE(staged.formattedSize(), QStringLiteral("1.5 KB"));
        // Upload state is never sent.
        QCOMPARE(staged.toJson().toJson(),
                 attachmentBytes("{'id':'local-1','url':null,'fileName':'Clip.MP4','fileType':'VIDEO','mimeType':'video/mp4','size':1536}"));

        Attachment::Changes done;
        done.id = "srv-9";
        done.url = "https://files/9";
        done.uploadStatus = UploadStatus::success;
        done.uploadProgress = 100;
        done.mimeType = "image/png"; // the file type stays what it was
        const Attachment uploaded = staged.copyWith(done);
        QCOMPARE(uploaded.id, QStringLiteral("srv-9"));
        QCOMPARE(uploaded.url, std::optional<QString>("https://files/9"));
        QCOMPARE(uploaded.localPath, staged.localPath);
        QCOMPARE(uploaded.fileType, AttachmentFileType::VIDEO);
        QCOMPARE(uploaded.copyWith({}).url, uploaded.url); // nothing given clears nothing
    }

    void sizeWording_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("wording");
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("kilobytes from 1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("last kilobyte value") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("megabytes") << qint64(5 * 1048576 + 524288) << "5.5 MB";
    }
    void sizeWording()
    {
        QFETCH(qint64, size);
        QFETCH(QString, wording);
        Attachment a;
        a.size = size;
        QCOMPARE(a.formattedSize(), wording);
    }
};

class BoundArtifactTest : public QObject {
    Q_OBJECT
private slots:
    void onlyAnIdReadsAndWritesTheMinimum()
    {
        const BoundArtifact a = *BoundArtifact::fromJson(attachmentJson("{'id': 'art-1'}"));
        QCOMPARE(a.artifactId, QStringLiteral("art-1"));
        QCOMPARE(a.role, BoundArtifactRole::referenced);
        QVERIFY(!a.summary && !a.downloadUrl && !a.boundAt && !a.savedAt && !a.isCurrent);
        QCOMPARE(a.toJson().toJson(), attachmentBytes("{'artifactId':'art-1','kind':'','fileName':'','role':'REFERENCED'}"));
    }

    void readsEveryField()
    {
        const BoundArtifact a = *BoundArtifact::fromJson(attachmentJson("{"
            " 'artifactId': 'a', 'id': 'no', 'kind': 'report', 'fileName': 'r.pdf', 'role': 'derived',"
            " 'summary': 's', 'url': 'https://d', 'refreshUrl': 'https://r',"
            " 'boundAt': '2024-05-01T10:00:00+02:00', 'parentArtifactId': 'p', 'fingerprint': 'f',"
            " 'renderPath': '/r', 'savedAt': '2024-05-01T09:30:15.250', 'isCurrent': true,"
            " 'documentId': 'd', 'recipeFileId': 'rf'}"));
        QCOMPARE(a.role, BoundArtifactRole::derived);
        QCOMPARE(a.downloadUrl, std::optional<QString>("https://d"));
        QCOMPARE(a.toJson().toJson(), attachmentBytes("{"
            "'artifactId':'a','kind':'report','fileName':'r.pdf','role':'DERIVED',"
            "'summary':'s','downloadUrl':'https://d','refreshUrl':'https://r',"
            "'boundAt':'2024-05-01T08:00:00.000Z','parentArtifactId':'p','fingerprint':'f',"
            "'renderPath':'/r','savedAt':'2024-05-01T09:30:15.250','isCurrent':true,"
            "'documentId':'d','recipeFileId':'rf'}"));
    }

    void times_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("hasBoundAt");
        QTest::addColumn<bool>("hasSavedAt");
        QTest::newRow("number under savedAt is no time") << QByteArray("{'savedAt': 5}") << false << false << false;
        QTest::newRow("number under boundAt fails") << QByteArray("{'boundAt': 5}") << true << false << false;
        QTest::newRow("unparsable boundAt is no time") << QByteArray("{'boundAt': 'yesterday'}") << false << false << false;
        QTest::newRow("space-separated time parses") << QByteArray("{'boundAt': '2024-05-01 10:00:00Z'}") << false << true << false;
        QTest::newRow("wrong kind for isCurrent fails") << QByteArray("{'isCurrent': 'yes'}") << true << false << false;
        QTest::newRow("wrong kind for summary fails") << QByteArray("{'summary': 1}") << true << false << false;
    }
    void times()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(bool, hasBoundAt);
        QFETCH(bool, hasSavedAt);
        const std::optional<BoundArtifact> a = BoundArtifact::fromJson(attachmentJson(json));
        QCOMPARE(!a, fails);
        if (fails)
            return;
        QCOMPARE(a->boundAt.has_value(), hasBoundAt);
        QCOMPARE(a->savedAt.has_value(), hasSavedAt);
    }

    void aMalformedArtifactFailsTheWholeList()
    {
        const QJsonArray list = QJsonDocument::fromJson(
            attachmentBytes("[{'artifactId':'a1'},5,{'id':'a2','role':'created'}]")).array();
        const auto read = BoundArtifact::listFromJson(list);
        QVERIFY(read);
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->at(1).role, BoundArtifactRole::created);

        QJsonArray broken = list;
        broken.append(attachmentJson("{'id': 'a3', 'isCurrent': 'yes'}"));
        QString error;
        QVERIFY(!BoundArtifact::listFromJson(broken, &error));
        QCOMPARE(error, QStringLiteral("[3] artifact.isCurrent: expected bool, got string"));
    }
};

QUENBY_TEST(AttachmentTest)
QUENBY_TEST(BoundArtifactTest)

#include "attachment_test.moc"
