#include "services/uploads/duplicate_resolution.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QJsonObject>

namespace {

QString duplicateResolutionText(const QJsonValue& value, const QString& fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

Attachment duplicateResolved(const Attachment& attachment, const QString& id, const QString& url, const QString& fileName)
{
    Attachment::Changes changes;
    changes.id = id;
    changes.url = url;
    changes.fileName = fileName;
    changes.uploadStatus = UploadStatus::success;
    changes.uploadProgress = 100;
    return attachment.copyWith(changes);
}

QString duplicateDocumentPath(const QString& id, const char* action)
{
    return QStringLiteral("/documents/") + url::pathSegment(id) + u'/' + QLatin1String(action);
}

} // namespace

QCoro::Task<ApiResult<Attachment>> resolveDuplicateUpload(DuplicateResolutionChoice choice, Attachment attachment)
{
    if (!attachment.duplicateOf)
        co_return ApiResult<Attachment>(attachment);
    const ExistingDocumentMatch match = *attachment.duplicateOf;
    switch (choice) {
    case DuplicateResolutionChoice::useExisting:
        break;
    case DuplicateResolutionChoice::addSeparately: {
        const HttpResponse answer
            = co_await ApiHttpClient::http().post(ApiHttpClient::url(duplicateDocumentPath(match.id, "clone")));
        if (!answer.isSuccess()) {
            qCDebug(lcUploads).noquote() << "[DuplicateUploadPrompt] clone failed:" << answer.failureText();
            co_return ApiResult<Attachment>(ApiError::fromFailedResponse(answer));
        }
        const QJsonValue data = answer.object().value(QLatin1String("data"));
        if (!data.isObject()) {
            qCDebug(lcUploads).noquote() << "[DuplicateUploadPrompt] clone answered without data:"
                                         << QString::fromUtf8(answer.body.left(500));
            co_return ApiResult<Attachment>(ApiError::undecodable(answer.status, QStringLiteral("no data object")));
        }
        const QJsonObject copy = data.toObject();
        co_return ApiResult<Attachment>(duplicateResolved(
            attachment, duplicateResolutionText(copy.value(QLatin1String("id")), match.id),
            duplicateResolutionText(copy.value(QLatin1String("url")), match.fetchUrl),
            duplicateResolutionText(copy.value(QLatin1String("fileName")), match.fileName)));
    }
    case DuplicateResolutionChoice::readAgain: {
        const HttpResponse answer
            = co_await ApiHttpClient::http().post(ApiHttpClient::url(duplicateDocumentPath(match.id, "reprocess")));
        if (!answer.isSuccess()) {
            qCDebug(lcUploads).noquote() << "[DuplicateUploadPrompt] reprocess failed:" << answer.failureText();
            co_return ApiResult<Attachment>(ApiError::fromFailedResponse(answer));
        }
        break;
    }
    }
    co_return ApiResult<Attachment>(duplicateResolved(attachment, match.id, match.fetchUrl, match.fileName));
}
