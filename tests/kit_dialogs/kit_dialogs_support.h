// Helpers of the kit dialog and sheet tests: collecting the result of an opener that is not awaited.
#pragma once

#include "task_outcome.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

template <typename T>
using KitDialogsOutcome = TaskOutcome<T>;
using KitDialogsVoidOutcome = TaskVoidOutcome;

template <typename T>
std::shared_ptr<KitDialogsOutcome<T>> kitDialogsStart(QCoro::Task<T> task)
{
    return startTaskOutcome(std::move(task));
}

inline std::shared_ptr<KitDialogsVoidOutcome> kitDialogsStartVoid(QCoro::Task<void> task)
{
    return startVoidTaskOutcome(std::move(task));
}
