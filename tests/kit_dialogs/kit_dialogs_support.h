// Helpers of the kit dialog and sheet tests: collecting the result of an opener that is not awaited.
#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

template <typename T>
struct KitDialogsOutcome {
    bool done = false;
    T value {};
    QString error;
};

template <typename T>
QCoro::Task<void> kitDialogsCollect(QCoro::Task<T> task, std::shared_ptr<KitDialogsOutcome<T>> out)
{
    try {
        T value = co_await std::move(task);
        out->value = std::move(value);
    } catch (const std::exception& error) {
        out->error = QString::fromUtf8(error.what());
    }
    out->done = true;
}

template <typename T>
std::shared_ptr<KitDialogsOutcome<T>> kitDialogsStart(QCoro::Task<T> task)
{
    auto out = std::make_shared<KitDialogsOutcome<T>>();
    kitDialogsCollect(std::move(task), out);
    return out;
}

struct KitDialogsVoidOutcome {
    bool done = false;
    QString error;
};

inline QCoro::Task<void> kitDialogsCollectVoid(QCoro::Task<void> task, std::shared_ptr<KitDialogsVoidOutcome> out)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        out->error = QString::fromUtf8(error.what());
    }
    out->done = true;
}

inline std::shared_ptr<KitDialogsVoidOutcome> kitDialogsStartVoid(QCoro::Task<void> task)
{
    auto out = std::make_shared<KitDialogsVoidOutcome>();
    kitDialogsCollectVoid(std::move(task), out);
    return out;
}
