#include "test_registry.h"

#include "services/attachments/attachment_staging_controller.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

Attachment staged(const QString& id, UploadStatus status = UploadStatus::pending)
{
    Attachment a = Attachment::fromLocalFile(id + QStringLiteral(".pdf"), id, QStringLiteral("/tmp/") + id,
                                             QStringLiteral("application/pdf"), 10);
    a.uploadStatus = status;
    return a;
}

} // namespace

class AttachmentStagingTest : public QObject {
    Q_OBJECT
private slots:
    void notifiesOnlyWhenTheListChanges()
    {
        AttachmentStagingController controller;
        QSignalSpy changed(&controller, &ChangeNotifier::changed);
        controller.clear();
        controller.remove(QStringLiteral("none"));
        QCOMPARE(changed.count(), 0);

        controller.add(staged(QStringLiteral("a")));
        controller.add(staged(QStringLiteral("b")));
        controller.add(staged(QStringLiteral("a")));
        QCOMPARE(changed.count(), 3);

        Attachment replaced = staged(QStringLiteral("a"), UploadStatus::uploading);
        controller.update(QStringLiteral("a"), replaced);
        QCOMPARE(changed.count(), 4);
        // Only the first entry with that id is replaced.
        QCOMPARE(controller.attachments().at(0).uploadStatus, UploadStatus::uploading);
        QCOMPARE(controller.attachments().at(2).uploadStatus, UploadStatus::pending);

        // Every entry with the id goes, with one notification.
        controller.remove(QStringLiteral("a"));
        QCOMPARE(changed.count(), 5);
        QCOMPARE(controller.count(), 1);
        controller.clear();
        QCOMPARE(changed.count(), 6);
        QCOMPARE(controller.count(), 0);
    }

    void updateOfAnEntryNotStagedGoesToTheSessionSink()
    {
        AttachmentStagingController controller;
        QSignalSpy changed(&controller, &ChangeNotifier::changed);
        controller.update(QStringLiteral("moved"), staged(QStringLiteral("moved")));
        QCOMPARE(changed.count(), 0);

        QStringList forwarded;
        controller.setSessionSink([&](const QString& id, const Attachment& a) { forwarded << id + u'=' + a.fileName; });
        controller.update(QStringLiteral("moved"), staged(QStringLiteral("moved")));
        QCOMPARE(forwarded, QStringList { QStringLiteral("moved=moved.pdf") });
        QCOMPARE(changed.count(), 0);

        // A staged entry is updated here, not forwarded.
        controller.add(staged(QStringLiteral("here")));
        controller.update(QStringLiteral("here"), staged(QStringLiteral("here"), UploadStatus::success));
        QCOMPARE(forwarded.size(), 1);
    }

    void activeUploadsHoldTheSend_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("active");
        QTest::newRow("pending") << int(UploadStatus::pending) << true;
        QTest::newRow("uploading") << int(UploadStatus::uploading) << true;
        QTest::newRow("duplicate awaits an answer") << int(UploadStatus::duplicate) << true;
        QTest::newRow("success") << int(UploadStatus::success) << false;
        QTest::newRow("error") << int(UploadStatus::error) << false;
    }
    void activeUploadsHoldTheSend()
    {
        QFETCH(int, status);
        QFETCH(bool, active);
        AttachmentStagingController controller;
        QVERIFY(!controller.hasActiveUploads());
        controller.add(staged(QStringLiteral("done"), UploadStatus::success));
        controller.add(staged(QStringLiteral("x"), UploadStatus(status)));
        QCOMPARE(controller.hasActiveUploads(), active);
    }

    void generatedIdsCarryTheTime()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id = Attachment::generateId(QStringLiteral("photo.png"));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const auto match = QRegularExpression(QStringLiteral("^photo\\.png-(\\d+)-(\\d+)$")).match(id);
        QVERIFY2(match.hasMatch(), qPrintable(id));
        QVERIFY(match.captured(1).toLongLong() >= before && match.captured(1).toLongLong() <= after);
        const int micro = match.captured(2).toInt();
        QVERIFY(micro % 1000 == 0 && micro <= 999'000);
    }
};

QUENBY_TEST(AttachmentStagingTest)

#include "attachment_staging_test.moc"
