#include "services/uploads/source_upload_service.h"

#include "services/http/api_http_client.h"
#include "services/uploads/upload_cancel_token.h"

SourceUploadService& SourceUploadService::instance()
{
    static SourceUploadService service;
    return service;
}

SourceUploadService::SourceUploadService(Clock* clock)
    : clock_(clock)
{
}

QCoro::Task<SourceUploadOutcome> SourceUploadService::upload(std::shared_ptr<UploadCancelToken>, QString, QString, QString,
                                                             std::function<void(double)>, QString, QString) const
{
    SourceUploadOutcome outcome;
    outcome.failure = SourceUploadFailure {QStringLiteral("The upload didn't start. Try again."), true, false, std::nullopt};
    co_return outcome;
}
