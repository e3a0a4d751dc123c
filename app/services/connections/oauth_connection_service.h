// The user's outside accounts on the authentication host: GET /oauth/connections (the list under
// "data", else under "connections", or a bare list) and GET /oauth/product-connections (under "data" or
// a bare list). Any other answer is a ServiceStateError; a failed request throws HttpFailure. Every
// failure is logged ("[OAuthConnectionService] fetchConnections error: ...") and raised again. The
// requests pass suppressErrorToast: callers say what a failure means.
//
// Tests: tests/artifact_actions/publish_accounts_test.cpp (against the stand-in service).
#pragma once

#include "models/connections/oauth_connection.h"

#include <QCoroTask>

class OAuthConnectionService {
public:
    static QCoro::Task<QList<OAuthConnection>> fetchConnections();
    static QCoro::Task<QList<ProductConnection>> fetchProductConnections();
};
