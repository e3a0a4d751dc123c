// The calls of the broadcast post and multi-recipient screens of the pending-action detail page, each
// through the shared HTTP client with its usual error toast (the id one path segment):
// - markPosted: POST /broadcast/pending-actions/<id>/approve {"manuallyPosted": true, "postedAt": <UTC>};
// - recipientsSummary: GET /pending-actions/<id>/recipients-summary;
// - approveRecipients: POST /pending-actions/<id>/approve-recipients {"recipientIds": [...]};
// - approveAll: POST /pending-actions/<id>/approve-all {"recipientsHash": ...} or {}.
// They hand back the answer as it came (a failure is an answer whose `error` is set); callers word it.
//
// Media downloads (`downloadAll`) save a post's pictures, videos or documents one after another into a
// folder. Only https addresses are fetched, and addresses on the configured API host; anything else
// counts as failed without a request. The session's credentials go only to the API host
// (skipAuthInterceptor elsewhere). A file is named after the last part of the item's `filename` ("/" and
// "\" both separate parts; "file_<ms>" without one; "." and ".." refused) and never replaces a file
// already there: "photo.jpg" becomes "photo (1).jpg" and so on. Only files written in full count as
// downloaded; a partial file is removed.
//
// Tests: tests/broadcast_models/broadcast_review_api_test.cpp (against the stand-in service).
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QDateTime;
class QUrl;
struct HttpResponse;
struct HttpRequestOptions;

struct MediaDownloadTally {
    int downloaded = 0;
    int failed = 0;
    QStringList files; // the paths written, in item order

    friend bool operator==(const MediaDownloadTally&, const MediaDownloadTally&) = default;
};

namespace media_download {

// The name to save an item under: the last part of `filename` ("/" and "\" separate parts); "file_<nowMs>"
// when `filename` is missing, not text or ends in a separator; none for "." and "..", which are refused.
std::optional<QString> safeFileName(const QJsonValue& filename, qint64 nowMs);
// `folder`/`name`, or "<stem> (<n>)<suffix>" with the smallest n from 1 whose file does not exist yet.
QString unusedPath(const QString& folder, const QString& name);
// An https address with a host, or an address on the configured API host.
bool mayFetch(const QUrl& address);
// The request options for fetching `address`: the raw answer, without credentials off the API host.
HttpRequestOptions fetchOptions(const QUrl& address);

} // namespace media_download

class BroadcastReviewApi {
public:
    static QCoro::Task<HttpResponse> markPosted(QString pendingActionId, QDateTime now);
    // `quiet`: no global error toast (a read the operator did not ask for).
    static QCoro::Task<HttpResponse> recipientsSummary(QString pendingActionId, bool quiet = false);
    static QCoro::Task<HttpResponse> approveRecipients(QString pendingActionId, QStringList keys);
    static QCoro::Task<HttpResponse> approveAll(QString pendingActionId, std::optional<QString> recipientsHash);

    // Downloads the items (`url`, `filename`) into `folder` in list order; `nowMs` names items without a
    // file name. An item without an address, refused, or whose download or write fails counts as failed.
    static QCoro::Task<MediaDownloadTally> downloadAll(QList<QJsonObject> items, QString folder, qint64 nowMs);
};
