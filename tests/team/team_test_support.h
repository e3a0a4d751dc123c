// Shared pieces of the team tests: the stand-in back end wired to the shared HTTP client, and waiting
// for a task that is expected to fail.
#pragma once

#include "services/http/api_http_client.h"
#include "stand_in_service.h"

#include <QCoroTask>

#include <exception>

// A stand-in back end on 127.0.0.1 answering under "/api", with the shared client pointed at it.
class TeamStandIn {
public:
    TeamStandIn()
    {
        listening_ = service.listen();
        ApiHttpClient::http().setBaseUrl(service.url(QStringLiteral("/api")).toString());
    }
    ~TeamStandIn() { ApiHttpClient::http().setBaseUrl(QString()); }

    bool listening() const { return listening_; }

    StandInService service;

private:
    bool listening_ = false;
};

// What a task threw (a task cannot give an exception_ptr itself).
struct TeamTaskOutcome {
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<TeamTaskOutcome> teamFailureOfTask(QCoro::Task<T> task)
{
    TeamTaskOutcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Runs `task` to its end and gives what it threw (null when it finished normally).
template <typename T>
std::exception_ptr teamFailureOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(teamFailureOfTask(std::move(task))).failure;
}

// The exception as E, or null when it is another type (or none).
template <typename E>
const E* teamFailureAs(const std::exception_ptr& failure, std::exception_ptr* keep)
{
    *keep = failure;
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const E& error) {
        return &error;
    } catch (...) {
    }
    return nullptr;
}
