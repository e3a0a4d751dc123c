// The user's arrangement of the home dashboard, shared by every screen that shows or edits it: which cards
// are shown, in which order and size, which stay pinned, and the area sections' order, labels and colours.
// One instance is a root model of the view tree (`AppScope::of(this)->model<DashboardConfigViewModel>()`).
//
//     connect(config, &ChangeNotifier::changed, this, &HomePage::relayout);
//     co_await config->load();                       // once; later calls return at once
//     const bool saved = co_await config->hide(QStringLiteral("tasks_overview"));
//     if (!saved) toast(config->error().value_or(...));
//
// Every change is applied at once and rolled back when the server refuses it, unless a newer change of the
// same kind has replaced it meanwhile; generation counters drop answers that arrive after a newer load,
// commit or reset. The model resets itself at sign-out (`WidgetOrchestrator::signedOut()`), and re-reads
// the server's cards whenever the dashboard starts a background fetch (`dashboardFetched()`), but never
// while one of its own changes is on its way. The section colours also go to the process-wide colour
// store so that every colour lookup sees them.
#pragma once

#include "models/home/dashboard_config.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DashboardConfigService;
class HttpClient;

class DashboardConfigViewModel : public ChangeNotifier {
    Q_OBJECT
public:
    // `http` null: the shared client.
    explicit DashboardConfigViewModel(QObject* parent = nullptr);
    explicit DashboardConfigViewModel(HttpClient* http, QObject* parent = nullptr);
    ~DashboardConfigViewModel() override;

    // The model built last that is still alive (the mounted view tree's); null before any. The team
    // switch resets it.
    static DashboardConfigViewModel* live();

    bool isLoading() const { return loading_; }
    bool isLoaded() const { return loaded_; }
    bool canEdit() const { return canEdit_; }
    const QList<WidgetCustomization>& customizations() const { return customizations_; }
    const QStringList& sectionOrder() const { return sectionOrder_; }
    const QHash<QString, QString>& sectionLabels() const { return sectionLabels_; }
    const QHash<QString, QString>& sectionColors() const { return sectionColors_; }
    // The message of the last failed operation.
    const std::optional<QString>& error() const { return error_; }

    // Completes at once when loaded (unless `force`); shares a running load. Fails only with errors other
    // than a refused request (those land in `error()`).
    QCoro::Task<> load(bool force = false);
    // Re-reads the server's cards in the background; never fails.
    QCoro::Task<> refreshCards();
    // Forgets everything (sign-out, team switch).
    void reset();

    // The shown customisations, sorted by order.
    QList<WidgetCustomization> visibleCustomizations() const;
    bool isSticky(const QString& shapeId) const;
    std::optional<WidgetCustomization> findByShapeId(const QString& shapeId) const;
    std::optional<QString> sectionLabelOverride(const QString& areaKey) const;
    std::optional<QString> sectionColorOverride(const QString& areaKey) const;

    // Each gives true when the server accepted the change.
    QCoro::Task<bool> hide(QString shapeId);
    QCoro::Task<bool> setSticky(QString shapeId, bool sticky);
    QCoro::Task<bool> setSize(QString shapeId, WidgetSizeOption size);
    QCoro::Task<bool> add(QString shapeId);
    QCoro::Task<bool> reorderVisible(QStringList shapeIds);
    QCoro::Task<bool> renameSection(QString areaKey, std::optional<QString> label);
    QCoro::Task<bool> setSectionColor(QString areaKey, std::optional<QString> color);
    QCoro::Task<bool> reorderSections(QStringList areaKeys);
    QCoro::Task<bool> resetToSeed();

private:
    struct LoadState;
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<bool> ensureLoaded();
    QCoro::Task<bool> commitCustomizations(QList<WidgetCustomization> next);
    // Applies `changes` to the card of `shapeId` and commits; false when not loaded or no such card. With
    // `skipWhenSame`, a change that alters nothing succeeds without a request.
    QCoro::Task<bool> changeOne(QString shapeId, WidgetCustomization::Changes changes, bool skipWhenSame);
    QCoro::Task<bool> commitSections(std::optional<QStringList> order, std::optional<QHash<QString, QString>> labels,
                                     std::optional<QHash<QString, QString>> colors);
    void setSectionColorsStored(QHash<QString, QString> colors);
    int indexOf(const QString& shapeId) const;

    std::unique_ptr<DashboardConfigService> service_;
    std::unique_ptr<LoadState> pending_;
    bool loading_ = false;
    bool loaded_ = false;
    bool canEdit_ = false;
    QList<WidgetCustomization> customizations_;
    QStringList sectionOrder_;
    QHash<QString, QString> sectionLabels_;
    QHash<QString, QString> sectionColors_;
    std::optional<QString> error_;
    int loadGeneration_ = 0;
    int commitGeneration_ = 0;
    int orderGeneration_ = 0;
    int labelsGeneration_ = 0;
    int colorsGeneration_ = 0;
    int commitsInFlight_ = 0;
    int refreshGeneration_ = 0;
};
