#include "test_registry.h"

#include "widgets/chat/link_classification.h"

#include <QTest>

using OptText = std::optional<QString>;

class LinkClassificationTest : public QObject {
    Q_OBJECT
private slots:
    void classifies_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<int>("kind");
        QTest::addColumn<OptText>("entityId");
        QTest::addColumn<OptText>("fileName");
        QTest::addColumn<OptText>("extension");
        const OptText none;
        auto add = [](const char* name, const QString& href, LinkKind kind, OptText id, OptText file, OptText ext) {
            QTest::newRow(name) << href << int(kind) << id << file << ext;
        };
        add("task", "/tasks/abc123", LinkKind::task, "abc123", none, none);
        add("task with tail", "/tasks/abc123/edit?x=1#y", LinkKind::task, "abc123", none, none);
        add("task query first", "/tasks/abc?x=/y", LinkKind::task, "abc", none, none);
        add("bare prefix", "/tasks/", LinkKind::external, none, none, none);
        add("prefix then query", "/tasks/?x=1", LinkKind::external, none, none, none);
        add("trimmed goal", "  /goals/g1 \n", LinkKind::goal, "g1", none, none);
        add("decision", "/decisions/d1", LinkKind::decision, "d1", none, none);
        add("prefix beats extension", "/notes/readme.md", LinkKind::note, "readme.md", none, none);
        add("subject", "/subjects/s", LinkKind::subject, "s", none, none);
        add("report", "/reports/r", LinkKind::report, "r", none, none);
        add("input stream", "/input-streams/i", LinkKind::inputStream, "i", none, none);
        add("playbook", "/playbooks/p", LinkKind::playbook, "p", none, none);
        add("contact", "/contacts/c", LinkKind::contact, "c", none, none);
        add("calendar", "/calendar/e", LinkKind::calendarEvent, "e", none, none);
        add("team member", "/team/member/m", LinkKind::teamMember, "m", none, none);
        add("broadcast", "/broadcast/b", LinkKind::broadcast, "b", none, none);
        add("prefix is case-sensitive", "/Tasks/abc", LinkKind::external, none, none, none);
        add("absolute entity path", "https://x.test/tasks/abc", LinkKind::external, none, none, none);
        add("image upper case", "https://x.test/a/Photo.JPG?size=2", LinkKind::image, none, "Photo.JPG", "jpg");
        add("relative image", "pics/cat.webp", LinkKind::image, none, "cat.webp", "webp");
        add("video", "https://x.test/v/clip.mov#t=3", LinkKind::video, none, "clip.mov", "mov");
        add("pdf", "https://x.test/r.pdf", LinkKind::pdf, none, "r.pdf", "pdf");
        add("doc", "https://x.test/report.docx", LinkKind::doc, none, "report.docx", "docx");
        add("text doc", "notes.txt", LinkKind::doc, none, "notes.txt", "txt");
        add("spreadsheet", "https://x.test/d/sales.csv", LinkKind::spreadsheet, none, "sales.csv", "csv");
        add("double extension", "https://x.test/file.tar.gz", LinkKind::external, none, none, none);
        add("dot in folder", "https://x.test/docs.old/readme", LinkKind::external, none, none, none);
        add("trailing dot", "https://x.test/a/file.", LinkKind::external, none, none, none);
        add("signed pdf sig", "https://x.test/files/123/pdf?sig=abc", LinkKind::pdf, none, none, "pdf");
        add("signed pdf exp uid", "https://x.test/files/123/PDF/?exp=1&uid=2", LinkKind::pdf, none, none, "pdf");
        add("exp alone", "https://x.test/files/123/pdf?exp=1", LinkKind::external, none, none, none);
        add("signed non-pdf tail", "https://x.test/files/123/raw?sig=1", LinkKind::external, none, none, none);
        add("empty", "   ", LinkKind::external, none, none, none);
        add("plain web page", "https://example.test/about", LinkKind::external, none, none, none);
    }

    void classifies()
    {
        QFETCH(QString, href);
        QFETCH(int, kind);
        QFETCH(OptText, entityId);
        QFETCH(OptText, fileName);
        QFETCH(OptText, extension);
        const LinkClassification found = classifyLink(href);
        QCOMPARE(linkKindText(found.kind), linkKindText(LinkKind(kind)));
        QCOMPARE(found.entityId, entityId);
        QCOMPARE(found.fileName, fileName);
        QCOMPARE(found.extension, extension);
    }

    void signedLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("sig") << "https://x.test/a?sig=" << true;
        QTest::newRow("exp and uid") << "https://x.test/a?uid=1&exp=2" << true;
        QTest::newRow("exp alone") << "https://x.test/a?exp=2" << false;
        QTest::newRow("uid alone") << "https://x.test/a?uid=2" << false;
        QTest::newRow("no query") << "https://x.test/a" << false;
        QTest::newRow("unparsable") << "http://x test/%zz?sig=1" << false;
    }

    void signedLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, isSigned);
        QCOMPARE(isSignedExpiringUrl(url), isSigned);
    }

    void kindTextAndGroups()
    {
        QCOMPARE(linkKindText(LinkKind::calendarEvent), QStringLiteral("LinkKind.calendarEvent"));
        QCOMPARE(linkKindText(LinkKind::external), QStringLiteral("LinkKind.external"));
        QVERIFY(isEntityLinkKind(LinkKind::broadcast));
        QVERIFY(!isEntityLinkKind(LinkKind::image));
        QVERIFY(isFileLinkKind(LinkKind::spreadsheet));
        QVERIFY(!isFileLinkKind(LinkKind::video));
    }
};

QUENBY_TEST(LinkClassificationTest)
#include "link_classification_test.moc"
