#include "test_registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

namespace {

// True once the process catches `signal` (Linux: the SigCgt mask in /proc/<pid>/status).
bool programStopCatches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask & (1ULL << (signal - 1))) != 0;
    }
    return false;
}

} // namespace

// The quenby program on the offscreen platform ends cleanly when it is sent SIGTERM.
class ProgramStopTest : public QObject {
    Q_OBJECT
private slots:
    void endsCleanlyOnTerminate()
    {
#ifndef Q_OS_LINUX
        QSKIP("reads /proc");
#else
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quenby"), {});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        // The stop handler is installed just before the window is shown.
        QTRY_VERIFY_WITH_TIMEOUT(programStopCatches(program.processId(), SIGTERM), 10000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
#endif
    }
};

QUENBY_TEST(ProgramStopTest)

#include "program_stop_test.moc"
