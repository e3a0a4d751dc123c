// The signed-in user's connected social-media accounts.
//
// `getAccounts(category)`: GET /sm-accounts/<user id>?category=<category> on the general API host (the
// user id of the session context, else of the signed-in user, else empty: the bare "/sm-accounts/").
// The accounts are the "accounts" list inside the answer's "data"; anything else is an empty list. A
// failed request (HttpFailure) or a malformed account (ServiceStateError) is logged as
// "[SMAccountService] getAccounts error: ..." and thrown on. A caller that words the failure itself
// passes `suppressErrorToast`.
//
// Tests: tests/messaging/social_messaging_service_test.cpp (against the stand-in service).
#pragma once

#include "models/social/sm_account.h"

#include <QList>
#include <QString>

#include <QCoroTask>

class SMAccountService {
public:
    static QCoro::Task<QList<SMAccount>> getAccounts(QString category, bool suppressErrorToast = false);
    // The user id requests are made for, read afresh at each call.
    static QString userId();
};
