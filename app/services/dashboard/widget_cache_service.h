// The dashboard's last known module payloads and the dismissed home widgets, kept in two boxes of the
// local store so that the home dashboard shows something at once after a start:
// - "widget_cache": module id -> {"data", "cachedAt", "hash", "computedAt", "ttlMinutes"} (JSON text);
//   `cachedAt` is written in UTC with its offset. Each module has a fixed lifetime (`lifetimeFor`); an
//   expired or broken entry is never served, and `getAllValidModules` deletes it.
// - "dismissed_widgets": widget id -> {"dismissedAt", "contentHash"}: the content hash the widget had when
//   it was dismissed (the orchestrator shows the widget again once its hash changes). Dismissals are kept
//   per owner (`setDismissalOwner`, the signed-in user): one user never sees another's.
//
// Every box is opened once, on the first operation (concurrent first calls share one opening). A box that
// cannot be opened on disk within 5 s (measured on the service's clock) is replaced by a box held in memory
// for the rest of the process: the dashboard still works, nothing persists. Failures of a box's writes
// (put, delete, clear) are thrown to the caller as std::runtime_error.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;

// A box of text values by key. Writes throw std::runtime_error when they fail.
class WidgetCacheBox {
public:
    virtual ~WidgetCacheBox() = default;
    virtual QString name() const = 0;
    virtual bool isInMemory() const = 0;
    virtual QStringList keys() const = 0;
    virtual std::optional<QString> get(const QString& key) const = 0;
    virtual void put(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual void clear() = 0;
};

// A box held in memory only: nothing persists past the process. The service falls back to it when a box
// cannot be opened on disk; tests and benches open their boxes with it.
class WidgetCacheMemoryBox : public WidgetCacheBox {
public:
    explicit WidgetCacheMemoryBox(QString name);
    QString name() const override;
    bool isInMemory() const override;
    QStringList keys() const override;
    std::optional<QString> get(const QString& key) const override;
    void put(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    void clear() override;

private:
    QString name_;
    QMap<QString, QString> values_;
};

// One stored module payload.
struct WidgetCacheEntry {
    QJsonObject data;
    QDateTime cachedAt;     // UTC
    QString hash;
    QDateTime computedAt;
    QString computedAtText; // as the server sent it
    qint64 ttlSeconds = 0;  // whole minutes

    // None (broken) unless `data` is an object, `cachedAt` a parsable date-time and `ttlMinutes` a whole
    // number; `hash` may be missing; a missing `computedAt` takes `cachedAt`.
    static std::optional<WidgetCacheEntry> fromJson(const QJsonObject& json);
    // {"data", "cachedAt" (UTC with offset), "hash", "computedAt", "ttlMinutes"} as JSON text, in that order.
    QString toJsonText() const;
    bool isExpiredAt(const QDateTime& now) const;
};

class WidgetCacheService {
public:
    static constexpr qint64 kOpenLimitMs = 5000;

    // Opens a box on disk; throws (or fails the task) when it cannot.
    using BoxOpener = std::function<QCoro::Task<std::shared_ptr<WidgetCacheBox>>(QString name)>;

    explicit WidgetCacheService(Clock* clock = nullptr);
    ~WidgetCacheService();

    // Tests: where boxes are opened (default: the local store) and the local store's set-up.
    void setBoxOpener(BoxOpener opener);
    void setStoreSetUp(std::function<QCoro::Task<void>()> setUp);

    // Every operation below first waits for this when the boxes are not open yet.
    QCoro::Task<void> initialize();
    bool isInitialized() const;
    // After initialize: whether the payload box lives in memory only.
    bool isRunningFromMemory() const;

    QCoro::Task<QHash<QString, QJsonObject>> getAllValidModules();
    QCoro::Task<std::optional<QString>> getModuleHash(QString module);
    QCoro::Task<void> saveModuleData(QString module, QJsonObject data, QString computedAt, QString hash);
    QCoro::Task<void> removeModule(QString module);
    QCoro::Task<void> clearAll();

    // Dismissals of the current owner only.
    void setDismissalOwner(std::optional<QString> ownerId);
    std::optional<QString> dismissalOwner() const;
    QCoro::Task<QHash<QString, QString>> getDismissedWidgetsWithHashes();
    QCoro::Task<void> addDismissedWidget(QString widgetId, std::optional<QString> hash);
    QCoro::Task<void> removeDismissedWidget(QString widgetId);
    // Every owner's dismissals (sign-out).
    QCoro::Task<void> clearDismissedWidgets();

    // The lifetime of a module's entry in seconds: tasks, supporters, conversations 300; team, calendar,
    // documents 600; analytics 900; digest 1800; any other 600.
    static qint64 lifetimeFor(const QString& module);

private:
    struct State;
    // Opens `name` with the opener within the time limit, else in memory.
    static QCoro::Task<std::shared_ptr<WidgetCacheBox>> openBox(std::shared_ptr<State> state, QString name);

    std::shared_ptr<State> state_;
};
