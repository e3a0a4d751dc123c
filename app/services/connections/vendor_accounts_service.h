// The vendor catalogue with the user's accounts: GET /connections/vendor-accounts, read from the answer's
// "data" (or the body without one) with `VendorList::fromJson`. A failed request throws HttpFailure and a
// malformed catalogue ServiceStateError; both are logged ("[VendorAccountsService] fetchVendorList failed: ").
// The last catalogue read stays available to the whole process (`lastFetched`) until `clear` (sign-out).
// The request passes suppressErrorToast: its callers decide what a failure means to the user.
//
// Tests: tests/messaging_page/thread_messages_off_test.cpp (against the stand-in service).
#pragma once

#include "models/connections/vendor_list.h"

#include <QCoroTask>

#include <optional>

class VendorAccountsService {
public:
    static QCoro::Task<VendorList> fetchVendorList();
    static const std::optional<VendorList>& lastFetched();
    static void clear();
};
