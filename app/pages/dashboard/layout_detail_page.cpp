#include "pages/dashboard/layout_detail_page.h"

#include "services/dashboard/dashboard_sse_client.h"
#include "state/active_screen_context.h"

#include <QVBoxLayout>

LayoutDetailPage::LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                                   QWidget* parent)
    : LayoutDetailPage(std::move(layoutId), std::move(subjectId), std::move(title), Options{}, parent)
{
}

LayoutDetailPage::LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                                   Options options, QWidget* parent)
    : QWidget(parent)
    , layoutId_(std::move(layoutId))
    , subjectId_(std::move(subjectId))
    , routeTitle_(std::move(title))
    , options_(std::move(options))
    , clock_(options_.clock ? options_.clock : &Clock::system())
{
}

LayoutDetailPage::~LayoutDetailPage() = default;

void LayoutDetailPage::setRoute(QString, std::optional<QString>, std::optional<QString>) { }
bool LayoutDetailPage::isStreaming() const { return false; }
QString LayoutDetailPage::stateName() const { return QStringLiteral("loading"); }
QString LayoutDetailPage::title() const { return QStringLiteral("Details"); }
std::optional<QString> LayoutDetailPage::areaKey() const { return std::nullopt; }
ScreenSnapshot LayoutDetailPage::buildScreenSnapshot() const { return {}; }
QCoro::Task<> LayoutDetailPage::load() { co_return; }
QCoro::Task<> LayoutDetailPage::checkBeacon() { co_return; }
void LayoutDetailPage::applyLiveUpdate(int, const DashboardModuleUpdate&) { }
QString LayoutDetailPage::sentenceCase(const QString& text) { return text; }
std::optional<QString> LayoutDetailPage::sectionSummary(const QJsonObject&) { return std::nullopt; }
void LayoutDetailPage::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
bool LayoutDetailPage::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
std::optional<std::optional<QString>> LayoutDetailPage::dashboardPick() const { return std::nullopt; }
QCoro::Task<> LayoutDetailPage::runLive(int, QStringList, std::optional<QString>, std::shared_ptr<DashboardStreamCancel>)
{
    co_return;
}
void LayoutDetailPage::startLive(int) { }
void LayoutDetailPage::stopLive() { }
QCoro::Task<> LayoutDetailPage::reloadSilently() { co_return; }
void LayoutDetailPage::rebuild() { }
QWidget* LayoutDetailPage::buildBody() { return nullptr; }
QWidget* LayoutDetailPage::sectionTile(const LayoutSection&, bool) { return nullptr; }
void LayoutDetailPage::registerSnapshot() { }
