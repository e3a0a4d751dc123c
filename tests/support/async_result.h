// Runs a task without blocking the test and keeps its outcome, so a test can let requests overlap and
// then wait on the results with QTRY_*.
#pragma once

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

template <typename T>
struct AsyncResult {
    std::optional<T> value;
    std::exception_ptr failure;
    bool done = false;
};

template <typename T>
QCoro::Task<> asyncResultDrive(std::shared_ptr<AsyncResult<T>> out, QCoro::Task<T> task)
{
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->failure = std::current_exception();
    }
    out->done = true;
}

inline QCoro::Task<> asyncResultDriveVoid(std::shared_ptr<AsyncResult<bool>> out, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
        out->value = true;
    } catch (...) {
        out->failure = std::current_exception();
    }
    out->done = true;
}

template <typename T>
std::shared_ptr<AsyncResult<T>> startAsync(QCoro::Task<T> task)
{
    auto out = std::make_shared<AsyncResult<T>>();
    asyncResultDrive(out, std::move(task));
    return out;
}

inline std::shared_ptr<AsyncResult<bool>> startAsync(QCoro::Task<> task)
{
    auto out = std::make_shared<AsyncResult<bool>>();
    asyncResultDriveVoid(out, std::move(task));
    return out;
}
