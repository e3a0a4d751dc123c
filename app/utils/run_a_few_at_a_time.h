// Runs one asynchronous operation per item with at most three in flight, waits for all of them and returns
// the failures: each item whose operation threw, with what it threw, in the order the failures happened (a
// later failure of an equal item replaces the earlier one's error in place). An empty result means every
// operation succeeded. Items start in list order; a failure stops nothing else. The next item is taken
// without an await in between, so each item runs exactly once.
//
//     // Make the operation a local: a temporary with a destructor must not sit in a co_await expression.
//     std::function<QCoro::Task<>(SourceEntry)> bin = &binEntry;      // a coroutine that throws on failure
//     const QList<RunFailure<SourceEntry>> failed = co_await runAFewAtATime<SourceEntry>(entries, std::move(bin));
//
// Tests: tests/documents_client/run_a_few_at_a_time_test.cpp.
#pragma once

#include <QCoroTask>
#include <QList>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename Item>
struct RunFailure {
    Item item;
    std::exception_ptr error;
};

namespace run_a_few_detail {

inline constexpr int kInFlight = 3;

template <typename Item>
struct Shared {
    QList<Item> items;
    std::function<QCoro::Task<>(Item)> operation;
    qsizetype next = 0;
    QList<RunFailure<Item>> failures;

    void fail(const Item& item, std::exception_ptr error)
    {
        for (RunFailure<Item>& failure : failures) {
            if (failure.item == item) {
                failure.error = std::move(error);
                return;
            }
        }
        failures.append(RunFailure<Item> {item, std::move(error)});
    }
};

template <typename Item>
QCoro::Task<> worker(std::shared_ptr<Shared<Item>> shared)
{
    while (shared->next < shared->items.size()) {
        const Item item = shared->items.at(shared->next++);
        std::exception_ptr error;
        try {
            co_await shared->operation(item);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            shared->fail(item, std::move(error));
    }
}

} // namespace run_a_few_detail

template <typename Item>
QCoro::Task<QList<RunFailure<Item>>> runAFewAtATime(QList<Item> items, std::function<QCoro::Task<>(Item)> operation)
{
    auto shared = std::make_shared<run_a_few_detail::Shared<Item>>();
    shared->items = std::move(items);
    shared->operation = std::move(operation);
    const qsizetype workers = std::min<qsizetype>(run_a_few_detail::kInFlight, shared->items.size());
    std::vector<QCoro::Task<>> running;
    for (qsizetype i = 0; i < workers; ++i)
        running.push_back(run_a_few_detail::worker<Item>(shared));
    for (QCoro::Task<>& task : running)
        co_await std::move(task);
    co_return shared->failures;
}
