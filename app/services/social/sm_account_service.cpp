#include "services/social/sm_account_service.h"

#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>

QString SMAccountService::userId()
{
    const AuthService& auth = AuthService::instance();
    if (const auto& session = auth.cachedSessionContext(); session && !session->userId.isEmpty())
        return session->userId;
    if (const auto& user = auth.currentUser())
        return user->id;
    return {};
}

QCoro::Task<QList<SMAccount>> SMAccountService::getAccounts(QString category, bool suppressErrorToast)
{
    try {
        HttpRequestOptions options;
        options.query = { { QStringLiteral("category"), category } };
        options.extras.suppressErrorToast = suppressErrorToast;
        const QString id = userId();
        const QString path = QStringLiteral("/sm-accounts/") + (id.isEmpty() ? QString() : url::pathSegment(id));
        const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options));
        HttpFailure::throwIfFailed(response);
        const QJsonValue list = response.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("accounts"));
        QList<SMAccount> accounts;
        if (!list.isArray())
            co_return accounts;
        const QJsonArray items = list.toArray();
        for (int i = 0; i < items.size(); ++i) {
            QString why;
            std::optional<SMAccount> account = items.at(i).isObject() ? SMAccount::fromJson(items.at(i).toObject(), &why) : std::nullopt;
            if (!account)
                throw ServiceStateError(QStringLiteral("Malformed account %1: %2").arg(i).arg(why.isEmpty() ? QStringLiteral("not an object") : why));
            accounts.append(std::move(*account));
        }
        co_return accounts;
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[SMAccountService] getAccounts error: ") + exceptionText(std::current_exception());
        throw;
    }
}
