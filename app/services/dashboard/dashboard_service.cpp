#include "services/dashboard/dashboard_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <exception>

namespace {

// A text field: missing or null leaves `out` as it is; a text sets it; anything else fails the read. `Out`
// is QString or std::optional<QString>.
template <typename Out>
bool dashboardServiceText(const QJsonObject& json, const QString& key, Out& out, QString* error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString()) {
        if (error)
            *error = key + QStringLiteral(" is not a text");
        return false;
    }
    out = value.toString();
    return true;
}

std::optional<qint64> dashboardServiceStamp(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::abs(number) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(number));
    }
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        return std::nullopt;
    bool ok = false;
    const qint64 stamp = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return stamp;
}

HttpRequestOptions dashboardServiceJsonOptions(bool quiet)
{
    HttpRequestOptions options;
    options.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    options.extras.suppressErrorToast = quiet;
    return options;
}

} // namespace

std::optional<FreshnessBeacon> FreshnessBeacon::fromData(const QJsonValue& data)
{
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject object = data.toObject();
    const QJsonValue changedAt = object.value(QStringLiteral("changedAt"));
    if (!changedAt.isObject())
        return std::nullopt;
    FreshnessBeacon beacon;
    const QJsonObject stamps = changedAt.toObject();
    for (auto it = stamps.begin(); it != stamps.end(); ++it) {
        if (const auto stamp = dashboardServiceStamp(it.value()))
            beacon.changedAt.insert(it.key(), *stamp);
    }
    const QJsonValue areas = object.value(QStringLiteral("areaByModule"));
    if (areas.isObject()) {
        const QJsonObject map = areas.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().isString() && !it.value().toString().isEmpty())
                beacon.areaByModule.insert(it.key(), it.value().toString());
        }
    }
    beacon.need = DashboardNeedJudgment::fromJson(object.value(QStringLiteral("need")));
    return beacon;
}

std::optional<LayoutIntro> LayoutIntro::fromJson(const QJsonObject& json, QString* error)
{
    LayoutIntro intro;
    if (!dashboardServiceText(json, QStringLiteral("title"), intro.title, error)
        || !dashboardServiceText(json, QStringLiteral("body"), intro.body, error)
        || !dashboardServiceText(json, QStringLiteral("prefix"), intro.prefix, error)
        || !dashboardServiceText(json, QStringLiteral("example"), intro.example, error))
        return std::nullopt;
    return intro;
}

std::optional<LayoutSection> LayoutSection::fromJson(const QJsonObject& json, QString* error)
{
    LayoutSection section;
    if (!dashboardServiceText(json, QStringLiteral("module"), section.module, error)
        || !dashboardServiceText(json, QStringLiteral("shapeId"), section.shapeId, error)
        || !dashboardServiceText(json, QStringLiteral("title"), section.title, error)
        || !dashboardServiceText(json, QStringLiteral("size"), section.size, error))
        return std::nullopt;
    section.isFullSpan = json.value(QStringLiteral("span")) == QJsonValue(QStringLiteral("full"));
    section.data = json.value(QStringLiteral("data")).toObject();
    return section;
}

std::optional<LayoutSnapshot> LayoutSnapshot::fromJson(const QJsonObject& json, QString* error)
{
    LayoutSnapshot snapshot;
    if (!dashboardServiceText(json, QStringLiteral("layoutId"), snapshot.layoutId, error))
        return std::nullopt;
    const QJsonValue subject = json.value(QStringLiteral("subject"));
    if (subject.isObject()) {
        const QJsonObject object = subject.toObject();
        if (!dashboardServiceText(object, QStringLiteral("id"), snapshot.subjectId, error)
            || !dashboardServiceText(object, QStringLiteral("name"), snapshot.subjectName, error))
            return std::nullopt;
    }
    const QJsonValue modules = json.value(QStringLiteral("modules"));
    if (modules.isArray()) {
        for (const QJsonValue& entry : modules.toArray()) {
            if (!entry.isObject())
                continue;
            auto section = LayoutSection::fromJson(entry.toObject(), error);
            if (!section)
                return std::nullopt;
            snapshot.modules.append(std::move(*section));
        }
    }
    snapshot.isAccordions = json.value(QStringLiteral("presentation")) == QJsonValue(QStringLiteral("accordions"));
    const QJsonValue intro = json.value(QStringLiteral("intro"));
    if (intro.isObject()) {
        snapshot.intro = LayoutIntro::fromJson(intro.toObject(), error);
        if (!snapshot.intro)
            return std::nullopt;
    }
    return snapshot;
}

DashboardService::DashboardService()
    : http_(&ApiHttpClient::http())
{
}

DashboardService::DashboardService(HttpClient& http)
    : http_(&http)
{
}

QCoro::Task<std::optional<FreshnessBeacon>> DashboardService::getFreshnessBeacon()
{
    HttpResponse answer;
    try {
        HttpRequestOptions options = dashboardServiceJsonOptions(true);
        const QString address = ApiHttpClient::url(QStringLiteral("/dashboard/freshness"));
        answer = co_await http_->get(address, std::move(options));
    } catch (const std::exception& error) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] ❌ Freshness unexpected error: ")
                + QString::fromUtf8(error.what());
        co_return std::nullopt;
    }
    if (!answer.isSuccess()) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] ❌ Freshness network error: ")
                + answer.failureText();
        co_return std::nullopt;
    }
    if (answer.status == 200 && answer.data().isObject()) {
        if (auto beacon = FreshnessBeacon::fromData(answer.object().value(QStringLiteral("data"))))
            co_return beacon;
    }
    qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] ⚠️ Freshness: unexpected response shape");
    co_return std::nullopt;
}

QCoro::Task<std::optional<QMap<QString, qint64>>> DashboardService::getFreshness()
{
    const std::optional<FreshnessBeacon> beacon = co_await getFreshnessBeacon();
    if (!beacon)
        co_return std::nullopt;
    co_return beacon->changedAt;
}

QString DashboardService::layoutPath(const QString& layoutId, const std::optional<QString>& scope,
                                     const std::optional<QString>& subjectId)
{
    QStringList parts;
    if (subjectId && !subjectId->isEmpty())
        parts.append(QStringLiteral("subjectId=") + url::queryComponent(*subjectId));
    if (scope && !scope->isEmpty())
        parts.append(QStringLiteral("scope=") + url::queryComponent(*scope));
    QString path = QStringLiteral("/dashboard/layout/") + url::pathSegment(layoutId);
    if (!parts.isEmpty())
        path += QLatin1Char('?') + parts.join(QLatin1Char('&'));
    return path;
}

QCoro::Task<LayoutSnapshot> DashboardService::getLayout(QString layoutId, std::optional<QString> scope,
                                                        std::optional<QString> subjectId)
{
    const QString path = layoutPath(layoutId, scope, subjectId);
    qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] 🔎 Fetching ") + path;
    HttpRequestOptions options = dashboardServiceJsonOptions(false);
    const QString address = ApiHttpClient::url(path);
    const HttpResponse answer = co_await http_->get(address, std::move(options));
    HttpFailure::throwIfFailed(answer);
    if (answer.status != 200 || !answer.data().isObject())
        throw ServiceStateError(QStringLiteral("Layout %1 returned %2").arg(layoutId).arg(answer.status));
    QString error;
    std::optional<LayoutSnapshot> snapshot = LayoutSnapshot::fromJson(answer.object(), &error);
    if (!snapshot)
        throw ServiceStateError(QStringLiteral("Layout %1 did not read: %2").arg(layoutId, error));
    co_return std::move(*snapshot);
}

QCoro::Task<bool> DashboardService::dismissSuggestion(QString dismissId, QString shapeId)
{
    const QString path = QStringLiteral("/dashboard/widgets/") + url::pathSegment(shapeId)
        + QStringLiteral("/suggestions/dismiss");
    QJsonObject body;
    body.insert(QStringLiteral("id"), dismissId);
    const QString address = ApiHttpClient::url(path);
    try {
        const HttpResponse answer = co_await http_->post(address, HttpBody(body));
        if (answer.isSuccess())
            co_return true;
        qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] ❌ dismissSuggestion error: ")
                + answer.failureText();
    } catch (const std::exception& error) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardService] ❌ dismissSuggestion error: ")
                + QString::fromUtf8(error.what());
    }
    co_return false;
}
