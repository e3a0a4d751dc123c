#include "platform/process_runner.h"

#include "platform/windows_hard_exit.h"

#include <QCoroProcess>
#include <QProcess>

#include <memory>

namespace {

// A waited-for helper program should answer within this time; a hung one is killed.
constexpr int kProcessRunnerWaitMs = 120 * 1000;

class SystemProcessRunner final : public ProcessRunner {
public:
    QCoro::Task<ProcessOutcome> run(QString program, QStringList arguments) override
    {
        ProcessOutcome outcome;
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        const bool started = co_await qCoro(*process).start();
        if (!started) {
            outcome.error = process->errorString();
            co_return outcome;
        }
        const bool finished = co_await qCoro(*process).waitForFinished(kProcessRunnerWaitMs);
        if (!finished) {
            outcome.error = QStringLiteral("%1 did not end within %2 s").arg(program).arg(kProcessRunnerWaitMs / 1000);
            process->kill();
            process->waitForFinished(1000);
            co_return outcome;
        }
        outcome.started = true;
        outcome.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        outcome.standardOutput = QString::fromLocal8Bit(process->readAllStandardOutput());
        outcome.standardError = QString::fromLocal8Bit(process->readAllStandardError());
        co_return outcome;
    }

    bool startDetached(const QString& program, const QStringList& arguments, QString* error) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached())
            return true;
        if (error)
            *error = process.errorString();
        return false;
    }

    void terminateCurrentProcess() override { WindowsHardExit::terminate(); }
};

} // namespace

ProcessRunner& ProcessRunner::system()
{
    static SystemProcessRunner runner;
    return runner;
}
