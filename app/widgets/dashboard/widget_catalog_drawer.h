// The catalogue drawer where the user shapes the home dashboard: every widget the server offers that one
// of the client's providers can build (GET "/dashboard/widget-catalog"), grouped into the dashboard's
// sections ("bands"). Switch a widget on or off, pin a switched-on one, drag rows within their band and
// whole bands into a new order, rename a band and change its colour.
//
//     co_await showWidgetCatalogDrawer(this, [this] { reloadCards(); });
//
// The drawer keeps no copy of the arrangement: it reads and changes the shared `DashboardConfigViewModel`
// (found in the opener's view tree, else the live one) and redraws on each of its changes, so the optimistic
// change and the server's answer both show at once. After every change the server accepted (switch,
// pin, reorder, section reorder, rename; not colours) `onChanged` runs, only while the drawer is open; a
// refused change shows a toast on the opener's page instead. Closing the drawer while a save is in flight
// drops its outcome.
//
// From 840 logical pixels of window width it is a side drawer sliding in from the right over a 25 % black
// barrier (a click on the barrier, Esc or its close button closes it); below, the kit's draggable sheet
// titled "Customize dashboard".
#pragma once

#include "models/home/dashboard_config.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DashboardConfigService;
class DashboardConfigViewModel;
class HttpClient;
class QScrollArea;
class QVBoxLayout;

// Opens the drawer (side drawer or bottom sheet by the window's width) over `context`'s window; completes
// when it closes.
QCoro::Task<> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged);

enum class CatalogPresentation { SideDrawer, BottomSheet };

// One band as the drawer shows it.
struct CatalogBand {
    QString key;                     // "system" for the band without an area
    QString label;                   // the user's label, else the standard label
    QString standardLabel;
    QList<CatalogEntry> on;          // dashboard order
    QList<CatalogEntry> off;         // by group, then title
};

// The bands of a catalogue against an arrangement: pure, so tests read it without a view.
QList<CatalogBand> catalogBands(const QList<CatalogEntry>& catalog, const DashboardConfigViewModel& config);
// Keeps the entries whose `moduleId` is one of `providerModules`, in catalogue order.
QList<CatalogEntry> usableCatalogEntries(const QList<CatalogEntry>& catalog, const QSet<QString>& providerModules);
// The saved section order after moving the band at `from` to `to` (the list's indices: `to` counts the
// moved band's old slot); none when nothing moves.
std::optional<QStringList> movedSectionOrder(const QStringList& savedOrder, const QStringList& bandKeys, int from,
                                             int to);

// The drawer's body (both presentations share it). Loads the catalogue once when built.
class WidgetCatalogDrawer : public QWidget {
    Q_OBJECT
public:
    // `config` null: the opener's (or the live) view model. `http` null: the shared client.
    WidgetCatalogDrawer(QWidget* opener, CatalogPresentation presentation, std::function<void()> onChanged,
                        DashboardConfigViewModel* config = nullptr, HttpClient* http = nullptr,
                        QWidget* parent = nullptr);
    ~WidgetCatalogDrawer() override;

    CatalogPresentation presentation() const { return presentation_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& loadError() const { return error_; }
    const std::optional<QList<CatalogEntry>>& entries() const { return entries_; }
    QList<CatalogBand> bands() const;
    // What the body shows now: "loading", "error", "empty" or "bands".
    QString stateName() const;

    // The operations the rows and headings run (tests call them directly).
    QCoro::Task<> toggle(QString shapeId, bool on);
    QCoro::Task<> togglePin(QString shapeId);
    QCoro::Task<> reorderWithinBand(QString bandKey, int oldIndex, int newIndex);
    QCoro::Task<> reorderSections(int oldIndex, int newIndex);
    QCoro::Task<> renameSection(QString bandKey, std::optional<QString> label);

    // The drawer counts as closed from here on: outcomes of changes in flight are dropped.
    void markClosed() { open_ = false; }

private:
    QCoro::Task<> load();
    void rebuild();
    void afterChange(bool saved, const QString& fallback, bool useModelError);

    QPointer<QWidget> opener_;
    CatalogPresentation presentation_;
    std::function<void()> onChanged_;
    QPointer<DashboardConfigViewModel> config_;
    std::unique_ptr<DashboardConfigService> service_;
    bool loading_ = true;
    bool open_ = true;
    std::optional<QString> error_;
    std::optional<QList<CatalogEntry>> entries_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> body_;
};
