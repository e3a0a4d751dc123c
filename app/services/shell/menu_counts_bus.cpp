#include "services/shell/menu_counts_bus.h"

#include "services/http/api_http_client.h"
#include "state/entity_refresh_bus.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <limits>

namespace {

struct MenuCountField {
    const char* key;
    int MenuCounts::*member;
};

constexpr std::array<MenuCountField, 21> kMenuCountFields { {
    { "playbooks", &MenuCounts::playbooks },
    { "operatesSubjects", &MenuCounts::operatesSubjects },
    { "goals", &MenuCounts::goals },
    { "decisions", &MenuCounts::decisions },
    { "competitors", &MenuCounts::competitors },
    { "routines", &MenuCounts::routines },
    { "flows", &MenuCounts::flows },
    { "projects", &MenuCounts::projects },
    { "notificationsUnread", &MenuCounts::notificationsUnread },
    { "feedAlertsUnread", &MenuCounts::feedAlertsUnread },
    { "broadcastsPending", &MenuCounts::broadcastsPending },
    { "amplifyRequests", &MenuCounts::amplifyRequests },
    { "systemAlerts", &MenuCounts::systemAlerts },
    { "doneToday", &MenuCounts::doneToday },
    { "tasks", &MenuCounts::tasks },
    { "notes", &MenuCounts::notes },
    { "documents", &MenuCounts::documents },
    { "team", &MenuCounts::team },
    { "contacts", &MenuCounts::contacts },
    { "supporters", &MenuCounts::supporters },
    { "leaders", &MenuCounts::leaders },
} };

// A number truncated toward zero and held within int.
int menuCountTruncated(double value)
{
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

// nullopt: not a number (the read fails); a missing or null value reads as 0.
std::optional<int> menuCountOf(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    if (!value.isDouble())
        return std::nullopt;
    return menuCountTruncated(value.toDouble());
}

const char* menuJsonKind(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return "boolean";
    case QJsonValue::String: return "string";
    case QJsonValue::Array: return "array";
    case QJsonValue::Object: return "object";
    default: return "value";
    }
}

} // namespace

std::optional<MenuCounts> MenuCounts::fromJson(const QJsonObject& data, QString* error)
{
    MenuCounts counts;
    for (const MenuCountField& field : kMenuCountFields) {
        const QString key = QLatin1String(field.key);
        QJsonValue value = data.value(key);
        if (key == QLatin1String("decisions") && (value.isUndefined() || value.isNull()))
            value = data.value(QStringLiteral("mandates"));
        const std::optional<int> count = menuCountOf(value);
        if (!count) {
            if (error)
                *error = QStringLiteral("menuCounts.%1: expected number, got %2").arg(key, QLatin1String(menuJsonKind(value)));
            return std::nullopt;
        }
        counts.*field.member = *count;
    }
    const QJsonValue providers = data.value(QStringLiteral("inputStreamsByProvider"));
    if (providers.isObject()) {
        const QJsonObject map = providers.toObject();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it.value().isDouble())
                counts.inputStreamsByProvider.insert(it.key(), menuCountTruncated(it.value().toDouble()));
    }
    return counts;
}

int MenuCounts::byKey(const QString& key) const
{
    if (key == QLatin1String("notificationsAll"))
        return notificationsUnread + amplifyRequests;
    if (key == QLatin1String("mandates"))
        return decisions;
    for (const MenuCountField& field : kMenuCountFields)
        if (key == QLatin1String(field.key))
            return this->*field.member;
    return 0;
}

MenuCountsBus& MenuCountsBus::instance()
{
    static MenuCountsBus* bus = new MenuCountsBus();
    return *bus;
}

MenuCountsBus::MenuCountsBus()
{
    connect(&EntityRefreshBus::instance(), &ChangeNotifier::changed, this, &MenuCountsBus::onEntitiesChanged);
}

void MenuCountsBus::onEntitiesChanged()
{
    const EntityRefreshBus& entities = EntityRefreshBus::instance();
    const int signature = entities.goals() + entities.sourceAdapters() + entities.subjects();
    if (signature == lastEntitySignature_)
        return;
    lastEntitySignature_ = signature;
    startRefresh();
}

void MenuCountsBus::startRefresh() { ErrorHooks::guardDetached(refresh()); }

void MenuCountsBus::ensureLoaded()
{
    if (!loaded_ && !inFlight_)
        startRefresh();
}

void MenuCountsBus::reset()
{
    ++generation_;
    inFlight_ = false;
    rerunQueued_ = false;
    counts_ = MenuCounts {};
    loaded_ = false;
    lastEntitySignature_ = -1;
    notifyListeners();
}

QCoro::Task<> MenuCountsBus::refresh()
{
    if (inFlight_) {
        rerunQueued_ = true;
        co_return;
    }
    inFlight_ = true;
    rerunQueued_ = false;
    const int generation = generation_;

    QString failure;
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QLatin1String(kPath)));
        if (!answer.isSuccess()) {
            failure = answer.failureText();
        } else if (generation == generation_) {
            const QJsonValue body = answer.data();
            const QJsonObject envelope = body.toObject();
            if (body.isObject() && envelope.value(QStringLiteral("status")).toString() == QLatin1String("ok")
                && envelope.value(QStringLiteral("data")).isObject()) {
                QString error;
                if (const auto counts = MenuCounts::fromJson(envelope.value(QStringLiteral("data")).toObject(), &error)) {
                    counts_ = *counts;
                    loaded_ = true;
                    notifyListeners();
                } else {
                    failure = error;
                }
            }
        }
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }

    if (!failure.isEmpty()) {
        qCDebug(lcShell).noquote() << QStringLiteral("[MenuCountsBus] fetch failed: ") + failure;
        if (generation == generation_ && !loaded_) {
            loaded_ = true;
            notifyListeners();
        }
    }
    if (generation != generation_)
        co_return;
    inFlight_ = false;
    if (rerunQueued_) {
        rerunQueued_ = false;
        startRefresh();
    }
}
