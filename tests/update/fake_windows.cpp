#include "fake_windows.h"

#include "platform/windows_environment.h"

#include <stdexcept>

void FakeRegistry::addKey(const QString& key)
{
    keyNames_.insert(key.toLower(), key);
    values_[key.toLower()];
}

void FakeRegistry::setValue(const QString& key, const QString& name, const QString& type, const QString& data)
{
    addKey(key);
    values_[key.toLower()].insert(name.toLower(), Value {type, data, name});
}

std::optional<FakeRegistry::Value> FakeRegistry::value(const QString& key, const QString& name) const
{
    const auto values = values_.value(key.toLower());
    if (!values.contains(name.toLower()))
        return std::nullopt;
    return values.value(name.toLower());
}

int FakeRegistry::run(const QStringList& arguments, QString* standardOutput, QString* standardError)
{
    const QString notFound = "ERROR: The system was unable to find the specified registry key or value.\r\n";
    if (arguments.size() >= 2 && arguments.at(0) == "query") {
        const QString key = arguments.at(1);
        if (arguments.size() == 5 && arguments.at(2) == "/k" && arguments.at(3) == "/f") {
            QString out;
            int found = 0;
            for (auto it = keyNames_.begin(); it != keyNames_.end(); ++it) {
                if (it.key().startsWith(key.toLower() + "\\") && it.value().mid(key.size() + 1).contains(arguments.at(4), Qt::CaseInsensitive)) {
                    out += it.value() + "\r\n";
                    ++found;
                }
            }
            *standardOutput = "\r\n" + out + "End of search: " + QString::number(found) + " match(es) found.\r\n";
            return 0;
        }
        if (!keyNames_.contains(key.toLower())) {
            *standardError = notFound;
            return 1;
        }
        const auto values = values_.value(key.toLower());
        QString out = "\r\n" + keyNames_.value(key.toLower()) + "\r\n";
        int listed = 0;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (arguments.size() == 4 && arguments.at(2) == "/v" && it.key() != arguments.at(3).toLower())
                continue;
            QString data = it.value().data;
            if (it.value().type == "REG_DWORD")
                data = "0x" + QString::number(data.toUInt(), 16);
            out += "    " + it.value().name + "    " + it.value().type + "    " + data + "\r\n";
            ++listed;
        }
        if (arguments.size() == 4 && listed == 0) {
            *standardError = notFound;
            return 1;
        }
        *standardOutput = out + "\r\n";
        return 0;
    }
    if (arguments.size() == 9 && arguments.at(0) == "add" && arguments.at(2) == "/v" && arguments.at(4) == "/t"
        && arguments.at(6) == "/d" && arguments.at(8) == "/f") {
        if (failAddsWithExitCode != 0) {
            *standardError = "ERROR: Access is denied.\r\n";
            return failAddsWithExitCode;
        }
        setValue(arguments.at(1), arguments.at(3), arguments.at(5), arguments.at(7));
        *standardOutput = "The operation completed successfully.\r\n";
        return 0;
    }
    *standardError = "ERROR: Invalid syntax.\r\n";
    return 1;
}

QCoro::Task<ProcessOutcome> FakeProcessRunner::run(QString program, QStringList arguments)
{
    commands.append({program, arguments, false});
    ProcessOutcome outcome;
    if (unstartable.contains(program)) {
        outcome.error = "The system cannot find the file specified.";
        co_return outcome;
    }
    outcome.started = true;
    if (program == WindowsEnvironment::regExe())
        outcome.exitCode = registry.run(arguments, &outcome.standardOutput, &outcome.standardError);
    else
        outcome.exitCode = 1; // the shell answers 1 even when it launched what it was given
    co_return outcome;
}

bool FakeProcessRunner::startDetached(const QString& program, const QStringList& arguments, QString* error)
{
    commands.append({program, arguments, true});
    if (onDetached)
        onDetached(commands.last());
    if (unstartable.contains(program)) {
        if (error)
            *error = "The system cannot find the file specified.";
        return false;
    }
    return true;
}

void FakeProcessRunner::terminateCurrentProcess()
{
    ++terminateCalls;
    if (!terminateFailure.isEmpty())
        throw std::runtime_error(terminateFailure.toStdString());
}

QList<FakeCommand> FakeProcessRunner::detachedCommands() const
{
    QList<FakeCommand> result;
    for (const FakeCommand& command : commands) {
        if (command.detached)
            result.append(command);
    }
    return result;
}

QList<FakeCommand> FakeProcessRunner::commandsOf(const QString& program) const
{
    QList<FakeCommand> result;
    for (const FakeCommand& command : commands) {
        if (command.program == program)
            result.append(command);
    }
    return result;
}
