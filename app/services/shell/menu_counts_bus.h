// The counts beside menu entries: one GET of "/dashboard/menu-counts" fills `MenuCounts`, held by the
// process-wide `MenuCountsBus`. Menu columns and pages ask it to load once (`ensureLoaded`), pages that
// change what is counted ask it to `refresh`, it refreshes itself when the assistant reports changed
// goals, sources or subjects, and the sign-out sweep resets it.
//
// Counts: `MenuCounts::fromJson(data)` / `byKey(key)` ("notificationsAll", "mandates"; unknown keys 0).
// `MenuCountsBus::instance()` (a `ChangeNotifier`): `ensureLoaded()`, `refresh()` (single flight, one queued rerun,
// GET "/dashboard/menu-counts", applied only when `status` is "ok"), `reset()` (new generation; late answers
// dropped; wired into the sign-out sweep in `startup_services.cpp`); it refreshes itself when the sum of the
// `EntityRefreshBus` counters moves. `MenuCountChip(count)` (`menu_count_chip.h`) is the badge; show it only for
// counts above 0. Local service: `tests/support/seed_menu_counts.{h,cpp}`.
#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

struct MenuCounts {
    int playbooks = 0;
    int operatesSubjects = 0;
    QMap<QString, int> inputStreamsByProvider;   // no menu shows it
    int goals = 0;
    int decisions = 0;                           // "mandates" when "decisions" is missing or null
    int competitors = 0;
    int routines = 0;
    int flows = 0;
    int projects = 0;
    int notificationsUnread = 0;
    int feedAlertsUnread = 0;
    int broadcastsPending = 0;
    int amplifyRequests = 0;
    int systemAlerts = 0;
    int doneToday = 0;
    int tasks = 0;
    int notes = 0;
    int documents = 0;
    int team = 0;
    int contacts = 0;
    int supporters = 0;
    int leaders = 0;

    // Reads the answer's `data` object: every count a number (reals truncated toward zero; missing or null
    // give 0); a count of any other kind fails the whole read. Provider entries whose value is not a
    // number are skipped, and the provider map is read only when it is an object.
    static std::optional<MenuCounts> fromJson(const QJsonObject& data, QString* error = nullptr);

    // The count of a menu count key: each count's own key, "mandates" for decisions, "notificationsAll"
    // for notificationsUnread + amplifyRequests; 0 for any other key.
    int byKey(const QString& key) const;

    bool operator==(const MenuCounts&) const = default;
};

class MenuCountsBus : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/dashboard/menu-counts";

    // Created on first use, never freed; from then on it follows the entity refresh bus.
    static MenuCountsBus& instance();

    const MenuCounts& counts() const { return counts_; }
    bool isLoaded() const { return loaded_; }
    bool isInFlight() const { return inFlight_; }
    bool isRerunQueued() const { return rerunQueued_; }
    int generation() const { return generation_; }

    // Fetches the counts; while a fetch runs, queues one more run after it instead (any number of calls
    // during a fetch collapse into one). An answer asked for before a reset is dropped.
    QCoro::Task<> refresh();
    // Starts a refresh when nothing has loaded yet and none is running (a failed fetch counts as loaded).
    void ensureLoaded();
    // Back to empty counts, not loaded, nothing in flight, a new generation; notifies.
    void reset();

private:
    MenuCountsBus();
    void onEntitiesChanged();
    void startRefresh();

    MenuCounts counts_;
    bool inFlight_ = false;
    bool rerunQueued_ = false;
    bool loaded_ = false;
    int lastEntitySignature_ = -1;
    int generation_ = 0;
};
