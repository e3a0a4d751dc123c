#include "view_models/home/dashboard_config_view_model.h"

#include "services/dashboard/dashboard_config_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "toolkit/value_notifier.h"
#include "utils/dashboard_area_colors.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

struct DashboardConfigLoadOutcome {
    std::exception_ptr failure;
};

QPointer<DashboardConfigViewModel>& dashboardConfigLive()
{
    static QPointer<DashboardConfigViewModel> live;
    return live;
}

} // namespace

struct DashboardConfigViewModel::LoadState {
    Completer<DashboardConfigLoadOutcome> done;
};

DashboardConfigViewModel::DashboardConfigViewModel(QObject* parent)
    : DashboardConfigViewModel(nullptr, parent)
{
}

DashboardConfigViewModel::DashboardConfigViewModel(HttpClient* http, QObject* parent)
    : ChangeNotifier(parent)
    , service_(std::make_unique<DashboardConfigService>(http))
{
    dashboardConfigLive() = this;
    // Both listeners end with the model.
    connect(&WidgetOrchestrator::signedOut(), &ChangeNotifier::changed, this, [this] { reset(); });
    connect(&WidgetOrchestrator::dashboardFetched(), &ChangeNotifier::changed, this, [this] { refreshCards(); });
}

DashboardConfigViewModel::~DashboardConfigViewModel() = default;

DashboardConfigViewModel* DashboardConfigViewModel::live() { return dashboardConfigLive().data(); }

QCoro::Task<> DashboardConfigViewModel::load(bool force)
{
    if (!force && loaded_)
        co_return;
    Completer<DashboardConfigLoadOutcome> done;
    if (!force && pending_) {
        done = pending_->done;
    } else {
        const int generation = ++loadGeneration_;
        loading_ = true;
        pending_ = std::make_unique<LoadState>();
        done = pending_->done;
        notifyListeners();
        runLoad(generation);
    }
    const DashboardConfigLoadOutcome outcome = co_await done.wait();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
}

QCoro::Task<> DashboardConfigViewModel::runLoad(int generation)
{
    QPointer<DashboardConfigViewModel> self = this;
    const Completer<DashboardConfigLoadOutcome> done = pending_->done;
    std::optional<DashboardConfig> config;
    std::optional<QString> refusal;
    std::exception_ptr failure;
    try {
        config = co_await service_->getConfig();
    } catch (const DashboardConfigException& refused) {
        refusal = refused.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        const bool current = loadGeneration_ == generation;
        if (current) {
            if (config) {
                customizations_ = config->customizations;
                sectionOrder_ = config->sections.sectionOrder;
                sectionLabels_ = config->sections.sectionLabels;
                setSectionColorsStored(config->sections.sectionColors);
                canEdit_ = config->canEdit;
                loaded_ = true;
                error_.reset();
            } else if (refusal) {
                error_ = refusal;
            }
            loading_ = false;
            pending_.reset();
        }
        notifyListeners();
    }
    done.complete(DashboardConfigLoadOutcome { failure });
}

QCoro::Task<> DashboardConfigViewModel::refreshCards()
{
    if (!loaded_ || loading_ || commitsInFlight_ > 0)
        co_return;
    QPointer<DashboardConfigViewModel> self = this;
    const int load = loadGeneration_;
    const int commit = commitGeneration_;
    const int refresh = ++refreshGeneration_;
    try {
        const DashboardConfig config = co_await service_->getConfig(true);
        if (!self || refreshGeneration_ != refresh || loadGeneration_ != load || commitGeneration_ != commit
            || commitsInFlight_ > 0)
            co_return;
        if (customizationsJsonText(config.customizations) == customizationsJsonText(customizations_))
            co_return;
        customizations_ = config.customizations;
        notifyListeners();
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[DashboardConfigViewModel] refreshCards failed: ")
                + exceptionText(std::current_exception());
    }
}

void DashboardConfigViewModel::reset()
{
    ++loadGeneration_;
    ++commitGeneration_;
    ++orderGeneration_;
    ++labelsGeneration_;
    ++colorsGeneration_;
    loaded_ = false;
    pending_.reset();
    canEdit_ = false;
    customizations_.clear();
    sectionOrder_.clear();
    sectionLabels_.clear();
    setSectionColorsStored({});
    notifyListeners();
}

QList<WidgetCustomization> DashboardConfigViewModel::visibleCustomizations() const
{
    QList<WidgetCustomization> visible;
    for (const WidgetCustomization& entry : customizations_)
        if (!entry.hidden)
            visible.append(entry);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const WidgetCustomization& a, const WidgetCustomization& b) { return a.order < b.order; });
    return visible;
}

int DashboardConfigViewModel::indexOf(const QString& shapeId) const
{
    for (qsizetype i = 0; i < customizations_.size(); ++i)
        if (customizations_.at(i).shapeId == shapeId)
            return static_cast<int>(i);
    return -1;
}

bool DashboardConfigViewModel::isSticky(const QString& shapeId) const
{
    const int at = indexOf(shapeId);
    return at >= 0 && customizations_.at(at).sticky;
}

std::optional<WidgetCustomization> DashboardConfigViewModel::findByShapeId(const QString& shapeId) const
{
    const int at = indexOf(shapeId);
    if (at < 0)
        return std::nullopt;
    return customizations_.at(at);
}

std::optional<QString> DashboardConfigViewModel::sectionLabelOverride(const QString& areaKey) const
{
    const auto it = sectionLabels_.constFind(areaKey);
    return it == sectionLabels_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> DashboardConfigViewModel::sectionColorOverride(const QString& areaKey) const
{
    const auto it = sectionColors_.constFind(areaKey);
    return it == sectionColors_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<bool> DashboardConfigViewModel::ensureLoaded()
{
    if (loaded_)
        co_return true;
    QPointer<DashboardConfigViewModel> self = this;
    co_await load();
    co_return self && loaded_;
}

QCoro::Task<bool> DashboardConfigViewModel::commitCustomizations(QList<WidgetCustomization> next)
{
    QPointer<DashboardConfigViewModel> self = this;
    const QList<WidgetCustomization> previous = customizations_;
    const int commit = ++commitGeneration_;
    customizations_ = next;
    error_.reset();
    notifyListeners();
    ++commitsInFlight_;
    QList<WidgetCustomization> stored;
    std::optional<QString> refusal;
    try {
        stored = co_await service_->patchConfig(next);
    } catch (const DashboardConfigException& refused) {
        refusal = refused.message();
    } catch (...) {
        if (self)
            --commitsInFlight_;
        throw;
    }
    if (!self)
        co_return !refusal;
    --commitsInFlight_;
    if (refusal) {
        if (commitGeneration_ == commit) {
            customizations_ = previous;
            error_ = refusal;
            notifyListeners();
        }
        co_return false;
    }
    if (commitGeneration_ == commit) {
        customizations_ = stored;
        error_.reset();
        notifyListeners();
    }
    co_return true;
}

QCoro::Task<bool> DashboardConfigViewModel::changeOne(QString shapeId, WidgetCustomization::Changes changes,
                                                      bool skipWhenSame)
{
    if (!co_await ensureLoaded())
        co_return false;
    const int at = indexOf(shapeId);
    if (at < 0)
        co_return false;
    const WidgetCustomization changed = customizations_.at(at).copyWith(changes);
    if (skipWhenSame && changed == customizations_.at(at))
        co_return true;
    QList<WidgetCustomization> next = customizations_;
    next[at] = changed;
    co_return co_await commitCustomizations(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::hide(QString shapeId)
{
    return changeOne(std::move(shapeId), { .hidden = true }, false);
}

QCoro::Task<bool> DashboardConfigViewModel::setSticky(QString shapeId, bool sticky)
{
    return changeOne(std::move(shapeId), { .sticky = sticky }, true);
}

QCoro::Task<bool> DashboardConfigViewModel::setSize(QString shapeId, WidgetSizeOption size)
{
    return changeOne(std::move(shapeId), { .size = size }, false);
}

QCoro::Task<bool> DashboardConfigViewModel::add(QString shapeId)
{
    if (!co_await ensureLoaded())
        co_return false;
    int largest = -1;
    for (const WidgetCustomization& entry : customizations_)
        largest = std::max(largest, entry.order);
    QList<WidgetCustomization> next = customizations_;
    const int at = indexOf(shapeId);
    if (at < 0) {
        WidgetCustomization added;
        added.shapeId = shapeId;
        added.order = largest + 1;
        next.append(added);
    } else {
        next[at] = next.at(at).copyWith({ .hidden = false, .order = largest + 1 });
    }
    co_return co_await commitCustomizations(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::reorderVisible(QStringList shapeIds)
{
    if (!co_await ensureLoaded())
        co_return false;
    // A later duplicate of a shape id wins; the rest keep their list order after the named ones.
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < customizations_.size(); ++i)
        index.insert(customizations_.at(i).shapeId, i);
    QList<WidgetCustomization> next;
    int position = 0;
    for (const QString& id : shapeIds) {
        const auto it = index.find(id);
        if (it == index.end())
            continue;
        next.append(customizations_.at(*it).copyWith({ .order = position++ }));
        index.erase(it);
    }
    for (qsizetype i = 0; i < customizations_.size(); ++i) {
        const auto it = index.constFind(customizations_.at(i).shapeId);
        if (it != index.constEnd() && *it == i)
            next.append(customizations_.at(i).copyWith({ .order = position++ }));
    }
    co_return co_await commitCustomizations(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::commitSections(std::optional<QStringList> order,
                                                           std::optional<QHash<QString, QString>> labels,
                                                           std::optional<QHash<QString, QString>> colors)
{
    if (!co_await ensureLoaded())
        co_return false;
    QPointer<DashboardConfigViewModel> self = this;
    const QStringList previousOrder = sectionOrder_;
    const QHash<QString, QString> previousLabels = sectionLabels_;
    const QHash<QString, QString> previousColors = sectionColors_;
    const int orderToken = order ? ++orderGeneration_ : -1;
    const int labelsToken = labels ? ++labelsGeneration_ : -1;
    const int colorsToken = colors ? ++colorsGeneration_ : -1;
    if (order)
        sectionOrder_ = *order;
    if (labels)
        sectionLabels_ = *labels;
    if (colors)
        setSectionColorsStored(*colors);
    error_.reset();
    notifyListeners();

    DashboardSections stored;
    std::optional<QString> refusal;
    try {
        stored = co_await service_->patchSections(colors, labels, order);
    } catch (const DashboardConfigException& refused) {
        refusal = refused.message();
    }
    if (!self)
        co_return !refusal;
    if (refusal) {
        bool restored = false;
        if (order && orderGeneration_ == orderToken) {
            sectionOrder_ = previousOrder;
            restored = true;
        }
        if (labels && labelsGeneration_ == labelsToken) {
            sectionLabels_ = previousLabels;
            restored = true;
        }
        if (colors && colorsGeneration_ == colorsToken) {
            setSectionColorsStored(previousColors);
            restored = true;
        }
        if (restored) {
            error_ = refusal;
            notifyListeners();
        }
        co_return false;
    }
    // An empty order in the answer keeps the one the user set.
    if (order && orderGeneration_ == orderToken && !stored.sectionOrder.isEmpty())
        sectionOrder_ = stored.sectionOrder;
    if (labels && labelsGeneration_ == labelsToken)
        sectionLabels_ = stored.sectionLabels;
    if (colors && colorsGeneration_ == colorsToken)
        setSectionColorsStored(stored.sectionColors);
    notifyListeners();
    co_return true;
}

QCoro::Task<bool> DashboardConfigViewModel::renameSection(QString areaKey, std::optional<QString> label)
{
    const QString trimmed = label.value_or(QString()).trimmed();
    // Built after loading: the copy must start from the loaded labels.
    if (!co_await ensureLoaded())
        co_return false;
    QHash<QString, QString> labels = sectionLabels_;
    if (trimmed.isEmpty())
        labels.remove(areaKey);
    else
        labels.insert(areaKey, trimmed);
    co_return co_await commitSections(std::nullopt, labels, std::nullopt);
}

QCoro::Task<bool> DashboardConfigViewModel::setSectionColor(QString areaKey, std::optional<QString> color)
{
    if (!co_await ensureLoaded())
        co_return false;
    QHash<QString, QString> colors = sectionColors_;
    if (!color || color->isEmpty())
        colors.remove(areaKey);
    else
        colors.insert(areaKey, color->toUpper());
    co_return co_await commitSections(std::nullopt, std::nullopt, colors);
}

QCoro::Task<bool> DashboardConfigViewModel::reorderSections(QStringList areaKeys)
{
    co_return co_await commitSections(areaKeys, std::nullopt, std::nullopt);
}

QCoro::Task<bool> DashboardConfigViewModel::resetToSeed()
{
    QPointer<DashboardConfigViewModel> self = this;
    std::optional<QString> refusal;
    try {
        co_await service_->resetConfig();
    } catch (const DashboardConfigException& refused) {
        refusal = refused.message();
    }
    if (!self)
        co_return !refusal;
    if (refusal) {
        error_ = refusal;
        notifyListeners();
        co_return false;
    }
    loaded_ = false;
    error_.reset();
    notifyListeners();
    co_await load(true);
    co_return true;
}

void DashboardConfigViewModel::setSectionColorsStored(QHash<QString, QString> colors)
{
    sectionColors_ = std::move(colors);
    // Every colour lookup sees the user's colours.
    QMap<QString, QString> own;
    for (auto it = sectionColors_.constBegin(); it != sectionColors_.constEnd(); ++it)
        own.insert(it.key(), it.value());
    DashboardSectionColors::setOwn(own);
}
