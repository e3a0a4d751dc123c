#include "services/pending_action/bulk_approve_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>

namespace {

HttpRequestOptions bulkQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

} // namespace

namespace BulkApproveApi {

QCoro::Task<BulkRun> runChunks(QString path, QStringList ids)
{
    BulkRun run;
    for (const QStringList& chunk : bulk::chunked(ids)) {
        const QJsonObject body { { QStringLiteral("pendingActionIds"), QJsonArray::fromStringList(chunk) } };
        const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, bulkQuietOptions());
        if (!answer.isSuccess()) {
            qCWarning(lcService).noquote() << QStringLiteral("[BULK] ") + path + QStringLiteral(" failed after ")
                    + QString::number(run.sent) + QStringLiteral(" of ") + QString::number(ids.size()) + QStringLiteral(": ")
                    + answer.failureText();
            run.failed = true;
            break;
        }
        run.sent += int(chunk.size());
        bulk::mergeReply(run.merged, answer.object().value(QLatin1StringView("data")));
    }
    co_return run;
}

QCoro::Task<bulk::BulkSendOutcome> sendToken(QString token)
{
    const QJsonObject body { { QStringLiteral("bulkToken"), token } };
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QString::fromLatin1(kApprovePath)), body, bulkQuietOptions());
        if (!answer.isSuccess()) {
            qCWarning(lcService).noquote() << QStringLiteral("[BULK] Group send failed: ") + answer.failureText();
            co_return bulk::BulkSendOutcome::fromError(answer.hasStatus() ? answer.status : 0, answer.data());
        }
        co_return bulk::BulkSendOutcome::fromReply(answer.data());
    } catch (...) {
        co_return bulk::BulkSendOutcome::fromError(0, {});
    }
}

} // namespace BulkApproveApi
