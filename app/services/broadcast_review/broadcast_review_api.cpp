#include "services/broadcast_review/broadcast_review_api.h"

#include "models/json_text_form.h"
#include "models/pending_action/broadcast_post.h"
#include "models/pending_action/recipient_send.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString broadcastReviewPath(const QString& prefix, const QString& id, const QString& tail)
{
    return ApiHttpClient::url(prefix + url::pathSegment(id) + tail);
}

int broadcastDefaultPort(const QString& scheme) { return scheme == QLatin1StringView("https") ? 443 : 80; }

bool broadcastOnApiHost(const QUrl& address)
{
    const QUrl base(ApiHttpClient::baseUrlFor(MicroserviceHost::Api));
    const QString scheme = address.scheme().toLower();
    const QString baseScheme = base.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() && !base.host().isEmpty() && scheme == baseScheme
        && base.host().compare(address.host(), Qt::CaseInsensitive) == 0
        && base.port(broadcastDefaultPort(baseScheme)) == address.port(broadcastDefaultPort(scheme));
}

// Writes `bytes` to a new file in `folder` named after `name`, never over an existing file; the path
// written, or empty when no file could be written in full.
QString broadcastWriteNewFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = media_download::unusedPath(folder, name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue; // taken between the check and the open
            qCWarning(lcBroadcast).noquote() << QStringLiteral("[BroadcastReviewApi] cannot create ") + path + QStringLiteral(": ") + file.errorString();
            return {};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            qCWarning(lcBroadcast).noquote() << QStringLiteral("[BroadcastReviewApi] write failed for ") + path + QStringLiteral(": ") + file.errorString();
            file.close();
            file.remove();
            return {};
        }
        file.close();
        return path;
    }
    return {};
}

} // namespace

namespace media_download {

std::optional<QString> safeFileName(const QJsonValue& filename, qint64 nowMs)
{
    const QString fallback = QStringLiteral("file_") + QString::number(nowMs);
    if (!filename.isString())
        return fallback;
    QString name = filename.toString();
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name == QLatin1StringView(".") || name == QLatin1StringView(".."))
        return std::nullopt;
    if (name.isEmpty())
        return fallback;
    return name;
}

QString unusedPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    if (!QFileInfo::exists(path))
        return path;
    // "photo.jpg" -> "photo" + ".jpg"; a name starting with its only dot keeps it in the stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        path = dir.filePath(stem + QStringLiteral(" (%1)").arg(n) + suffix);
        if (!QFileInfo::exists(path))
            return path;
    }
}

bool mayFetch(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    return address.scheme().toLower() == QLatin1StringView("https") || broadcastOnApiHost(address);
}

HttpRequestOptions fetchOptions(const QUrl& address)
{
    HttpRequestOptions options;
    options.extras.skipAuthInterceptor = !broadcastOnApiHost(address);
    return options;
}

} // namespace media_download

QCoro::Task<HttpResponse> BroadcastReviewApi::markPosted(QString pendingActionId, QDateTime now)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        broadcastReviewPath(QStringLiteral("/broadcast/pending-actions/"), pendingActionId, QStringLiteral("/approve")),
        broadcast_post::manualPostBody(now));
    co_return answer;
}

QCoro::Task<HttpResponse> BroadcastReviewApi::recipientsSummary(QString pendingActionId, bool quiet)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = quiet;
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        broadcastReviewPath(QStringLiteral("/pending-actions/"), pendingActionId, QStringLiteral("/recipients-summary")), std::move(options));
    co_return answer;
}

QCoro::Task<HttpResponse> BroadcastReviewApi::approveRecipients(QString pendingActionId, QStringList keys)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        broadcastReviewPath(QStringLiteral("/pending-actions/"), pendingActionId, QStringLiteral("/approve-recipients")),
        recipient_send::approveSelectedBody(keys));
    co_return answer;
}

QCoro::Task<HttpResponse> BroadcastReviewApi::approveAll(QString pendingActionId, std::optional<QString> recipientsHash)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        broadcastReviewPath(QStringLiteral("/pending-actions/"), pendingActionId, QStringLiteral("/approve-all")),
        recipient_send::approveAllBody(recipientsHash));
    co_return answer;
}

QCoro::Task<MediaDownloadTally> BroadcastReviewApi::downloadAll(QList<QJsonObject> items, QString folder, qint64 nowMs)
{
    MediaDownloadTally tally;
    for (const QJsonObject& item : items) {
        const QString address = jsonTextForm(item.value(QLatin1StringView("url"))).value_or(QString());
        const std::optional<QString> name = media_download::safeFileName(item.value(QLatin1StringView("filename")), nowMs);
        const QUrl target(address, QUrl::StrictMode);
        if (address.isEmpty() || !name || !media_download::mayFetch(target)) {
            qCInfo(lcBroadcast).noquote() << QStringLiteral("[BroadcastReviewApi] skipped a media item: ")
                    + (address.isEmpty() ? QStringLiteral("no address") : !name ? QStringLiteral("refused file name") : QStringLiteral("address not allowed"));
            ++tally.failed;
            continue;
        }
        const HttpResponse answer = co_await ApiHttpClient::http().get(address, media_download::fetchOptions(target));
        if (!answer.isSuccess()) {
            ++tally.failed;
            continue;
        }
        const QString written = broadcastWriteNewFile(folder, *name, answer.body);
        if (written.isEmpty()) {
            ++tally.failed;
            continue;
        }
        ++tally.downloaded;
        tally.files.append(written);
    }
    co_return tally;
}
