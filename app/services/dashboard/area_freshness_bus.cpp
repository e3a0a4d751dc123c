#include "services/dashboard/area_freshness_bus.h"

#include "services/auth/auth_service.h"
#include "services/dashboard/dashboard_service.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <stdexcept>

AreaFreshnessBus& AreaFreshnessBus::instance()
{
    static AreaFreshnessBus* bus = new AreaFreshnessBus;
    return *bus;
}

AreaFreshnessBus::AreaFreshnessBus()
    : clock_(&Clock::system())
{
    beaconSource_ = []() -> QCoro::Task<std::optional<FreshnessBeacon>> {
        DashboardService service;
        std::optional<FreshnessBeacon> beacon = co_await service.getFreshnessBeacon();
        co_return beacon;
    };
    userIdSource_ = []() -> std::optional<QString> {
        const auto& user = AuthService::instance().currentUser();
        if (!user || user->id.isEmpty())
            return std::nullopt;
        return user->id;
    };
}

AreaFreshnessBus::~AreaFreshnessBus() = default;

void AreaFreshnessBus::addListener(QObject* listener, std::function<void()> onChange)
{
    if (!listener || listeners_.contains(listener))
        return;
    listeners_.insert(listener, connect(this, &ChangeNotifier::changed, listener, [onChange] {
        if (onChange)
            onChange();
    }));
    connect(listener, &QObject::destroyed, this, [this, listener] { removeListener(listener); });
    startPolling();
}

void AreaFreshnessBus::removeListener(QObject* listener)
{
    const auto it = listeners_.find(listener);
    if (it == listeners_.end())
        return;
    disconnect(it.value());
    listeners_.erase(it);
    if (listeners_.isEmpty())
        stopPolling();
}

bool AreaFreshnessBus::isPolling() const { return timer_ && timer_->isActive(); }

void AreaFreshnessBus::startPolling()
{
    if (timer_)
        return;
    timer_ = std::make_unique<ClockTimer>(clock_->periodic(kPollIntervalMs, this, [this] { check(); }));
    check();
}

void AreaFreshnessBus::stopPolling() { timer_.reset(); }

bool AreaFreshnessBus::hasNewData(const QString& areaKey) const
{
    const auto latest = latest_.constFind(areaKey);
    const auto seen = seen_.constFind(areaKey);
    return latest != latest_.constEnd() && seen != seen_.constEnd() && seen.value() < latest.value();
}

QString AreaFreshnessBus::seenKey(const std::optional<QString>& userId, const QString& areaKey)
{
    return QString::fromLatin1(kSeenPrefix) + userId.value_or(QStringLiteral("anon")) + QLatin1Char('.') + areaKey;
}

QString AreaFreshnessBus::seenPrefix() const { return seenKey(userId_, QString()); }

void AreaFreshnessBus::bindUser()
{
    const std::optional<QString> current = userIdSource_ ? userIdSource_() : std::nullopt;
    if (current == userId_)
        return;
    const bool held = !latest_.isEmpty() || !seen_.isEmpty();
    userId_ = current;
    ++userGeneration_;
    latest_.clear();
    seen_.clear();
    seenLoaded_ = false;
    if (held)
        notifyListeners();
}

void AreaFreshnessBus::loadSeen()
{
    const QString prefix = seenPrefix();
    Preferences& preferences = Preferences::instance();
    try {
        for (const QString& key : preferences.keys()) {
            if (!key.startsWith(prefix))
                continue;
            const std::optional<qint64> stamp = preferences.intValue(key);
            if (!stamp)
                throw std::runtime_error("\"" + key.toStdString() + "\" does not hold an integer");
            const QString area = key.mid(prefix.size());
            if (seen_.value(area, 0) < *stamp)
                seen_.insert(area, *stamp);
        }
    } catch (const std::exception& error) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[AreaFreshnessBus] seen-marker load failed: ")
                + QString::fromUtf8(error.what());
    }
    seenLoaded_ = true;
}

QCoro::Task<void> AreaFreshnessBus::check()
{
    if (checking_)
        co_return;
    checking_ = true;
    try {
        bindUser();
        const quint64 generation = userGeneration_;
        const std::optional<QString> user = userId_;
        if (!seenLoaded_)
            loadSeen();
        std::optional<FreshnessBeacon> beacon;
        if (beaconSource_)
            beacon = co_await beaconSource_();
        if (generation == userGeneration_ && beacon && !beacon->areaByModule.isEmpty()) {
            QMap<QString, qint64> next;
            const auto whole = beacon->changedAt.constFind(QStringLiteral("*"));
            if (whole != beacon->changedAt.constEnd()) {
                for (const QString& area : beacon->areaByModule)
                    next.insert(area, whole.value());
            }
            for (auto it = beacon->changedAt.constBegin(); it != beacon->changedAt.constEnd(); ++it) {
                const auto area = beacon->areaByModule.constFind(it.key());
                if (it.key() == QLatin1String("*") || area == beacon->areaByModule.constEnd())
                    continue;
                if (!next.contains(area.value()) || next.value(area.value()) < it.value())
                    next.insert(area.value(), it.value());
            }
            bool changed = false;
            const QString prefix = seenPrefix();
            for (auto it = next.constBegin(); it != next.constEnd(); ++it) {
                if (!latest_.contains(it.key()) || latest_.value(it.key()) != it.value()) {
                    latest_.insert(it.key(), it.value());
                    changed = true;
                }
                if (!seen_.contains(it.key())) {
                    seen_.insert(it.key(), it.value());
                    Preferences::instance().setInt(prefix + it.key(), it.value());
                    changed = true;
                }
            }
            if (changed && user == userId_)
                notifyListeners();
        }
    } catch (const std::exception& error) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[AreaFreshnessBus] check failed (skipping tick): ")
                + QString::fromUtf8(error.what());
    }
    checking_ = false;
}

void AreaFreshnessBus::markSeen(const QString& areaKey)
{
    bindUser();
    const auto latest = latest_.constFind(areaKey);
    if (latest == latest_.constEnd())
        return;
    const qint64 stamp = std::max(seen_.value(areaKey, 0), latest.value());
    seen_.insert(areaKey, stamp);
    notifyListeners();
    Preferences::instance().setInt(seenPrefix() + areaKey, stamp);
}

void AreaFreshnessBus::setLatestStamp(const QString& areaKey, qint64 stamp)
{
    latest_.insert(areaKey, stamp);
    notifyListeners();
}

void AreaFreshnessBus::setSeenStamp(const QString& areaKey, qint64 stamp)
{
    seen_.insert(areaKey, stamp);
    notifyListeners();
}

void AreaFreshnessBus::reset()
{
    const bool held = !latest_.isEmpty() || !seen_.isEmpty();
    userId_.reset();
    ++userGeneration_;
    latest_.clear();
    seen_.clear();
    seenLoaded_ = false;
    if (held)
        notifyListeners();
}

void AreaFreshnessBus::setBeaconSource(BeaconSource source) { beaconSource_ = std::move(source); }

void AreaFreshnessBus::setUserIdSource(std::function<std::optional<QString>()> source)
{
    userIdSource_ = std::move(source);
}

void AreaFreshnessBus::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
    if (timer_) {
        timer_.reset();
        timer_ = std::make_unique<ClockTimer>(clock_->periodic(kPollIntervalMs, this, [this] { check(); }));
    }
}
