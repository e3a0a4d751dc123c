// The dashboard's plain REST calls over the shared HTTP client:
// - the freshness beacon, GET /dashboard/freshness: per module the stamp of its last change (compared for
//   order only; "*" stamps the whole dashboard), the area of each module, and the server's need judgment.
//   Never fails: a bad answer or an error gives none (one debug line); it is polled in the background, so
//   its failures show no error toast.
// - the layout of a drill-down page, GET /dashboard/layout/<id>[?subjectId=..][&scope=..]: fails loudly.
// - the dismissal of a widget's suggested action, POST /dashboard/widgets/<shapeId>/suggestions/dismiss
//   {"id": dismissId}: true for any 2xx answer, false otherwise.
// Holds no state but the client; every user makes its own instance.
#pragma once

#include "models/home/dashboard_need.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

class HttpClient;

struct FreshnessBeacon {
    std::optional<DashboardNeedJudgment> need;
    QMap<QString, qint64> changedAt;      // module id (or "*") -> stamp
    QMap<QString, QString> areaByModule;  // module id -> area key (never empty)

    // From the answer's `data`; none unless `data` is an object whose `changedAt` is an object. Stamps
    // that are numbers are truncated, texts parsed as integers; an entry that does not parse is left out.
    static std::optional<FreshnessBeacon> fromData(const QJsonValue& data);

    friend bool operator==(const FreshnessBeacon&, const FreshnessBeacon&) = default;
};

struct LayoutIntro {
    QString title;
    QString body;
    std::optional<QString> prefix;
    std::optional<QString> example;

    // None (with `error`) when a text field has another JSON type.
    static std::optional<LayoutIntro> fromJson(const QJsonObject& json, QString* error = nullptr);
    friend bool operator==(const LayoutIntro&, const LayoutIntro&) = default;
};

struct LayoutSection {
    QString module;
    QString shapeId;
    QString title;
    QString size = QStringLiteral("medium");
    bool isFullSpan = false;  // `span` exactly "full"
    QJsonObject data;

    static std::optional<LayoutSection> fromJson(const QJsonObject& json, QString* error = nullptr);
    friend bool operator==(const LayoutSection&, const LayoutSection&) = default;
};

struct LayoutSnapshot {
    QString layoutId;
    std::optional<QString> subjectId;
    std::optional<QString> subjectName;
    QList<LayoutSection> modules;
    bool isAccordions = false;  // `presentation` exactly "accordions"
    std::optional<LayoutIntro> intro;

    // None (with `error`) when any text field has the wrong JSON type.
    static std::optional<LayoutSnapshot> fromJson(const QJsonObject& json, QString* error = nullptr);
    friend bool operator==(const LayoutSnapshot&, const LayoutSnapshot&) = default;
};

class DashboardService {
public:
    DashboardService();
    explicit DashboardService(HttpClient& http);

    QCoro::Task<std::optional<FreshnessBeacon>> getFreshnessBeacon();
    QCoro::Task<std::optional<QMap<QString, qint64>>> getFreshness();
    // Throws ServiceStateError ("Layout <id> returned <status>", or a layout that does not read) or
    // HttpFailure.
    QCoro::Task<LayoutSnapshot> getLayout(QString layoutId, std::optional<QString> scope = std::nullopt,
                                          std::optional<QString> subjectId = std::nullopt);
    QCoro::Task<bool> dismissSuggestion(QString dismissId, QString shapeId);

    static QString layoutPath(const QString& layoutId, const std::optional<QString>& scope,
                              const std::optional<QString>& subjectId);

private:
    HttpClient* http_;
};
