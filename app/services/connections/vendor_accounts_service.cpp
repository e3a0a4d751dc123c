#include "services/connections/vendor_accounts_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonObject>

namespace {

std::optional<VendorList>& vendorAccountsLast()
{
    static std::optional<VendorList> last;
    return last;
}

} // namespace

QCoro::Task<VendorList> VendorAccountsService::fetchVendorList()
{
    try {
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/connections/vendor-accounts")),
                                                                         std::move(options));
        HttpFailure::throwIfFailed(response);
        QJsonValue body = response.data();
        if (body.isObject() && body.toObject().contains(QStringLiteral("data")))
            body = body.toObject().value(QStringLiteral("data"));
        QString why;
        std::optional<VendorList> list = VendorList::fromJson(body, &why);
        if (!list)
            throw ServiceStateError(QStringLiteral("Malformed vendor catalogue: ") + why);
        vendorAccountsLast() = *list;
        co_return std::move(*list);
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[VendorAccountsService] fetchVendorList failed: ")
                + exceptionText(std::current_exception());
        throw;
    }
}

const std::optional<VendorList>& VendorAccountsService::lastFetched() { return vendorAccountsLast(); }

void VendorAccountsService::clear() { vendorAccountsLast().reset(); }
