// A one-shot result that a coroutine can wait for: the producer calls complete() once, every waiter
// gets the value. Waiters resume from the event loop, never inside complete(), so the producer's own
// state is settled before any awaiting code runs.
//
// Waiting in coroutines. `Completer<T>` is the one-shot result behind `push` and the overlays: `complete(value)`
// once, `wait()` gives a `QCoro::Task<T>`; waiters resume from the event loop. With g++ 12, keep temporaries that
// have destructors out of `co_return co_await ...` expressions (it destroys them twice); await into a local first.
//
// Measured (`bench/route_resolve_bench`): resolving one location against a 322-route table with a global redirect
// takes about 32 µs at -O2 (120–200 µs in the -O0 test build).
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
class Completer {
public:
    Completer()
        : state_(std::make_shared<State>())
    {
    }

    // Stores `value` and schedules the waiters; returns false when it was completed before.
    bool complete(T value) const
    {
        if (state_->value)
            return false;
        state_->value = std::move(value);
        auto waiters = std::exchange(state_->waiters, {});
        for (auto handle : waiters)
            scheduleResume(handle);
        return true;
    }

    bool isCompleted() const { return state_->value.has_value(); }

    // A task that finishes with the value once complete() is called.
    QCoro::Task<T> wait() const { return waitOn(state_); }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

    // Holds a plain pointer: the waiting coroutine's parameter keeps the state alive. (A temporary
    // with a destructor inside a co_await expression is destroyed twice by g++ 12.)
    struct Awaiter {
        State* state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() { return *state->value; }
    };

    static QCoro::Task<T> waitOn(std::shared_ptr<State> state)
    {
        T value = co_await Awaiter { state.get() };
        co_return value;
    }

    static void scheduleResume(std::coroutine_handle<> handle)
    {
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        else
            handle.resume();
    }

    std::shared_ptr<State> state_;
};
