// Drive-file links: which texts are links to a file of a connected drive, and the slot that carries one
// from the router to the documents page.
#include "test_registry.h"

#include "config/product_web_site.h"
#include "state/pending_source_file_open.h"
#include "utils/source_file_link.h"

#include <QSignalSpy>
#include <QTest>

class SourceFileLinkTest : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isLink");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        const QString site = ProductWebSite::hostName();
        QTest::newRow("relative with a name") << "/documents?source=S1&open=I1&name=Plan" << true << "I1" << "Plan" << "S1";
        QTest::newRow("relative without a name") << "/documents?open=I1&source=S1&filter=recent" << true << "I1" << "" << "S1";
        QTest::newRow("encoded values") << "/documents?source=a%2Fb&open=x%20y&name=Q3%20plan.xlsx" << true << "x y" << "Q3 plan.xlsx" << "a/b";
        QTest::newRow("own host, any case") << "https://" + site.toUpper() + "/documents?source=S1&open=I1" << true << "I1" << "" << "S1";
        QTest::newRow("www host") << "https://www." + site + "/documents?source=S1&open=I1" << true << "I1" << "" << "S1";
        QTest::newRow("localhost over http") << "http://localhost:8080/documents?source=S1&open=I1" << true << "I1" << "" << "S1";
        QTest::newRow("loopback") << "http://127.0.0.1/documents?source=S1&open=I1" << true << "I1" << "" << "S1";
        QTest::newRow("trailing slash") << "/documents/?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("further segment") << "/documents/x?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("no item") << "/documents?source=S1" << false << "" << "" << "";
        QTest::newRow("empty source") << "/documents?source=&open=I1" << false << "" << "" << "";
        QTest::newRow("another host") << "https://elsewhere.example/documents?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("a host ending like ours") << "https://evil" + site + "/documents?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("another scheme") << "ftp://" + site + "/documents?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("two slashes, no scheme") << "//" + site + "/documents?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("not a reference") << "http://[bad/documents?source=S1&open=I1" << false << "" << "" << "";
        QTest::newRow("empty") << "" << false << "" << "" << "";
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(bool, isLink);
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, source);
        const std::optional<SourceFileLink> link = parseSourceFileLink(text);
        QCOMPARE(link.has_value(), isLink);
        if (link)
            QCOMPARE(*link, (SourceFileLink { item, name, source }));
    }

    void theSlotHoldsTheNewestLink()
    {
        ValueNotifier<std::optional<SourceFileLink>>& slot = pendingSourceFileOpen();
        slot.setValue(std::nullopt);
        QSignalSpy changes(&slot, &ChangeNotifier::changed);
        slot.setValue(parseSourceFileLink(QStringLiteral("/documents?source=S1&open=A")));
        slot.setValue(parseSourceFileLink(QStringLiteral("/documents?source=S1&open=B")));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(slot.value()->itemId, QStringLiteral("B"));
        QCOMPARE(&pendingSourceFileOpen(), &slot);
        slot.setValue(std::nullopt);
    }
};

QUENBY_TEST(SourceFileLinkTest)
#include "source_file_link_test.moc"
