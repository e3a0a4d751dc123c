// Child processes and the end of this process, behind one seam so that the updater's Windows steps
// (the registry tool, the script host, the shell, the setup program) can be faked in tests.
//
// Programs are always started with separate arguments, never through a shell.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

struct ProcessOutcome {
    bool started = false;  // false: the program could not be started, or did not end in time
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
    QString error;         // why it did not start or end
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Runs `program` and waits for it to end (without blocking the event loop).
    virtual QCoro::Task<ProcessOutcome> run(QString program, QStringList arguments) = 0;
    // Starts `program` detached from this process and does not wait for it. False, with `error`
    // filled, when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments, QString* error) = 0;
    // Ends this process at once with exit code 0, with no clean-up. Returns only by throwing
    // std::runtime_error when the operating system refused or did not end the process.
    virtual void terminateCurrentProcess() = 0;

    // The real processes of this machine.
    static ProcessRunner& system();
};
