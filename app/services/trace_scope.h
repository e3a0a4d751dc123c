// Ties the requests that one user action causes to one trace id, without passing anything along.
//
//     TraceScope::action([this]() -> TracedTask<> {
//         co_await api.post(...);     // both requests carry the same x-trace-id and x-trigger "user"
//         co_await api.post(...);
//     });
//
// The HTTP client adds TraceScope::headers() to every request: inside a scope the scope's id and
// x-trigger "user", outside a fresh id of its own per request.
//
// How the current scope survives co_await. The current scope is one per-thread value. A coroutine that
// returns TracedTask<T> captures the value that is current when it is created, and its promise wraps
// every co_await: just before the coroutine suspends it puts back the value that was current before it
// ran, and when it resumes (whoever resumes it: a network reply, a timer, a finished inner task) it makes
// its own scope current again. So each traced coroutine sees its own scope on every line, and the event
// loop and unrelated code never see it. Plain QCoro::Task coroutines called from a traced one see the
// scope until their first co_await only; make every coroutine that awaits before it makes a request
// on behalf of an action a TracedTask. A callback given straight to a QTimer is not followed.
//
// A scope closes after the action's task has finished (on the next turn of the event loop); traced work
// the action left running after that (a timer it did not await) sees no scope.
//
// It starts at once and runs to its end even when the `TracedTask` object is dropped (a dropped task that fails
// writes "[TraceScope] a traced task nobody awaited failed: ..." to the debug output). A coroutine awaiting it may
// be destroyed mid-await, and the task may be dropped while awaited (the waiter still gets the result): neither
// leaves a dangling continuation or a scope behind.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <typename T = void>
class TracedTask;

class TraceScope {
public:
    TraceScope() = delete;

    static constexpr const char* kTraceIdHeader = "x-trace-id";
    static constexpr const char* kTriggerHeader = "x-trigger";

    // A random version-4 UUID in lower-case text form (36 characters).
    static QString mintTraceId();
    // The current scope's id; nothing outside a scope.
    static std::optional<QString> currentTraceId();
    // "user" inside a scope; nothing outside.
    static std::optional<QString> currentTrigger();
    // x-trace-id (the scope's id, or a fresh one outside a scope) and, inside a scope only, x-trigger.
    static QList<QPair<QByteArray, QByteArray>> headers();

    // Runs `action` in a new scope and returns what it returns: a TracedTask that completes like the
    // action's, or a plain value. An exception the action throws at once closes the scope and is passed on.
    // The function object is copied (or moved) and kept until the action's task has finished, so a
    // capturing coroutine lambda may be passed as a temporary.
    template <typename F>
    static auto action(F&& action);

    // One open action.
    struct Scope {
        QString traceId;
        QString trigger;
        bool closed = false;
    };
    using ScopeRef = std::shared_ptr<Scope>;

    // The raw current value (an open or closed scope, or null). Used by TracedTask.
    static ScopeRef& currentSlot();

private:
    static void closeSoon(const ScopeRef& scope);
    template <typename Value>
    static TracedTask<Value> closeWhenDone(TracedTask<Value> task, ScopeRef scope, std::shared_ptr<void> callable);

    // Makes a scope current for the lifetime of the object.
    class Entered {
    public:
        explicit Entered(ScopeRef scope)
            : outer_(std::exchange(currentSlot(), std::move(scope)))
        {
        }
        ~Entered() { currentSlot() = std::move(outer_); }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        ScopeRef outer_;
    };
};

class TracedPromiseBase;

// Links a coroutine that awaits a traced task to that task's promise. Either side may go first: the
// waiting coroutine may be destroyed mid-await, and the task object may be dropped while it is awaited.
struct TracedWaitLink {
    TracedPromiseBase* task = nullptr; // null once the task's frame is gone
    std::coroutine_handle<> waiting;   // set while suspended on the task
};

// The part of a traced coroutine's promise that carries its scope across suspensions.
class TracedPromiseBase {
public:
    TracedPromiseBase()
        : scope_(TraceScope::currentSlot())
        , outer_(scope_)
    {
    }
    ~TracedPromiseBase()
    {
        if (waiter_)
            waiter_->task = nullptr;
        leave();
    }
    TracedPromiseBase(const TracedPromiseBase&) = delete;
    TracedPromiseBase& operator=(const TracedPromiseBase&) = delete;

    std::suspend_never initial_suspend() noexcept { return {}; }

    class FinalAwaiter {
    public:
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
        {
            auto& promise = handle.promise();
            promise.leave();
            if (promise.waiter_) // the waiter takes the result; the frame goes with the task or the waiter
                return promise.waiter_->waiting;
            if (promise.detached_) {
                promise.reportDroppedFailure();
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { exception_ = std::current_exception(); }

    template <typename A>
    auto await_transform(A&& awaitable);

    // Called around every suspension: enter() makes this coroutine's scope current, leave() puts back
    // what was current before.
    void enter()
    {
        if (active_)
            return;
        outer_ = std::exchange(TraceScope::currentSlot(), scope_);
        active_ = true;
    }
    void leave()
    {
        if (!active_)
            return;
        TraceScope::currentSlot() = std::move(outer_);
        outer_.reset();
        active_ = false;
    }

    void rethrowFailure() const
    {
        if (exception_)
            std::rethrow_exception(exception_);
    }

    TracedWaitLink* waiter_ = nullptr;
    bool detached_ = false; // the task object is gone: the frame frees itself when done

private:
    // A failure of a task nobody holds would go unseen: it is written to the debug output.
    void reportDroppedFailure() const noexcept;

    std::exception_ptr exception_;
    TraceScope::ScopeRef scope_;
    TraceScope::ScopeRef outer_;
    bool active_ = true;
};

template <typename A>
concept TracedHasMemberCoAwait = requires(A&& awaitable) { std::forward<A>(awaitable).operator co_await(); };

template <typename A>
concept TracedIsAwaiter = requires(A& awaitable) {
    { awaitable.await_ready() };
    awaitable.await_resume();
};

// Wraps another awaiter: leaves the scope before suspending, enters it again when resumed.
template <typename Inner>
class TracedAwaiter {
public:
    template <typename Make>
    TracedAwaiter(Make&& make, TracedPromiseBase& promise)
        : inner_(make())
        , promise_(promise)
    {
    }
    bool await_ready() { return inner_.await_ready(); }
    auto await_suspend(std::coroutine_handle<> handle)
    {
        promise_.leave();
        return inner_.await_suspend(handle);
    }
    decltype(auto) await_resume()
    {
        promise_.enter();
        return inner_.await_resume();
    }

private:
    Inner inner_;
    TracedPromiseBase& promise_;
};

template <typename A>
auto TracedPromiseBase::await_transform(A&& awaitable)
{
    if constexpr (TracedHasMemberCoAwait<A>) {
        using Inner = decltype(std::forward<A>(awaitable).operator co_await());
        return TracedAwaiter<Inner>([&]() -> Inner { return std::forward<A>(awaitable).operator co_await(); }, *this);
    } else if constexpr (TracedIsAwaiter<A>) {
        return TracedAwaiter<std::remove_reference_t<A>&>([&]() -> std::remove_reference_t<A>& { return awaitable; }, *this);
    } else {
        using Inner = QCoro::detail::awaiter_type_t<std::remove_cvref_t<A>>;
        return TracedAwaiter<Inner>([&]() -> Inner { return Inner {awaitable}; }, *this);
    }
}

template <typename T>
class TracedTaskPromise : public TracedPromiseBase {
public:
    TracedTask<T> get_return_object();
    template <typename V>
    void return_value(V&& value)
    {
        value_.emplace(std::forward<V>(value));
    }
    T takeResult()
    {
        rethrowFailure();
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TracedTaskPromise<void> : public TracedPromiseBase {
public:
    TracedTask<void> get_return_object();
    void return_void() {}
    void takeResult() { rethrowFailure(); }
};

// A coroutine that carries the trace scope it was created in across every co_await. It starts at once,
// like QCoro::Task, and runs to its end even when nobody keeps the task. QCoro code uses it like a
// QCoro::Task: `co_await` it from a QCoro::Task coroutine, block on it with QCoro::waitFor(), or hand it
// to QCoro::connect(task, context, callback). Await a task once; a failure is rethrown where it is
// awaited.
template <typename T>
class [[nodiscard]] TracedTask {
public:
    using promise_type = TracedTaskPromise<T>;
    using value_type = T;
    using Handle = std::coroutine_handle<promise_type>;

    TracedTask() = default;
    explicit TracedTask(Handle handle)
        : handle_(handle)
    {
    }
    TracedTask(TracedTask&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr))
    {
    }
    TracedTask& operator=(TracedTask&& other) noexcept
    {
        if (this != &other) {
            release();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    TracedTask(const TracedTask&) = delete;
    TracedTask& operator=(const TracedTask&) = delete;
    ~TracedTask() { release(); }

    bool isReady() const { return !handle_ || handle_.done(); }

    class Awaiter : private TracedWaitLink {
    public:
        explicit Awaiter(Handle handle)
        {
            task = handle ? &handle.promise() : nullptr;
        }
        Awaiter(Awaiter&& other) noexcept
        {
            Q_ASSERT(!other.waiting);
            task = std::exchange(other.task, nullptr);
        }
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter()
        {
            if (!task)
                return;
            if (task->waiter_ == this)
                task->waiter_ = nullptr;
            // The task object was dropped while awaited: the frame was left for this waiter to free.
            if (task->detached_ && handle().done())
                handle().destroy();
        }

        bool await_ready() const noexcept { return !task || handle().done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept
        {
            Q_ASSERT(!task->waiter_); // a traced task is awaited once
            waiting = awaiting;
            task->waiter_ = this;
        }
        T await_resume()
        {
            if (!task)
                throw std::logic_error("awaiting an empty TracedTask");
            return handle().promise().takeResult();
        }

    private:
        Handle handle() const { return Handle::from_promise(static_cast<promise_type&>(*task)); }
    };
    Awaiter operator co_await() const noexcept { return Awaiter(handle_); }

private:
    void release()
    {
        if (!handle_)
            return;
        if (handle_.done() && !handle_.promise().waiter_)
            handle_.destroy();
        else
            handle_.promise().detached_ = true;
        handle_ = nullptr;
    }

    Handle handle_;
};

template <typename T>
TracedTask<T> TracedTaskPromise<T>::get_return_object()
{
    return TracedTask<T>(std::coroutine_handle<TracedTaskPromise<T>>::from_promise(*this));
}

inline TracedTask<void> TracedTaskPromise<void>::get_return_object()
{
    return TracedTask<void>(std::coroutine_handle<TracedTaskPromise<void>>::from_promise(*this));
}

template <typename T>
struct IsTracedTask : std::false_type { };
template <typename T>
struct IsTracedTask<TracedTask<T>> : std::true_type { };
template <typename T>
struct IsPlainQCoroTask : std::false_type { };
template <typename T>
struct IsPlainQCoroTask<QCoro::Task<T>> : std::true_type { };

// Marks a scope closed when it goes out of scope, unless dismissed.
class TraceScopeCloser {
public:
    explicit TraceScopeCloser(TraceScope::ScopeRef scope)
        : scope_(std::move(scope))
    {
    }
    ~TraceScopeCloser()
    {
        if (scope_)
            scope_->closed = true;
    }
    TraceScopeCloser(const TraceScopeCloser&) = delete;
    TraceScopeCloser& operator=(const TraceScopeCloser&) = delete;
    void dismiss() { scope_.reset(); }

private:
    TraceScope::ScopeRef scope_;
};

template <typename Value>
TracedTask<Value> TraceScope::closeWhenDone(TracedTask<Value> task, ScopeRef scope,
                                            [[maybe_unused]] std::shared_ptr<void> callable)
{
    // Closes the scope once the body is left, whether the task succeeded or failed. `callable` keeps the
    // action's function object (and what it captured) alive until then.
    struct CloseSoon {
        ScopeRef scope;
        ~CloseSoon() { closeSoon(scope); }
    } const closer {std::move(scope)};
    if constexpr (std::is_void_v<Value>) {
        co_await task;
    } else {
        Value value = co_await task;
        co_return value;
    }
}

template <typename F>
auto TraceScope::action(F&& action)
{
    using Callable = std::decay_t<F>;
    using Result = std::invoke_result_t<Callable&>;
    static_assert(!IsPlainQCoroTask<Result>::value,
                  "A scope follows TracedTask coroutines only: let the action return a TracedTask");
    auto scope = std::make_shared<Scope>(Scope {mintTraceId(), QStringLiteral("user"), false});
    Entered entered(scope);
    TraceScopeCloser closer(scope); // closes at once when the action throws or returns a plain value
    if constexpr (IsTracedTask<Result>::value) {
        // A coroutine lambda reads its captures from the function object: it must outlive the coroutine.
        auto callable = std::make_shared<Callable>(std::forward<F>(action));
        Result task = (*callable)();
        closer.dismiss();
        return closeWhenDone(std::move(task), std::move(scope), std::move(callable));
    } else {
        return std::forward<F>(action)();
    }
}
