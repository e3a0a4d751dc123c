// Running a task that the test does not await (an opener that waits for the user) and reading how it
// ended once it has: `done`, the value, or the text of the exception it threw.
//
//     auto outcome = startTaskOutcome(showSomething(window));
//     ... click ...
//     QTRY_VERIFY(outcome->done);
//
// Tests: `tests/support/task_outcome.h` (`startTaskOutcome`, `startVoidTaskOutcome`) runs a task the test does not
// await and records its value or error.
#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

template <typename T>
struct TaskOutcome {
    bool done = false;
    T value {};
    QString error;
};

struct TaskVoidOutcome {
    bool done = false;
    QString error;
};

template <typename T>
QCoro::Task<void> collectTaskOutcome(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out)
{
    try {
        T value = co_await std::move(task);
        out->value = std::move(value);
    } catch (const std::exception& error) {
        out->error = QString::fromUtf8(error.what());
    }
    out->done = true;
}

inline QCoro::Task<void> collectTaskOutcome(QCoro::Task<void> task, std::shared_ptr<TaskVoidOutcome> out)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        out->error = QString::fromUtf8(error.what());
    }
    out->done = true;
}

template <typename T>
std::shared_ptr<TaskOutcome<T>> startTaskOutcome(QCoro::Task<T> task)
{
    auto out = std::make_shared<TaskOutcome<T>>();
    collectTaskOutcome(std::move(task), out);
    return out;
}

inline std::shared_ptr<TaskVoidOutcome> startVoidTaskOutcome(QCoro::Task<void> task)
{
    auto out = std::make_shared<TaskVoidOutcome>();
    collectTaskOutcome(std::move(task), out);
    return out;
}
