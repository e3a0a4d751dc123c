#include "test_registry.h"

#include "utils/url_helpers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

namespace {

// Answers every request with an empty 200 and records its request line ("GET /path HTTP/1.1").
class UrlHelpersRequestLineServer : public QObject {
public:
    UrlHelpersRequestLineServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    buffer_ += socket->readAll();
                    const qsizetype end = buffer_.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    requestLines_.append(buffer_.left(buffer_.indexOf("\r\n")));
                    buffer_.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QList<QByteArray> requestLines_;

private:
    QTcpServer server_;
    QByteArray buffer_;
};

} // namespace

class UrlHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void pathSegments_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain id") << "task_42-a.b~c" << "task_42-a.b~c";
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        QTest::newRow("dot-dot") << ".." << "%252E%252E";
        QTest::newRow("single dot") << "." << "%252E";
        QTest::newRow("three dots is a name") << "..." << "...";
        QTest::newRow("dot-dot with slash") << "../admin" << "..%2Fadmin";
        QTest::newRow("space") << "a b" << "a%20b";
        QTest::newRow("plus") << "a+b" << "a%2Bb";
        QTest::newRow("ampersand and equals") << "a&b=c" << "a%26b%3Dc";
        QTest::newRow("hash and question mark") << "x#y?z" << "x%23y%3Fz";
        QTest::newRow("percent") << "100%25" << "100%2525";
        QTest::newRow("backslash and colon") << "c:\\x" << "c%3A%5Cx";
        QTest::newRow("unicode") << "é😀" << "%C3%A9%F0%9F%98%80";
        QTest::newRow("empty") << "" << "";
    }
    void pathSegments()
    {
        QFETCH(QString, segment);
        QFETCH(QString, encoded);
        QCOMPARE(url::pathSegment(segment), encoded);
        // QUrl keeps every escape as written, and the decoded path holds the id whole.
        const QString built = url::joinPath(u"https://h.example/items", {segment, QStringLiteral("x")});
        const QUrl parsed(built);
        QVERIFY(parsed.isValid());
        QCOMPARE(parsed.path(QUrl::FullyEncoded), QStringLiteral("/items/") + encoded + QStringLiteral("/x"));
        QCOMPARE(parsed.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded), parsed.path(QUrl::FullyEncoded));
        if (segment != u"." && segment != u"..")
            QCOMPARE(parsed.path(QUrl::FullyDecoded), QStringLiteral("/items/") + segment + QStringLiteral("/x"));
    }

    void serverSeesOneSegment()
    {
        UrlHelpersRequestLineServer server;
        QNetworkAccessManager nam;
        const QStringList ids{QStringLiteral(".."), QStringLiteral("."), QStringLiteral("a/../b"),
                              QStringLiteral("q?x=1#f")};
        for (const QString& id : ids) {
            QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url::joinPath(server.base() + "/items", {id}))));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            reply->deleteLater();
        }
        QCOMPARE(server.requestLines_,
                 (QList<QByteArray>{"GET /items/%252E%252E HTTP/1.1", "GET /items/%252E HTTP/1.1",
                                    "GET /items/a%2F..%2Fb HTTP/1.1", "GET /items/q%3Fx%3D1%23f HTTP/1.1"}));
    }

    void joinPath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute base") << "https://h/api/v1" << QStringList{"users", "u 1"} << "https://h/api/v1/users/u%201";
        QTest::newRow("trailing slash not doubled") << "/api/" << QStringList{"a/b"} << "/api/a%2Fb";
        QTest::newRow("no segments") << "/api" << QStringList{} << "/api";
        QTest::newRow("empty base") << "" << QStringList{"x"} << "/x";
    }
    void joinPath()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, segments);
        QFETCH(QString, expected);
        QCOMPARE(url::joinPath(base, segments), expected);
    }

    void queries_data()
    {
        QTest::addColumn<QueryEncoding>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::newRow("form: space as plus")
            << QueryEncoding::Form << "q=a+b%2Bc%26d%3De%23f%2Fg&empty=&%C3%A9=%C3%BC&q=2";
        QTest::newRow("plain: space as %20")
            << QueryEncoding::Plain << "q=a%20b%2Bc%26d%3De%23f%2Fg&empty=&%C3%A9=%C3%BC&q=2";
    }
    void queries()
    {
        QFETCH(QueryEncoding, encoding);
        QFETCH(QString, expected);
        const QueryItems items{{"q", "a b+c&d=e#f/g"}, {"empty", ""}, {"é", "ü"}, {"q", "2"}};
        QCOMPARE(url::buildQuery(items, encoding), expected);
        // QUrl keeps the query as written, so a repeated name and the escapes reach the server intact.
        QCOMPARE(QUrl(url::appendQuery(u"https://h/p", items, encoding)).query(QUrl::FullyEncoded), expected);
    }

    void appendQuery_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no query yet") << "https://h/p" << "https://h/p?a=1&b=x+y";
        QTest::newRow("existing query") << "https://h/p?z=0" << "https://h/p?z=0&a=1&b=x+y";
        QTest::newRow("bare question mark") << "https://h/p?" << "https://h/p?a=1&b=x+y";
        QTest::newRow("trailing ampersand") << "https://h/p?z=0&" << "https://h/p?z=0&a=1&b=x+y";
        QTest::newRow("fragment stays last") << "https://h/p#top" << "https://h/p?a=1&b=x+y#top";
        QTest::newRow("query and fragment") << "/p?z=0#t?x" << "/p?z=0&a=1&b=x+y#t?x";
    }
    void appendQuery()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(url::appendQuery(base, {{"a", "1"}, {"b", "x y"}}), expected);
        QCOMPARE(url::appendQuery(base, {}), base);
    }
};

QUENBY_TEST(UrlHelpersTest)

#include "url_helpers_test.moc"
