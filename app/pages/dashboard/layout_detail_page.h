// The drill-down page of a home card ("/insight/:layoutId?subjectId=..&title=.."): the server's layout for
// that card (GET "/dashboard/layout/<layoutId>", the layout id one encoded path segment) shown as large
// tiles, either in a two-column flow or as collapsible sections (the first two open).
//
// While open it keeps itself current:
// - its own dashboard stream for the layout's modules ("/dashboard/stream?drill=<subjectId>&modules=a,b",
//   or the dashboard's scope without a subject): each update replaces its entry's data. Updates served
//   from the server's cache, updates of no entry and a repeated non-empty hash are ignored.
// - the freshness beacon every 75 s and when the application becomes active again: the first check after
//   a load only records the stamps; a later one that finds a watched module's stamp (or "*") grown
//   reloads the layout quietly (the shown layout stays when that fails). Checks and quiet reloads are
//   single-flight.
// Every load moves the generation on; an answer of an older generation is dropped, as is anything that
// arrives after the page is gone. A layout id "area.<key>" marks that area seen after each load and
// colours the tiles with the area's colour. The page tells the assistant what it shows ("layout.<id>").
//
// Logs under lcDashboard with "[LayoutDetail] ".
//
// Tests: tests/home_drill/layout_detail_page_test.cpp; shots in tests/screens/home_drill_gallery.cpp.
#pragma once

#include "services/dashboard/dashboard_service.h"
#include "toolkit/clock.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DashboardSseClient;
class DashboardStreamCancel;
struct HomeWidget;
class HttpClient;
class QVBoxLayout;
struct DashboardModuleUpdate;
struct ScreenSnapshot;

class LayoutDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kRecheckMs = 75'000;

    struct Options {
        HttpClient* http = nullptr;      // null: the shared client
        Clock* clock = nullptr;          // null: the system clock
        bool autoLoad = true;            // load when first shown
    };

    LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                     QWidget* parent = nullptr);
    LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                     Options options, QWidget* parent = nullptr);
    ~LayoutDetailPage() override;

    const QString& layoutId() const { return layoutId_; }
    const std::optional<QString>& subjectId() const { return subjectId_; }
    // New route parameters: a changed layout id or subject id loads again; a new title only redraws.
    void setRoute(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title);

    const std::optional<LayoutSnapshot>& snapshot() const { return snapshot_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    int generation() const { return generation_; }
    bool isLive() const { return recheck_.isActive(); }
    bool isStreaming() const;
    // A beacon check or a quiet reload is on its way.
    bool isChecking() const { return checking_ || reloading_; }
    // The module ids the running stream was opened with, sorted.
    const QStringList& streamedModules() const { return streamedModules_; }
    const std::optional<QMap<QString, qint64>>& lastStamps() const { return lastStamps_; }
    // "loading", "error", "empty", "flow" or "accordions".
    QString stateName() const;
    QString title() const;
    std::optional<QString> areaKey() const;
    ScreenSnapshot buildScreenSnapshot() const;

    QCoro::Task<> load();
    QCoro::Task<> checkBeacon();
    // What a live update does, given the generation it was opened under.
    void applyLiveUpdate(int generation, const DashboardModuleUpdate& update);

    // "TOP US MARKETS" -> "Top US markets"; a text not all in capitals stays.
    static QString sentenceCase(const QString& text);
    // The summary line of a closed section: the preview visual's summary, else the first preview row's title.
    static std::optional<QString> sectionSummary(const QJsonObject& data);
    // The card of one entry, coloured with the area's colour ("system" without an area).
    static HomeWidget entryWidget(const LayoutSection& section, const std::optional<QString>& areaKey);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<std::optional<QString>> dashboardPick() const;
    // The layout for the dashboard picked now (throws when no orchestrator runs); touches no member once
    // the request is out.
    QCoro::Task<LayoutSnapshot> fetchLayout() const;
    QCoro::Task<> runLive(int generation, QStringList modules, std::optional<QString> scope,
                          std::shared_ptr<DashboardStreamCancel> cancel);
    void startLive(int generation);
    void stopLive();
    QCoro::Task<> reloadSilently();
    void rebuild();
    QWidget* buildBody();
    QWidget* sectionTile(const LayoutSection& section, bool bare);

    QString layoutId_;
    std::optional<QString> subjectId_;
    std::optional<QString> routeTitle_;
    Options options_;
    Clock* clock_;
    std::shared_ptr<DashboardService> service_;
    std::shared_ptr<DashboardSseClient> sse_;
    std::optional<LayoutSnapshot> snapshot_;
    bool loading_ = true;
    std::optional<QString> error_;
    std::shared_ptr<DashboardStreamCancel> liveCancel_;
    QStringList streamedModules_;
    ClockTimer recheck_;
    bool checking_ = false;
    bool reloading_ = false;
    bool started_ = false;
    QHash<QString, QString> lastHash_;
    std::optional<QMap<QString, qint64>> lastStamps_;
    int generation_ = 0;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QHash<QString, bool> openSections_;  // "acc:<shapeId>" -> open
    class AppScaffold* scaffold_ = nullptr;
    QWidget* bodyHost_ = nullptr;
    class ScreenContextRegistrar* registrar_ = nullptr;
};
