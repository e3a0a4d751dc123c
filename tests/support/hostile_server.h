// A loopback HTTP server that answers every request with bytes given by the test, whatever HTTP says they
// should be: a Content-Length it does not keep, a body far larger than announced, a redirect to another
// origin. After writing the answer it closes the connection.
//
//     HostileServer server;
//     QVERIFY(server.listen());
//     server.answerWith("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n0123456789");
//     ... point the client at server.url("/x") ...
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;

class HostileServer : public QObject {
    Q_OBJECT
public:
    explicit HostileServer(QObject* parent = nullptr);
    ~HostileServer() override;

    bool listen();
    QUrl url(const QString& path) const;
    // The raw bytes written once a request's head has arrived.
    void answerWith(QByteArray raw) { answer_ = std::move(raw); }
    int requestCount() const { return requests_; }

    // "HTTP/1.1 <status> X\r\nContent-Length: <announced>\r\n\r\n<body>".
    static QByteArray answer(int status, qint64 announced, const QByteArray& body);

private:
    QTcpServer* server_;
    QByteArray answer_;
    int requests_ = 0;
};
