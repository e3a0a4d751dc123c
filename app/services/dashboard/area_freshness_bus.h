// Per-area data freshness of the dashboard for the navigation's "new" marks: the newest change stamp the
// freshness beacon reported for each area, and per user the stamp up to which the user has seen the area.
// An area has new data when its latest stamp is above its seen stamp.
//
// While at least one listener is registered the bus polls the beacon: at once when the first listener
// arrives, then every 75 s; the last listener to leave stops it. A check is skipped while another runs.
// The bus is bound to one user at a time: when the signed-in user differs at a check or a mark, both maps
// are emptied and the new user's seen stamps are loaded from the preferences ("area_freshness_seen.<user or
// anon>.<area>", one integer each). An area met for the first time starts as seen. Work begun for one user
// applies nothing after a change of user. Beacon failures skip the tick quietly (the beacon request shows
// no error toast).
//
// `reset()` (the sign-out sweep) forgets the user and both maps; listeners and polling stay.
#pragma once

#include "toolkit/change_notifier.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class Clock;
class ClockTimer;
struct FreshnessBeacon;

class AreaFreshnessBus : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kPollIntervalMs = 75000;
    static constexpr const char* kSeenPrefix = "area_freshness_seen.";

    static AreaFreshnessBus& instance();
    ~AreaFreshnessBus() override;

    // Calls `onChange` on every change while `listener` lives and until removeListener(listener).
    void addListener(QObject* listener, std::function<void()> onChange);
    void removeListener(QObject* listener);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    bool isPolling() const;

    // True only when the area has a latest stamp and a seen stamp and the seen one is lower.
    bool hasNewData(const QString& areaKey) const;
    // Raises the area's seen stamp to its latest one (when it has one), notifies and stores it.
    void markSeen(const QString& areaKey);

    // One check now (what every poll tick runs); completes when it ended.
    QCoro::Task<void> check();

    // Stamps set directly (tests of the views that show the marks).
    void setLatestStamp(const QString& areaKey, qint64 stamp);
    void setSeenStamp(const QString& areaKey, qint64 stamp);
    // Sign-out: forgets the user and every stamp; notifies when something was held.
    void reset();
    void resetForSignOut() { reset(); }

    // Seams: the beacon (default: DashboardService over the shared client), the signed-in user's id
    // (default: the authentication service) and the clock of the poll timer.
    using BeaconSource = std::function<QCoro::Task<std::optional<FreshnessBeacon>>()>;
    void setBeaconSource(BeaconSource source);
    void setUserIdSource(std::function<std::optional<QString>()> source);
    void setClock(Clock* clock);

    // The preference key of a user's seen stamp for an area.
    static QString seenKey(const std::optional<QString>& userId, const QString& areaKey);

private:
    AreaFreshnessBus();
    void startPolling();
    void stopPolling();
    // Binds the signed-in user; true when that changed the bound user.
    void bindUser();
    void loadSeen();
    QString seenPrefix() const;

    QMap<QString, qint64> latest_;
    QMap<QString, qint64> seen_;
    QHash<QObject*, QMetaObject::Connection> listeners_;
    std::optional<QString> userId_;
    bool seenLoaded_ = false;
    bool checking_ = false;
    quint64 userGeneration_ = 0;
    std::unique_ptr<ClockTimer> timer_;
    Clock* clock_;
    BeaconSource beaconSource_;
    std::function<std::optional<QString>()> userIdSource_;
};
