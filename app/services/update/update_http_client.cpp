#include "services/update/update_http_client.h"

#include <QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Aborts the reply when its headers have not arrived within `timeoutMs`.
void updateHttpArmConnectTimeout(QNetworkReply* reply, int timeoutMs, bool* timedOut)
{
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    timer->start(timeoutMs);
}

QNetworkRequest updateHttpRequest(const QUrl& url, int receiveTimeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(receiveTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QCoro::Task<> updateHttpWaitFinished(QNetworkReply* reply)
{
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
}

QString updateHttpReplyError(QNetworkReply* reply, bool connectTimedOut, int connectTimeoutMs)
{
    if (connectTimedOut)
        return QStringLiteral("no answer within %1 s").arg(connectTimeoutMs / 1000.0);
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status > 0 ? QStringLiteral("HTTP %1: %2").arg(status).arg(reply->errorString()) : reply->errorString();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return QStringLiteral("HTTP status %1").arg(status);
    return {};
}

} // namespace

UpdateHttpClient::UpdateHttpClient(int connectTimeoutMs, int receiveTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs)
    , receiveTimeoutMs_(receiveTimeoutMs)
{
}

QCoro::Task<UpdateHttpResult> UpdateHttpClient::get(QUrl url) const
{
    const int connectTimeoutMs = connectTimeoutMs_;
    auto manager = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkReply> reply(manager->get(updateHttpRequest(url, receiveTimeoutMs_)));
    bool connectTimedOut = false;
    updateHttpArmConnectTimeout(reply.get(), connectTimeoutMs, &connectTimedOut);
    co_await updateHttpWaitFinished(reply.get());

    UpdateHttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = updateHttpReplyError(reply.get(), connectTimedOut, connectTimeoutMs);
    result.ok = result.error.isEmpty();
    if (result.ok)
        result.body = reply->readAll();
    co_return result;
}

QCoro::Task<QString> UpdateHttpClient::download(QUrl url, QString path, Progress progress) const
{
    const int connectTimeoutMs = connectTimeoutMs_;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        co_return QStringLiteral("cannot create %1: %2").arg(path, file->errorString());

    auto manager = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkReply> reply(manager->get(updateHttpRequest(url, receiveTimeoutMs_)));
    bool connectTimedOut = false;
    updateHttpArmConnectTimeout(reply.get(), connectTimeoutMs, &connectTimedOut);

    QString writeError;
    qint64 written = 0;
    QNetworkReply* raw = reply.get();
    QFile* out = file.get();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, out, &writeError, &written] {
        const QByteArray chunk = raw->readAll();
        if (!writeError.isEmpty() || chunk.isEmpty())
            return;
        if (out->write(chunk) != chunk.size()) {
            writeError = out->errorString();
            raw->abort();
            return;
        }
        written += chunk.size();
    });
    if (progress) {
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, progress](qint64 received, qint64 total) {
                             // Without an announced length Qt reports the received count as the total
                             // once the body ended; that is no total.
                             const bool announced = raw->header(QNetworkRequest::ContentLengthHeader).isValid();
                             progress(received, announced ? total : -1);
                         });
    }
    co_await updateHttpWaitFinished(raw);
    QObject::disconnect(raw, &QNetworkReply::readyRead, nullptr, nullptr);
    QObject::disconnect(raw, &QNetworkReply::downloadProgress, nullptr, nullptr);

    // Bytes that arrived together with the end of the reply.
    const QByteArray rest = raw->readAll();
    if (writeError.isEmpty() && !rest.isEmpty()) {
        if (out->write(rest) != rest.size())
            writeError = out->errorString();
        else
            written += rest.size();
    }
    if (!out->flush() && writeError.isEmpty())
        writeError = out->errorString();
    out->close();

    if (!writeError.isEmpty())
        co_return QStringLiteral("cannot write %1: %2").arg(path, writeError);
    const QString error = updateHttpReplyError(raw, connectTimedOut, connectTimeoutMs);
    if (!error.isEmpty())
        co_return error;
    const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && raw->rawHeader("Content-Encoding").isEmpty() && announced.toLongLong() != written)
        co_return QStringLiteral("the body ended after %1 of %2 bytes").arg(written).arg(announced.toLongLong());
    co_return QString();
}
