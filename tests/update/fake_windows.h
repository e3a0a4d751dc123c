// A stand-in for the Windows side of the updater: a process runner that records every command line,
// answers the registry tool from an in-memory registry (printing what the real tool prints), and plays
// the end of the process by counting the call and returning (callers do nothing after it).
#pragma once

#include "platform/process_runner.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct FakeCommand {
    QString program;
    QStringList arguments;
    bool detached = false;
};

class FakeRegistry {
public:
    struct Value {
        QString type;
        QString data;
        QString name;
    };
    // Keys are compared case-insensitively, as the registry does.
    void setValue(const QString& key, const QString& name, const QString& type, const QString& data);
    std::optional<Value> value(const QString& key, const QString& name) const;
    void addKey(const QString& key);

    // Runs one registry tool command line; gives the exit code and fills the outputs.
    int run(const QStringList& arguments, QString* standardOutput, QString* standardError);

    int failAddsWithExitCode = 0;

private:
    QMap<QString, QString> keyNames_;                 // lower-case key -> key as written
    QMap<QString, QMap<QString, Value>> values_;      // lower-case key -> values
};

class FakeProcessRunner : public ProcessRunner {
public:
    QCoro::Task<ProcessOutcome> run(QString program, QStringList arguments) override;
    bool startDetached(const QString& program, const QStringList& arguments, QString* error) override;
    void terminateCurrentProcess() override;

    FakeRegistry registry;
    QList<FakeCommand> commands;
    // Programs (full path) that cannot be started.
    QStringList unstartable;
    // When set, terminateCurrentProcess throws std::runtime_error with this text instead of ending.
    QString terminateFailure;
    int terminateCalls = 0;
    // Called for each detached start (after recording), e.g. to look at a file before it is gone.
    std::function<void(const FakeCommand&)> onDetached;

    QList<FakeCommand> detachedCommands() const;
    QList<FakeCommand> commandsOf(const QString& program) const;
};
