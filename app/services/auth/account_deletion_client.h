// The account deletion calls on the authentication host. They show no general toast (the deletion page
// words its own errors) and pass a failed request on as HttpFailure.
//
//     const auto deletion = co_await AuthService::instance().accountDeletion().status();
#pragma once

#include "models/session/account_deletion.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class AccountDeletionClient {
public:
    // GET /auth/delete-account/status: the `data` object, or nothing when it has none.
    QCoro::Task<std::optional<AccountDeletion>> status();
    QCoro::Task<> request();
    QCoro::Task<std::optional<AccountDeletion>> confirm(QString token, bool skipExport);
    QCoro::Task<std::optional<AccountDeletion>> deleteNow();
    QCoro::Task<std::optional<AccountDeletion>> cancel();
    // The address of the account's export, or nothing when there is none yet.
    QCoro::Task<std::optional<QString>> downloadUrl();
};
