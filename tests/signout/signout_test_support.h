// Shared pieces of the sign-out and app lock tests: a local-authentication fake whose answers the test
// controls, and small helpers over the stand-in service.
#pragma once

#include "platform/local_authentication.h"
#include "toolkit/completer.h"

#include <QStringList>

#include <memory>
#include <optional>

struct SignoutFakeAuthState {
    bool supported = true;
    bool canCheck = true;
    QStringList enrolled {QStringLiteral("face")};
    bool throwOnQuery = false;
    // Answered at once when set; otherwise the request stays open until `pending` completes.
    std::optional<bool> answer;
    std::shared_ptr<Completer<bool>> pending;
    QStringList reasons;
    int queries = 0;

    void finishPending(bool verified)
    {
        auto open = std::exchange(pending, nullptr);
        if (open)
            open->complete(verified);
    }
};

class SignoutFakeAuth : public LocalAuthentication {
public:
    explicit SignoutFakeAuth(std::shared_ptr<SignoutFakeAuthState> state)
        : state_(std::move(state))
    {
    }

    QCoro::Task<bool> isDeviceSupported() override
    {
        ++state_->queries;
        if (state_->throwOnQuery)
            throw std::runtime_error("facility failed");
        co_return state_->supported;
    }
    QCoro::Task<bool> canCheckBiometrics() override
    {
        ++state_->queries;
        co_return state_->canCheck;
    }
    QCoro::Task<QStringList> enrolledBiometrics() override
    {
        ++state_->queries;
        co_return state_->enrolled;
    }
    QCoro::Task<bool> authenticate(QString reason, LocalAuthenticationOptions) override
    {
        const auto state = state_;
        state->reasons.append(reason);
        if (state->answer)
            co_return *state->answer;
        state->pending = std::make_shared<Completer<bool>>();
        const auto open = state->pending;
        const bool verified = co_await open->wait();
        co_return verified;
    }

private:
    std::shared_ptr<SignoutFakeAuthState> state_;
};

// Installs the fake as the factory's product for the lifetime of the object.
class SignoutFakeAuthScope {
public:
    SignoutFakeAuthScope()
        : state(std::make_shared<SignoutFakeAuthState>())
    {
        auto shared = state;
        LocalAuthentication::setFactory([shared] { return std::make_unique<SignoutFakeAuth>(shared); });
    }
    ~SignoutFakeAuthScope() { LocalAuthentication::setFactory({}); }

    std::shared_ptr<SignoutFakeAuthState> state;
};
