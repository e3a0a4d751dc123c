#include "pages/dashboard/layout_detail_page.h"

#include "config/service_locator.h"
#include "config/widget_orchestrator_port.h"
#include "models/home/widget_preview.h"
#include "models/home_widget.h"
#include "models/screen_snapshot.h"
#include "pages/dashboard/layout_detail_page_parts.h"
#include "services/dashboard/area_freshness_bus.h"
#include "services/dashboard/dashboard_sse_client.h"
#include "shell/app_scaffold.h"
#include "state/app_lifecycle.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "theme/ui/responsive/two_column_flow.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/value_notifier.h"
#include "utils/dashboard_area_colors.h"
#include "utils/drill_route.h"
#include "widgets/home_v2/adaptive_widget_skeleton.h"
#include "widgets/home_v2/widget_tile.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QJsonArray>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kLayoutDetailCardGlyph = 0xE1C1; // layout-dashboard
constexpr char16_t kLayoutDetailErrorGlyph = 0xE08D; // cloud-off
constexpr char16_t kLayoutDetailEmptyGlyph = 0xE0F7; // inbox

const QString& layoutDetailLoadError()
{
    static const QString text = QStringLiteral("I couldn't load this right now.");
    return text;
}

std::optional<QString> layoutDetailNonEmpty(std::optional<QString> text)
{
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// Thrown inside a load when no orchestrator is registered: the scope and the stream need it.
struct LayoutDetailNoOrchestrator : std::runtime_error {
    LayoutDetailNoOrchestrator() : std::runtime_error("no dashboard orchestrator is registered") { }
};

} // namespace

LayoutDetailPage::LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                                   QWidget* parent)
    : LayoutDetailPage(std::move(layoutId), std::move(subjectId), std::move(title), Options{}, parent)
{
}

LayoutDetailPage::LayoutDetailPage(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title,
                                   Options options, QWidget* parent)
    : QWidget(parent)
    , layoutId_(std::move(layoutId))
    , subjectId_(layoutDetailNonEmpty(std::move(subjectId)))
    , routeTitle_(std::move(title))
    , options_(std::move(options))
    , clock_(options_.clock ? options_.clock : &Clock::system())
    , service_(options_.http ? std::make_shared<DashboardService>(*options_.http) : std::make_shared<DashboardService>())
    , sse_(options_.http ? std::make_shared<DashboardSseClient>(*options_.http) : std::make_shared<DashboardSseClient>())
{
    setObjectName(QStringLiteral("LayoutDetailPage"));
    bodyHost_ = new QWidget;
    layout_ = new QVBoxLayout(bodyHost_);
    layout_->setContentsMargins(0, 20, 0, 24);
    layout_->setSpacing(0);
    AppScaffoldParams params;
    params.title = this->title();
    params.body = bodyHost_;
    scaffold_ = new AppScaffold(std::move(params));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    registrar_ = new ScreenContextRegistrar(this, [this](std::optional<ScreenIntent>, std::optional<QString>) {
        return std::optional<ScreenSnapshot>(buildScreenSnapshot());
    });
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed && recheck_.isActive())
            checkBeacon();
    });
    connect(&DashboardSectionColors::revision(), &ChangeNotifier::changed, this, [this] {
        if (stateName() == QLatin1String("flow"))
            rebuild();
    });
    rebuild();
}

LayoutDetailPage::~LayoutDetailPage()
{
    stopLive();
}

void LayoutDetailPage::setRoute(QString layoutId, std::optional<QString> subjectId, std::optional<QString> title)
{
    subjectId = layoutDetailNonEmpty(std::move(subjectId));
    const bool reload = layoutId != layoutId_ || subjectId != subjectId_;
    layoutId_ = std::move(layoutId);
    subjectId_ = std::move(subjectId);
    routeTitle_ = std::move(title);
    if (reload)
        load();
    else
        rebuild();
}

void LayoutDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !options_.autoLoad)
        return;
    started_ = true;
    load();
}

bool LayoutDetailPage::isStreaming() const
{
    return liveCancel_ != nullptr;
}

std::optional<QString> LayoutDetailPage::areaKey() const
{
    static const QString prefix = QStringLiteral("area.");
    if (!layoutId_.startsWith(prefix))
        return std::nullopt;
    return layoutId_.mid(prefix.size());
}

std::optional<std::optional<QString>> LayoutDetailPage::dashboardPick() const
{
    WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator();
    if (!orchestrator)
        return std::nullopt;
    return orchestrator->currentScopeToken();
}

QCoro::Task<LayoutSnapshot> LayoutDetailPage::fetchLayout() const
{
    auto service = service_;
    const std::optional<std::optional<QString>> pick = dashboardPick();
    if (!pick)
        throw LayoutDetailNoOrchestrator();
    const std::optional<QString> scope = subjectId_ ? std::nullopt : *pick;
    const QString layoutId = layoutId_;
    const std::optional<QString> subjectId = subjectId_;
    co_return co_await service->getLayout(layoutId, scope, subjectId);
}

QString LayoutDetailPage::sentenceCase(const QString& text)
{
    if (text != text.toUpper())
        return text;
    QStringList words = text.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        QString& word = words[i];
        if (word.size() <= 2)
            continue;
        word = i == 0 ? word.left(1) + word.mid(1).toLower() : word.toLower();
    }
    return words.join(QLatin1Char(' '));
}

QString LayoutDetailPage::title() const
{
    if (snapshot_ && snapshot_->subjectName && !snapshot_->subjectName->isEmpty())
        return *snapshot_->subjectName;
    if (snapshot_ && snapshot_->intro) {
        const QString introTitle = snapshot_->intro->title.trimmed();
        if (!introTitle.isEmpty())
            return sentenceCase(introTitle);
    }
    if (routeTitle_ && !routeTitle_->isEmpty())
        return *routeTitle_;
    return QStringLiteral("Details");
}

std::optional<QString> LayoutDetailPage::sectionSummary(const QJsonObject& data)
{
    const QJsonValue visual = data.value(QStringLiteral("previewVisual"));
    if (visual.isObject()) {
        const QJsonValue summary = visual.toObject().value(QStringLiteral("summary"));
        if (summary.isString() && !summary.toString().trimmed().isEmpty())
            return summary.toString().trimmed();
    }
    const QJsonValue items = data.value(QStringLiteral("previewItems"));
    if (items.isArray() && !items.toArray().isEmpty() && items.toArray().first().isObject()) {
        const QJsonValue title = items.toArray().first().toObject().value(QStringLiteral("title"));
        if (title.isString() && !title.toString().trimmed().isEmpty())
            return title.toString().trimmed();
    }
    return std::nullopt;
}

HomeWidget LayoutDetailPage::entryWidget(const LayoutSection& section, const std::optional<QString>& areaKey)
{
    HomeWidget card;
    card.id = section.shapeId;
    card.type = WidgetType::info;
    card.priority = WidgetPriority::medium;
    card.title = section.title;
    card.icon = kLayoutDetailCardGlyph;
    card.color = dashboardAreaColor(areaKey);
    card.isDismissible = false;
    card.createdAt = QDateTime::currentDateTime();
    card.metadata = buildWidgetMetadata(section.data);
    card.isFresh = true;
    return card;
}

ScreenSnapshot LayoutDetailPage::buildScreenSnapshot() const
{
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("layout.") + layoutId_;
    snapshot.capturedAt = ScreenSnapshot::capturedNow(*clock_);
    snapshot.targetEntityId = subjectId_;
    if (snapshot_) {
        for (const LayoutSection& section : snapshot_->modules) {
            ScreenSnapshotModule module;
            module.moduleId = section.module;
            module.title = section.title;
            const QJsonValue items = section.data.value(QStringLiteral("previewItems"));
            module.itemCount = items.isArray() ? items.toArray().size() : 0;
            module.envelope = section.data;
            snapshot.modules.append(module);
        }
    }
    return snapshot;
}

QCoro::Task<> LayoutDetailPage::load()
{
    QPointer<LayoutDetailPage> self = this;
    const int generation = ++generation_;
    stopLive();
    loading_ = true;
    error_.reset();
    rebuild();
    try {
        LayoutSnapshot layout = co_await fetchLayout();
        if (!self || generation_ != generation)
            co_return;
        snapshot_ = std::move(layout);
        loading_ = false;
        rebuild();
        startLive(generation);
        if (const std::optional<QString> area = areaKey())
            AreaFreshnessBus::instance().markSeen(*area);
    } catch (const std::exception& failure) {
        if (!self || generation_ != generation)
            co_return;
        qCWarning(lcDashboard).noquote() << "[LayoutDetail] load failed:" << failure.what();
        loading_ = false;
        error_ = layoutDetailLoadError();
        rebuild();
    }
}

void LayoutDetailPage::startLive(int generation)
{
    QSet<QString> watched;
    if (snapshot_) {
        for (const LayoutSection& section : snapshot_->modules) {
            if (!section.module.isEmpty())
                watched.insert(section.module);
        }
    }
    if (watched.isEmpty())
        return;
    QStringList modules(watched.begin(), watched.end());
    std::sort(modules.begin(), modules.end());
    streamedModules_ = modules;
    liveCancel_ = std::make_shared<DashboardStreamCancel>();
    runLive(generation, modules, dashboardPick().value_or(std::nullopt), liveCancel_);
    recheck_ = clock_->periodic(kRecheckMs, this, [this] { checkBeacon(); });
    checkBeacon();
}

QCoro::Task<> LayoutDetailPage::runLive(int generation, QStringList modules, std::optional<QString> scope,
                                        std::shared_ptr<DashboardStreamCancel> cancel)
{
    QPointer<LayoutDetailPage> self = this;
    auto sse = sse_;
    DashboardStreamOptions options;
    options.drill = subjectId_;
    options.modules = modules;
    options.cancel = cancel;
    try {
        auto stream = sse->streamAllModules(scope, options);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            if (!self || cancel->isCancelled())
                co_return;
            applyLiveUpdate(generation, *it);
            co_await ++it;
        }
    } catch (const std::exception& failure) {
        if (self && !cancel->isCancelled())
            qCWarning(lcDashboard).noquote() << "[LayoutDetail] live stream error: " << failure.what();
    }
    if (self && liveCancel_ == cancel)
        liveCancel_.reset();
}

void LayoutDetailPage::stopLive()
{
    if (liveCancel_) {
        liveCancel_->cancel();
        liveCancel_.reset();
    }
    recheck_.stop();
    streamedModules_.clear();
    lastHash_.clear();
    lastStamps_.reset();
}

void LayoutDetailPage::applyLiveUpdate(int generation, const DashboardModuleUpdate& update)
{
    if (generation != generation_ || update.fromCache || !update.shapeId || !snapshot_)
        return;
    const QString shapeId = *update.shapeId;
    QList<LayoutSection> modules = snapshot_->modules;
    const auto entry = std::find_if(modules.begin(), modules.end(),
                                    [&](const LayoutSection& section) { return section.shapeId == shapeId; });
    if (entry == modules.end())
        return;
    if (!update.hash.isEmpty() && lastHash_.value(shapeId) == update.hash && lastHash_.contains(shapeId))
        return;
    lastHash_.insert(shapeId, update.hash);
    entry->data = update.data;
    LayoutSnapshot next = *snapshot_;
    next.modules = modules;
    snapshot_ = std::move(next);
    rebuild();
}

QCoro::Task<> LayoutDetailPage::checkBeacon()
{
    const int generation = generation_;
    if (checking_ || reloading_)
        co_return;
    checking_ = true;
    QPointer<LayoutDetailPage> self = this;
    auto service = service_;
    std::optional<QMap<QString, qint64>> answer;
    try {
        answer = co_await service->getFreshness();
    } catch (const std::exception& failure) {
        if (self)
            qCDebug(lcDashboard).noquote() << "[LayoutDetail] beacon check failed:" << failure.what();
    }
    if (!self)
        co_return;
    if (!answer || generation_ != generation) {
        checking_ = false;
        co_return;
    }
    QSet<QString> watched;
    if (snapshot_) {
        for (const LayoutSection& section : snapshot_->modules) {
            if (!section.module.isEmpty())
                watched.insert(section.module);
        }
    }
    QMap<QString, qint64> kept;
    for (auto it = answer->constBegin(); it != answer->constEnd(); ++it) {
        if (it.key() == QLatin1String("*") || watched.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    const std::optional<QMap<QString, qint64>> previous = lastStamps_;
    lastStamps_ = kept;
    if (previous) {
        const bool grown = std::any_of(kept.constKeyValueBegin(), kept.constKeyValueEnd(), [&](const auto& stamp) {
            return stamp.second > previous->value(stamp.first, 0);
        });
        if (grown) {
            co_await reloadSilently();
            if (!self)
                co_return;
        }
    }
    checking_ = false;
}

QCoro::Task<> LayoutDetailPage::reloadSilently()
{
    const int generation = generation_;
    reloading_ = true;
    QPointer<LayoutDetailPage> self = this;
    try {
        LayoutSnapshot layout = co_await fetchLayout();
        if (!self)
            co_return;
        if (generation_ == generation) {
            lastHash_.clear();
            snapshot_ = std::move(layout);
            rebuild();
        }
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        qCWarning(lcDashboard).noquote() << "[LayoutDetail] silent reload failed (kept last good): " << failure.what();
    }
    reloading_ = false;
}

QString LayoutDetailPage::stateName() const
{
    if (loading_)
        return QStringLiteral("loading");
    if (error_)
        return QStringLiteral("error");
    if (!snapshot_ || snapshot_->modules.isEmpty())
        return QStringLiteral("empty");
    return snapshot_->isAccordions ? QStringLiteral("accordions") : QStringLiteral("flow");
}

void LayoutDetailPage::rebuild()
{
    if (content_)
        delete content_.data();
    content_ = buildBody();
    layout_->addWidget(content_);

    AppScaffoldParams params;
    params.title = title();
    params.body = bodyHost_;
    if (snapshot_ && snapshot_->intro) {
        PageIntroCardParams intro;
        intro.id = QStringLiteral("insight.") + layoutId_;
        intro.title = snapshot_->intro->title;
        intro.description = snapshot_->intro->body;
        intro.kicker = snapshot_->intro->prefix;
        intro.example = snapshot_->intro->example;
        params.introCard = new PageIntroCard(intro);
    }
    if (snapshot_ && !loading_ && !error_)
        params.heading = title();
    scaffold_->setParams(std::move(params));
    if (registrar_)
        registrar_->configurationChanged();
}

QWidget* LayoutDetailPage::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("layoutDetailBody"));
    const QString state = stateName();
    if (state == QLatin1String("loading")) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (int i = 0; i < 3; ++i)
            column->addWidget(new AdaptiveWidgetSkeleton);
        return body;
    }
    if (state == QLatin1String("error")) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new LayoutMessageCard(kLayoutDetailErrorGlyph, layoutDetailLoadError(),
                                                QStringLiteral("The connection dropped or the server had trouble. Try again."),
                                                QStringLiteral("Try again"), [this] { load(); }));
        return body;
    }
    if (state == QLatin1String("empty")) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new LayoutMessageCard(kLayoutDetailEmptyGlyph, QStringLiteral("Nothing to show here yet"),
                                                QStringLiteral("Once there's something worth reading, it'll appear here.")));
        return body;
    }
    const QList<LayoutSection>& sections = snapshot_->modules;
    if (state == QLatin1String("flow")) {
        auto* flow = new TwoColumnFlowLayout(body);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setGap(16);
        QSet<int> full;
        for (int i = 0; i < sections.size(); ++i) {
            if (sections[i].isFullSpan)
                full.insert(i);
            flow->addWidget(sectionTile(sections[i], false));
        }
        flow->setFullWidth(full);
        return body;
    }
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (int i = 0; i < sections.size(); ++i) {
        const LayoutSection& section = sections[i];
        const QString key = QStringLiteral("acc:") + section.shapeId;
        const bool open = openSections_.value(key, i < 2);
        auto* collapsible = new LayoutCollapsibleSection(key, section.title, sectionSummary(section.data), open,
                                                         sectionTile(section, true));
        connect(collapsible, &LayoutCollapsibleSection::openChanged, this,
                [this, key](bool isOpen) { openSections_.insert(key, isOpen); });
        column->addWidget(collapsible);
    }
    return body;
}

QWidget* LayoutDetailPage::sectionTile(const LayoutSection& section, bool bare)
{
    WidgetTileParams params;
    params.widget = entryWidget(section, areaKey());
    params.size = WidgetTileSize::large;
    params.maxRows = 50;
    params.bare = bare;
    params.isSticky = false;
    params.hideDigests = false;
    if (const std::optional<QString> route = drillRouteFor(params.widget, Router::of(this))) {
        QPointer<LayoutDetailPage> self = this;
        params.onTap = [self, route] {
            if (Router* router = self ? Router::of(self) : nullptr)
                router->push(*route);
        };
    }
    auto* tile = new WidgetTile(std::move(params));
    tile->setObjectName(QStringLiteral("tile:") + section.shapeId);
    return tile;
}
