// Prints how long verifying a downloaded setup program takes: its SHA-256 streamed from disk off the UI
// thread, as the update service does, and how much the UI thread's memory grows meanwhile.
#include "services/update/update_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

long installerHashBenchRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr qint64 kMegabytes = 150;
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/setup.exe");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 31 + 7);
        for (qint64 i = 0; i < kMegabytes; ++i)
            file.write(block);
    }
    const long before = installerHashBenchRssKb();
    QElapsedTimer timer;
    timer.start();
    const std::optional<QString> digest = QCoro::waitFor(UpdateService::sha256OfFile(path));
    const qint64 ms = timer.elapsed();
    const long after = installerHashBenchRssKb();
    std::printf("sha256 of a %lld MB installer: %lld ms (%.0f MB/s), resident memory %+ld KB, digest %s\n",
                static_cast<long long>(kMegabytes), static_cast<long long>(ms),
                ms > 0 ? kMegabytes * 1000.0 / ms : 0.0, after - before, digest ? "ok" : "failed");
    return digest ? 0 : 1;
}
