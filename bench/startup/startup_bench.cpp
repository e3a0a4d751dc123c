// Start-up cost of the program against a bare Qt Widgets window built in the same tree: launches the two
// alternately, measures the time from launch to the end of the first paint and the resident memory once
// idle, and prints the medians and their ratios.
//     startup_bench [runs per program, default 5] [idle milliseconds before the memory reading, default 1500]
// Both programs print "first-paint" when QUENBY_STARTUP_PROBE is set (runner/startup_probe.h).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct LaunchFigures {
    double firstPaintMs = -1;
    double idleRssMb = -1;
};

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

LaunchFigures launch(const QString& program, int idleMs)
{
    LaunchFigures figures;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENBY_STARTUP_PROBE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QElapsedTimer clock;
    QByteArray seen;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        seen += process.readAllStandardOutput();
        if (figures.firstPaintMs < 0 && seen.contains("first-paint\n")) {
            figures.firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, {});
    loop.exec();
    if (figures.firstPaintMs >= 0) {
        QEventLoop idle;
        QTimer::singleShot(idleMs, &idle, &QEventLoop::quit);
        idle.exec();
        figures.idleRssMb = residentMb(process.processId());
    }
    process.kill();
    process.waitForFinished(5000);
    return figures;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int idleMs = argc > 2 ? std::max(0, atoi(argv[2])) : 1500;
    const QString binaries = QCoreApplication::applicationDirPath();
    const QString bare = binaries + QStringLiteral("/startup_bare_window");
    const QString program = QDir(binaries).absoluteFilePath(QStringLiteral("../bin/quenby"));

    std::vector<double> programPaint, barePaint, programRss, bareRss;
    for (int run = 0; run < runs; ++run) {
        const LaunchFigures ours = launch(program, idleMs);
        const LaunchFigures theirs = launch(bare, idleMs);
        if (ours.firstPaintMs < 0 || theirs.firstPaintMs < 0) {
            std::fprintf(stderr, "startup_bench: a program never painted (is QT_QPA_PLATFORM set?)\n");
            return 1;
        }
        programPaint.push_back(ours.firstPaintMs);
        barePaint.push_back(theirs.firstPaintMs);
        programRss.push_back(ours.idleRssMb);
        bareRss.push_back(theirs.idleRssMb);
        std::printf("run %d: program %.0f ms %.0f MB, bare window %.0f ms %.0f MB\n", run + 1, ours.firstPaintMs,
            ours.idleRssMb, theirs.firstPaintMs, theirs.idleRssMb);
    }
    const double paintRatio = median(programPaint) / median(barePaint);
    const double rssRatio = median(programRss) / median(bareRss);
    std::printf("median first paint: program %.0f ms, bare window %.0f ms, ratio %.2f\n", median(programPaint),
        median(barePaint), paintRatio);
    std::printf("median idle memory: program %.0f MB, bare window %.0f MB, ratio %.2f\n", median(programRss),
        median(bareRss), rssRatio);
    return 0;
}
