#include "services/dashboard/widget_cache_service.h"

#include "config/local_store_bootstrap.h"
#include "services/file_logger.h"
#include "services/local_store.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMap>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

const QString kWidgetCachePayloadBox = QStringLiteral("widget_cache");
const QString kWidgetCacheDismissedBox = QStringLiteral("dismissed_widgets");
// Separates the owner from the widget id in a dismissal's key.
const QChar kWidgetCacheOwnerSeparator = QChar(0x1F);

void widgetCacheLog(const QString& debugLine, const std::optional<QString>& fileLine = std::nullopt)
{
    qCDebug(lcDashboard).noquote() << debugLine;
    if (fileLine)
        FileLogger::log(*fileLine);
}

// A box of the local store on disk; values are kept as JSON texts.
class WidgetCacheDiskBox : public WidgetCacheBox {
public:
    explicit WidgetCacheDiskBox(std::shared_ptr<LocalStoreBox> box)
        : box_(std::move(box))
    {
    }
    QString name() const override { return box_->name(); }
    bool isInMemory() const override { return false; }
    QStringList keys() const override { return box_->keys(); }
    std::optional<QString> get(const QString& key) const override
    {
        const std::optional<QJsonValue> value = box_->get(key);
        if (!value || value->isNull() || value->isUndefined())
            return std::nullopt;
        if (value->isString())
            return value->toString();
        return QString::fromUtf8(json::serialize(*value));
    }
    void put(const QString& key, const QString& value) override
    {
        if (!box_->put(key, QJsonValue(value)))
            throw std::runtime_error("could not write " + key.toStdString() + " to " + box_->name().toStdString());
    }
    void remove(const QString& key) override
    {
        if (!box_->remove(key))
            throw std::runtime_error("could not delete " + key.toStdString() + " from " + box_->name().toStdString());
    }
    void clear() override
    {
        if (!box_->clear())
            throw std::runtime_error("could not clear " + box_->name().toStdString());
    }

private:
    std::shared_ptr<LocalStoreBox> box_;
};

// Every memory box of the process has a name of its own.
int& widgetCacheMemorySequence()
{
    static int sequence = 0;
    return sequence;
}

QCoro::Task<std::shared_ptr<WidgetCacheBox>> widgetCacheOpenOnDisk(QString name)
{
    QString error;
    std::shared_ptr<LocalStoreBox> box = LocalStore::instance().openBox(name, &error);
    if (!box)
        throw std::runtime_error(error.isEmpty() ? std::string("the local store is not available") : error.toStdString());
    co_return std::make_shared<WidgetCacheDiskBox>(std::move(box));
}

struct WidgetCacheOpening {
    Completer<std::shared_ptr<WidgetCacheBox>> done;
    QString error;

    void fail(const QString& why)
    {
        if (done.isCompleted())
            return;
        error = why;
        done.complete(nullptr);
    }
};

QCoro::Task<void> widgetCacheRunOpener(WidgetCacheService::BoxOpener opener, QString name,
                                       std::shared_ptr<WidgetCacheOpening> opening)
{
    try {
        std::shared_ptr<WidgetCacheBox> box = co_await opener(name);
        if (box)
            opening->done.complete(std::move(box));
        else
            opening->fail(QStringLiteral("no box"));
    } catch (const std::exception& error) {
        opening->fail(QString::fromUtf8(error.what()));
    } catch (...) {
        opening->fail(QStringLiteral("unknown error"));
    }
}

std::optional<QJsonObject> widgetCacheDecodeObject(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString widgetCacheTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

WidgetCacheMemoryBox::WidgetCacheMemoryBox(QString name)
    : name_(std::move(name))
{
}

QString WidgetCacheMemoryBox::name() const { return name_; }
bool WidgetCacheMemoryBox::isInMemory() const { return true; }
QStringList WidgetCacheMemoryBox::keys() const { return values_.keys(); }

std::optional<QString> WidgetCacheMemoryBox::get(const QString& key) const
{
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return it.value();
}

void WidgetCacheMemoryBox::put(const QString& key, const QString& value) { values_.insert(key, value); }
void WidgetCacheMemoryBox::remove(const QString& key) { values_.remove(key); }
void WidgetCacheMemoryBox::clear() { values_.clear(); }

std::optional<WidgetCacheEntry> WidgetCacheEntry::fromJson(const QJsonObject& json)
{
    const QJsonValue data = json.value(QStringLiteral("data"));
    const QJsonValue cachedAt = json.value(QStringLiteral("cachedAt"));
    const QJsonValue ttl = json.value(QStringLiteral("ttlMinutes"));
    if (!data.isObject() || !cachedAt.isString() || !ttl.isDouble())
        return std::nullopt;
    const double minutes = ttl.toDouble();
    if (!std::isfinite(minutes) || std::trunc(minutes) != minutes || std::abs(minutes) > 1.0e9)
        return std::nullopt;
    WidgetCacheEntry entry;
    entry.data = data.toObject();
    entry.cachedAt = QDateTime::fromString(cachedAt.toString(), Qt::ISODateWithMs);
    if (!entry.cachedAt.isValid())
        return std::nullopt;
    entry.cachedAt = entry.cachedAt.toUTC();
    const QJsonValue hash = json.value(QStringLiteral("hash"));
    entry.hash = hash.isString() ? hash.toString() : QString();
    const QJsonValue computedAt = json.value(QStringLiteral("computedAt"));
    entry.computedAtText = computedAt.isString() ? computedAt.toString() : cachedAt.toString();
    entry.computedAt = QDateTime::fromString(entry.computedAtText, Qt::ISODateWithMs);
    entry.ttlSeconds = static_cast<qint64>(minutes) * 60;
    return entry;
}

QString WidgetCacheEntry::toJsonText() const
{
    const OrderedJsonObject object {
        {QStringLiteral("data"), data},
        {QStringLiteral("cachedAt"), widgetCacheTime(cachedAt)},
        {QStringLiteral("hash"), hash},
        {QStringLiteral("computedAt"), computedAtText.isEmpty() ? widgetCacheTime(computedAt) : computedAtText},
        {QStringLiteral("ttlMinutes"), ttlSeconds / 60},
    };
    return QString::fromUtf8(object.toJson());
}

bool WidgetCacheEntry::isExpiredAt(const QDateTime& now) const
{
    return now.toUTC() > cachedAt.addSecs(ttlSeconds);
}

struct WidgetCacheService::State {
    Clock* clock = nullptr;
    BoxOpener opener;
    std::function<QCoro::Task<void>()> setUp;
    std::optional<QString> owner;
    bool initialized = false;
    std::optional<Completer<QString>> pending; // the running opening; its value is the failure, empty on success
    std::shared_ptr<WidgetCacheBox> payloads;
    std::shared_ptr<WidgetCacheBox> dismissed;

    QString dismissedKey(const QString& widgetId) const
    {
        return owner ? *owner + kWidgetCacheOwnerSeparator + widgetId : widgetId;
    }
};

WidgetCacheService::WidgetCacheService(Clock* clock)
    : state_(std::make_shared<State>())
{
    state_->clock = clock ? clock : &Clock::system();
    state_->opener = widgetCacheOpenOnDisk;
    state_->setUp = [] { return LocalStoreBootstrap::ensureInitialized(); };
}

WidgetCacheService::~WidgetCacheService() = default;

void WidgetCacheService::setBoxOpener(BoxOpener opener) { state_->opener = std::move(opener); }

void WidgetCacheService::setStoreSetUp(std::function<QCoro::Task<void>()> setUp) { state_->setUp = std::move(setUp); }

QCoro::Task<std::shared_ptr<WidgetCacheBox>> WidgetCacheService::openBox(std::shared_ptr<State> state, QString name)
{
    auto opening = std::make_shared<WidgetCacheOpening>();
    ClockTimer limit = state->clock->singleShot(WidgetCacheService::kOpenLimitMs, nullptr, [opening] {
        opening->fail(QStringLiteral("no answer within %1 s").arg(WidgetCacheService::kOpenLimitMs / 1000));
    });
    widgetCacheRunOpener(state->opener, name, opening);
    std::shared_ptr<WidgetCacheBox> box = co_await opening->done.wait();
    limit.stop();
    if (box)
        co_return box;
    widgetCacheLog(QStringLiteral("[WidgetCacheService] ⚠️ Disk box \"%1\" unavailable (%2) — running from memory")
                       .arg(name, opening->error),
                   QStringLiteral("[WidgetCacheService] Disk box \"%1\" unavailable (%2) — memory-only for this session")
                       .arg(name, opening->error));
    const int sequence = ++widgetCacheMemorySequence();
    try {
        co_return std::make_shared<WidgetCacheMemoryBox>(name + QStringLiteral("__memory") + QString::number(sequence));
    } catch (const std::exception& error) {
        const QString why = QString::fromUtf8(error.what());
        widgetCacheLog(QStringLiteral("[WidgetCacheService] ❌ Memory fallback for \"%1\" failed: %2").arg(name, why),
                       QStringLiteral("[WidgetCacheService] Memory fallback for \"%1\" failed: %2").arg(name, why));
        throw;
    }
}

QCoro::Task<void> WidgetCacheService::initialize()
{
    if (state_->initialized)
        co_return;
    const auto state = state_;
    if (state->pending) {
        const Completer<QString> pending = *state->pending;
        const QString failure = co_await pending.wait();
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        co_return;
    }
    const Completer<QString> pending;
    state->pending = pending;
    QString failure;
    try {
        try {
            if (state->setUp)
                co_await state->setUp();
        } catch (const std::exception& error) {
            const QString why = QString::fromUtf8(error.what());
            widgetCacheLog(QStringLiteral("[WidgetCacheService] ⚠️ Local store set-up failed (%1) — the cache runs from memory only").arg(why),
                           QStringLiteral("[WidgetCacheService] Local store set-up failed (%1) — the cache runs from memory only").arg(why));
        }
        std::shared_ptr<WidgetCacheBox> payloads = co_await openBox(state, kWidgetCachePayloadBox);
        std::shared_ptr<WidgetCacheBox> dismissed = co_await openBox(state, kWidgetCacheDismissedBox);
        state->payloads = std::move(payloads);
        state->dismissed = std::move(dismissed);
        state->initialized = true;
        widgetCacheLog(QStringLiteral("[WidgetCacheService] ✅ Initialized with %1 cached modules")
                           .arg(state->payloads->keys().size()));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty())
            failure = QStringLiteral("the cache could not be opened");
    }
    state->pending.reset();
    pending.complete(failure);
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
}

bool WidgetCacheService::isInitialized() const { return state_->initialized; }

bool WidgetCacheService::isRunningFromMemory() const { return state_->payloads && state_->payloads->isInMemory(); }

QCoro::Task<QHash<QString, QJsonObject>> WidgetCacheService::getAllValidModules()
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    const QDateTime now = state->clock->now();
    QHash<QString, QJsonObject> result;
    QStringList stale;
    for (const QString& key : state->payloads->keys()) {
        const std::optional<QString> text = state->payloads->get(key);
        if (!text)
            continue;
        const std::optional<QJsonObject> object = widgetCacheDecodeObject(text);
        const std::optional<WidgetCacheEntry> entry = object ? WidgetCacheEntry::fromJson(*object) : std::nullopt;
        if (!entry || entry->isExpiredAt(now)) {
            stale.append(key);
            continue;
        }
        result.insert(key, entry->data);
    }
    for (const QString& key : stale)
        state->payloads->remove(key);
    widgetCacheLog(QStringLiteral("[WidgetCacheService] 📦 Loaded %1 valid modules from cache").arg(result.size()));
    co_return result;
}

QCoro::Task<std::optional<QString>> WidgetCacheService::getModuleHash(QString module)
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    const std::optional<QJsonObject> object = widgetCacheDecodeObject(state->payloads->get(module));
    const std::optional<WidgetCacheEntry> entry = object ? WidgetCacheEntry::fromJson(*object) : std::nullopt;
    if (!entry || entry->isExpiredAt(state->clock->now()))
        co_return std::nullopt;
    co_return entry->hash;
}

QCoro::Task<void> WidgetCacheService::saveModuleData(QString module, QJsonObject data, QString computedAt, QString hash)
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    WidgetCacheEntry entry;
    entry.data = std::move(data);
    entry.cachedAt = state->clock->now().toUTC();
    entry.hash = hash;
    entry.computedAtText = computedAt;
    entry.computedAt = QDateTime::fromString(computedAt, Qt::ISODateWithMs);
    entry.ttlSeconds = lifetimeFor(module);
    state->payloads->put(module, entry.toJsonText());
    widgetCacheLog(QStringLiteral("[WidgetCacheService] 💾 Saved %1 (TTL: %2min, hash: %3)")
                       .arg(module)
                       .arg(entry.ttlSeconds / 60)
                       .arg(hash));
}

QCoro::Task<void> WidgetCacheService::removeModule(QString module)
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    state->payloads->remove(module);
    widgetCacheLog(QStringLiteral("[WidgetCacheService] 🗑️ Removed %1 from cache").arg(module));
}

QCoro::Task<void> WidgetCacheService::clearAll()
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    state->payloads->clear();
    widgetCacheLog(QStringLiteral("[WidgetCacheService] 🧹 Cleared all cached modules"));
}

void WidgetCacheService::setDismissalOwner(std::optional<QString> ownerId)
{
    if (ownerId && ownerId->isEmpty())
        ownerId.reset();
    state_->owner = std::move(ownerId);
}

std::optional<QString> WidgetCacheService::dismissalOwner() const { return state_->owner; }

QCoro::Task<QHash<QString, QString>> WidgetCacheService::getDismissedWidgetsWithHashes()
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    const QString prefix = state->owner ? *state->owner + kWidgetCacheOwnerSeparator : QString();
    QHash<QString, QString> result;
    for (const QString& key : state->dismissed->keys()) {
        QString widgetId;
        if (!prefix.isEmpty()) {
            if (!key.startsWith(prefix))
                continue;
            widgetId = key.mid(prefix.size());
        } else {
            if (key.contains(kWidgetCacheOwnerSeparator))
                continue;
            widgetId = key;
        }
        const std::optional<QString> text = state->dismissed->get(key);
        if (!text)
            continue;
        const std::optional<QJsonObject> object = widgetCacheDecodeObject(text);
        const QJsonValue hash = object ? object->value(QStringLiteral("contentHash")) : QJsonValue();
        result.insert(widgetId, hash.isString() ? hash.toString() : QString());
    }
    co_return result;
}

QCoro::Task<void> WidgetCacheService::addDismissedWidget(QString widgetId, std::optional<QString> hash)
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    const OrderedJsonObject object {
        {QStringLiteral("dismissedAt"), widgetCacheTime(state->clock->now())},
        {QStringLiteral("contentHash"), hash.value_or(QString())},
    };
    state->dismissed->put(state->dismissedKey(widgetId), QString::fromUtf8(object.toJson()));
    widgetCacheLog(QStringLiteral("[WidgetCacheService] ✖️ Added %1 to dismissed list (hash: %2)")
                       .arg(widgetId, hash.value_or(QString())));
}

QCoro::Task<void> WidgetCacheService::removeDismissedWidget(QString widgetId)
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    state->dismissed->remove(state->dismissedKey(widgetId));
    widgetCacheLog(QStringLiteral("[WidgetCacheService] ♻️ Removed %1 from dismissed list").arg(widgetId));
}

QCoro::Task<void> WidgetCacheService::clearDismissedWidgets()
{
    const auto state = state_;
    if (!state->initialized)
        co_await initialize();
    state->dismissed->clear();
    widgetCacheLog(QStringLiteral("[WidgetCacheService] 🧹 Cleared dismissed widgets list"));
}

qint64 WidgetCacheService::lifetimeFor(const QString& module)
{
    if (module == QLatin1String("tasks") || module == QLatin1String("supporters")
        || module == QLatin1String("conversations"))
        return 300;
    if (module == QLatin1String("analytics"))
        return 900;
    if (module == QLatin1String("digest"))
        return 1800;
    return 600;
}
