#include "services/http/http_log_upload.h"

#include "services/http/api_http_client.h"

#include <QUuid>

namespace {

constexpr qint64 kLogUploadTimeoutMs = 30000;

// Quotes and line breaks cannot end a header parameter early.
QByteArray logUploadParameter(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

void logUploadPart(QByteArray& body, const QByteArray& boundary, const QString& name, const QByteArray& content,
                   const QString& fileName = {})
{
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + logUploadParameter(name) + '"';
    if (!fileName.isEmpty())
        body += "; filename=\"" + logUploadParameter(fileName) + "\"\r\nContent-Type: application/octet-stream";
    body += "\r\n\r\n" + content + "\r\n";
}

} // namespace

QByteArray logUploadMultipartBody(const LogUploadRequest& request, const QByteArray& boundary)
{
    QByteArray body;
    logUploadPart(body, boundary, QStringLiteral("file"), request.fileContent, request.fileName);
    logUploadPart(body, boundary, QStringLiteral("source"), request.source.toUtf8());
    logUploadPart(body, boundary, QStringLiteral("userId"), request.userId.toUtf8());
    logUploadPart(body, boundary, QStringLiteral("logType"), QByteArrayLiteral("debug"));
    body += "--" + boundary + "--\r\n";
    return body;
}

QCoro::Task<LogUploadReply> sendLogUploadOverApi(LogUploadRequest request)
{
    const QByteArray boundary = "quenby-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.connectTimeoutMs = kLogUploadTimeoutMs;
    options.sendTimeoutMs = kLogUploadTimeoutMs;
    options.receiveTimeoutMs = kLogUploadTimeoutMs;
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        request.url.toString(),
        HttpBody::raw(logUploadMultipartBody(request, boundary), "multipart/form-data; boundary=" + boundary), options);
    LogUploadReply reply;
    reply.status = answer.status;
    if (!answer.hasStatus())
        reply.error = answer.failureText();
    co_return reply;
}
