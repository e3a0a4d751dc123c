// Shared by the sign-in tests: runs a sign-in task to its end and tells how it ended.
#pragma once

#include "services/auth/auth_outcome.h"
#include "services/http/http_failure.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// How a task ended: its value, or the kind of exception it threw.
template <typename T>
struct SignInEnd {
    std::optional<T> value;
    // "", "HttpFailure", "TokenStoreError", "other"
    QString thrown;
    std::optional<HttpFailure> failure;
    QString description;
};

template <typename T>
QCoro::Task<SignInEnd<T>> signInCapture(QCoro::Task<T> task)
{
    SignInEnd<T> end;
    try {
        T value = co_await std::move(task);
        end.value = std::move(value);
    } catch (const HttpFailure& failure) {
        end.thrown = QStringLiteral("HttpFailure");
        end.failure = failure;
    } catch (const TokenStoreError&) {
        end.thrown = QStringLiteral("TokenStoreError");
    } catch (const std::exception& error) {
        end.thrown = QStringLiteral("other");
        end.description = QString::fromUtf8(error.what());
    }
    co_return end;
}
