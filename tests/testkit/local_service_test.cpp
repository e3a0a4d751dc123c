#include "test_registry.h"

#include "seed_demo.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// A base port whose four ports are free right now.
int localServiceFreePortBase()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int base = 20000 + int(QRandomGenerator::global()->bounded(40000));
        bool allFree = true;
        for (int offset = 0; offset < 4 && allFree; ++offset) {
            QTcpServer probe;
            allFree = probe.listen(QHostAddress::LocalHost, quint16(base + offset));
        }
        if (allFree)
            return base;
    }
    return 0;
}

QByteArray localServiceGet(QNetworkAccessManager& network, const QUrl& url, int* status)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

// The local_service program: serves the seeds on four ports and stops cleanly on SIGTERM.
class LocalServiceTest : public QObject {
    Q_OBJECT
private slots:
    void servesEachHostAndStopsOnTerminate()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/local_service");
        const int base = localServiceFreePortBase();
        QVERIFY(base != 0);
        QProcess service;
        service.setProgram(program);
        service.setArguments({QStringLiteral("--port-base"), QString::number(base), QStringLiteral("--quiet")});
        service.start();
        QVERIFY2(service.waitForStarted(5000), qPrintable(service.errorString()));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += service.readAllStandardOutput()).count("host on") == 4, 10000);
        QVERIFY(output.contains(QStringLiteral("general API host on http://127.0.0.1:%1").arg(base + 3).toUtf8()));
        QVERIFY(output.contains(QStringLiteral("assistant host on http://127.0.0.1:%1").arg(base).toUtf8()));

        QNetworkAccessManager network;
        int status = 0;
        const QByteArray session = localServiceGet(
            network, QUrl(QStringLiteral("http://127.0.0.1:%1/auth/me").arg(base + 3)), &status);
        QCOMPARE(status, 200);
        QCOMPARE(QJsonDocument::fromJson(session)["data"]["userId"].toString(), QLatin1String(kDemoUserId));
        const QByteArray stream = localServiceGet(
            network, QUrl(QStringLiteral("http://127.0.0.1:%1/demo/stream?pause=1").arg(base)), &status);
        QCOMPARE(status, 200);
        QCOMPARE(stream, demoStreamBody());
        localServiceGet(network, QUrl(QStringLiteral("http://127.0.0.1:%1/auth/me").arg(base + 1)), &status);
        QCOMPARE(status, 404); // the social media host has no session

        service.terminate();
        QVERIFY(service.waitForFinished(10000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
        QVERIFY(service.readAllStandardOutput().contains("local_service: stopped"));
    }

    void refusesABusyPort()
    {
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost));
        QProcess service;
        // The squatter's port is the assistant host's.
        service.start(QCoreApplication::applicationDirPath() + QStringLiteral("/local_service"),
                      {QStringLiteral("--port-base"), QString::number(squatter.serverPort())});
        QVERIFY(service.waitForFinished(10000));
        QCOMPARE(service.exitCode(), 1);
        QVERIFY(service.readAllStandardError().contains("cannot listen"));
    }
};

QUENBY_TEST(LocalServiceTest)

#include "local_service_test.moc"
