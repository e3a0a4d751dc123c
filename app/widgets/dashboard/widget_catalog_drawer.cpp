#include "widgets/dashboard/widget_catalog_drawer.h"

#include "services/dashboard/dashboard_config_service.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QVBoxLayout>

QCoro::Task<> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged)
{
    Q_UNUSED(context);
    Q_UNUSED(onChanged);
    co_return;
}

QList<CatalogBand> catalogBands(const QList<CatalogEntry>&, const DashboardConfigViewModel&) { return {}; }

QList<CatalogEntry> usableCatalogEntries(const QList<CatalogEntry>& catalog, const QSet<QString>&) { return catalog; }

std::optional<QStringList> movedSectionOrder(const QStringList&, const QStringList&, int, int) { return std::nullopt; }

WidgetCatalogDrawer::WidgetCatalogDrawer(QWidget* opener, CatalogPresentation presentation,
                                         std::function<void()> onChanged, DashboardConfigViewModel* config,
                                         HttpClient* http, QWidget* parent)
    : QWidget(parent)
    , opener_(opener)
    , presentation_(presentation)
    , onChanged_(std::move(onChanged))
    , config_(config)
    , service_(std::make_unique<DashboardConfigService>(http))
{
}

WidgetCatalogDrawer::~WidgetCatalogDrawer() = default;

QList<CatalogBand> WidgetCatalogDrawer::bands() const { return {}; }
QString WidgetCatalogDrawer::stateName() const { return QStringLiteral("loading"); }
QCoro::Task<> WidgetCatalogDrawer::toggle(QString, bool) { co_return; }
QCoro::Task<> WidgetCatalogDrawer::togglePin(QString) { co_return; }
QCoro::Task<> WidgetCatalogDrawer::reorderWithinBand(QString, int, int) { co_return; }
QCoro::Task<> WidgetCatalogDrawer::reorderSections(int, int) { co_return; }
QCoro::Task<> WidgetCatalogDrawer::renameSection(QString, std::optional<QString>) { co_return; }
QCoro::Task<> WidgetCatalogDrawer::load() { co_return; }
void WidgetCatalogDrawer::rebuild() { }
void WidgetCatalogDrawer::afterChange(bool, const QString&, bool) { }
