#include "test_registry.h"

#include "models/document_text_controller.h"
#include "services/artifact_panel/markdown_buffer.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

class MarkdownBufferTest : public QObject {
    Q_OBJECT
private slots:
    void typingAndDeletingLeavesItClean()
    {
        auto buffer = MarkdownBuffer::fromBytes("# Plan");
        QSignalSpy changes(buffer.get(), &Artifact::changed);
        DocumentTextController* controller = buffer->textController();
        controller->setValue(QStringLiteral("# Plan!"), 7, 7);
        QVERIFY(buffer->isDirty());
        QCOMPARE(changes.size(), 1);
        controller->setValue(QStringLiteral("# Plan"), 6, 6);
        QVERIFY(!buffer->isDirty());
        QCOMPARE(changes.size(), 2);
        // A cursor move is a controller change but no buffer change.
        controller->setSelection(2, 2);
        QCOMPARE(changes.size(), 2);
        // A further edit while dirty notifies once more.
        buffer->setText(QStringLiteral("a"));
        buffer->setText(QStringLiteral("ab"));
        QCOMPARE(changes.size(), 4);
        QVERIFY(buffer->isDirty());
    }

    void dirtyAndCleanNotifyOnlyOnChange()
    {
        auto buffer = MarkdownBuffer::fromBytes("x");
        QSignalSpy changes(buffer.get(), &Artifact::changed);
        buffer->markClean(QByteArray("y"));
        QCOMPARE(changes.size(), 0); // clean already: new bytes alone notify nobody
        QCOMPARE(*buffer->originalBytes(), QByteArray("y"));
        buffer->markDirty();
        buffer->markDirty();
        QCOMPARE(changes.size(), 1);
        buffer->revertToClean(); // the text is the clean text: nothing to put back
        QCOMPARE(changes.size(), 1);
        buffer->markManuscript(true);
        buffer->markManuscript(true);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(buffer->isManuscript(), std::optional<bool>(true));
    }

    void savingKeepsTheFingerprintAndTheNextKeyChangesIt()
    {
        auto buffer = MarkdownBuffer::fromBytes("v1");
        buffer->setText(QStringLiteral("v2"));
        const QString before = buffer->fingerprint();
        QCOMPARE(before, QString::fromLatin1(QCryptographicHash::hash("v2", QCryptographicHash::Sha256).toHex()));
        buffer->markClean(buffer->serialize());
        QVERIFY(!buffer->isDirty());
        QCOMPARE(buffer->cleanText(), QStringLiteral("v2"));
        QCOMPARE(buffer->fingerprint(), before);
        buffer->setText(QStringLiteral("v2."));
        QVERIFY(buffer->fingerprint() != before);
        buffer->revertToClean();
        QCOMPARE(buffer->text(), QStringLiteral("v2"));
        QVERIFY(!buffer->isDirty());
    }

    void loadsWhatItIsGiven_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pretty");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("json indented") << QByteArray(R"({"b":[1,2],"a":"x"})") << true
                                       << QStringLiteral("{\n  \"b\": [\n    1,\n    2\n  ],\n  \"a\": \"x\"\n}");
        QTest::newRow("json not asked") << QByteArray(R"({"a":1})") << false << QStringLiteral(R"({"a":1})");
        QTest::newRow("white space only") << QByteArray(" \n ") << true << QStringLiteral(" \n ");
        QTest::newRow("not json") << QByteArray("{broken") << true << QStringLiteral("{broken");
        QTest::newRow("malformed utf-8") << QByteArray("a\xff" "b") << false << QStringLiteral("a\uFFFDb");
    }
    void loadsWhatItIsGiven()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pretty);
        QFETCH(QString, text);
        auto buffer = MarkdownBuffer::fromBytes(bytes, pretty, QStringLiteral("json"));
        QCOMPARE(buffer->text(), text);
        QVERIFY(!buffer->isDirty());
        QCOMPARE(buffer->serialize(), text.toUtf8());
        QCOMPARE(buffer->fingerprint(), QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(*buffer->originalBytes(), bytes);
    }

    void aDisposedBufferIsSilent()
    {
        auto buffer = MarkdownBuffer::fromBytes("a");
        QSignalSpy changes(buffer.get(), &Artifact::changed);
        buffer->dispose();
        buffer->setText(QStringLiteral("b"));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(buffer->text(), QStringLiteral("a"));
    }
};

QUENBY_TEST(MarkdownBufferTest)
#include "markdown_buffer_test.moc"
