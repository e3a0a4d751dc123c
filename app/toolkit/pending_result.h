// A result that several coroutines can wait for: the producer completes it once and every waiter gets
// the value. Waiters resume from the event loop, never inside complete(), so the producer settles its
// own state first.
//
//     auto flight = std::make_shared<PendingResult<bool>>();
//     ... other callers: co_await flight->wait();
//     flight->complete(true);
#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <typename T>
class PendingResult {
public:
    PendingResult()
        : state_(std::make_shared<State>())
    {
    }

    // Stores `value` and schedules the waiters; false when it was completed before.
    bool complete(T value) const
    {
        if (state_->value)
            return false;
        state_->value = std::move(value);
        for (auto handle : std::exchange(state_->waiters, {})) {
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
            else
                handle.resume();
        }
        return true;
    }

    bool isCompleted() const { return state_->value.has_value(); }

    QCoro::Task<T> wait() const { return waitOn(state_); }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() { return *state->value; }
    };

    static QCoro::Task<T> waitOn(std::shared_ptr<State> state) { co_return co_await Awaiter {state}; }

    std::shared_ptr<State> state_;
};
