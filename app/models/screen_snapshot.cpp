#include "models/screen_snapshot.h"

#include "models/model_json.h"

#include <QDateTime>
#include <QJsonArray>

QString toWire(ScreenIntent intent)
{
    switch (intent) {
    case ScreenIntent::addGoal:
        return QStringLiteral("add_goal");
    case ScreenIntent::editGoalRestructure:
        return QStringLiteral("edit_goal_restructure");
    }
    return {};
}

template <>
std::optional<ScreenIntent> fromWire<ScreenIntent>(const QString& wire)
{
    if (wire == u"add_goal")
        return ScreenIntent::addGoal;
    if (wire == u"edit_goal_restructure")
        return ScreenIntent::editGoalRestructure;
    return std::nullopt;
}

namespace {

// A copy of `list` in which every map loses its "actions"; other elements pass through.
QJsonArray snapshotStripActions(const QJsonArray& list)
{
    QJsonArray out;
    for (const QJsonValue& element : list) {
        if (element.isObject()) {
            QJsonObject copy = element.toObject();
            copy.remove(QStringLiteral("actions"));
            out.append(copy);
        } else {
            out.append(element);
        }
    }
    return out;
}

} // namespace

QJsonObject ScreenSnapshotModule::withoutActionRefs(const QJsonObject& envelope)
{
    QJsonObject copy = envelope; // implicitly shared: the caller's map is never touched
    copy.remove(QStringLiteral("actions"));
    const QJsonValue queue = copy.value(QStringLiteral("actionQueue"));
    if (queue.isObject()) {
        QJsonObject queueCopy = queue.toObject();
        const QJsonValue items = queueCopy.value(QStringLiteral("items"));
        if (items.isArray()) {
            queueCopy.insert(QStringLiteral("items"), snapshotStripActions(items.toArray()));
            copy.insert(QStringLiteral("actionQueue"), queueCopy);
        }
    }
    const QJsonValue decisions = copy.value(QStringLiteral("decisions"));
    if (decisions.isArray())
        copy.insert(QStringLiteral("decisions"), snapshotStripActions(decisions.toArray()));
    return copy;
}

QJsonObject ScreenSnapshotModule::toJson() const
{
    QJsonObject json {
        { QStringLiteral("moduleId"), moduleId },
        { QStringLiteral("title"), title },
        { QStringLiteral("itemCount"), itemCount },
    };
    if (summary)
        json.insert(QStringLiteral("summary"), *summary);
    json.insert(QStringLiteral("envelope"), withoutActionRefs(envelope));
    return json;
}

ScreenSnapshotModule ScreenSnapshotModule::fromJson(const QJsonObject& json)
{
    ScreenSnapshotModule module;
    module.moduleId = ModelJson::string(json, QLatin1StringView("moduleId"));
    module.title = ModelJson::string(json, QLatin1StringView("title"));
    module.itemCount = ModelJson::optTruncated(json, QLatin1StringView("itemCount")).value_or(0);
    module.summary = ModelJson::optString(json, QLatin1StringView("summary"));
    const QJsonValue envelope = json.value(QStringLiteral("envelope"));
    if (envelope.isObject())
        module.envelope = envelope.toObject();
    return module;
}

QJsonObject ScreenSnapshot::toJson() const
{
    QJsonArray moduleList;
    for (const ScreenSnapshotModule& module : modules)
        moduleList.append(module.toJson());
    QJsonObject json {
        { QStringLiteral("source"), source },
        { QStringLiteral("capturedAt"), capturedAt },
        { QStringLiteral("modules"), moduleList },
    };
    if (intent)
        json.insert(QStringLiteral("intent"), toWire(*intent));
    if (targetEntityId)
        json.insert(QStringLiteral("targetEntityId"), *targetEntityId);
    if (page)
        json.insert(QStringLiteral("page"), page->toJson());
    return json;
}

ScreenSnapshot ScreenSnapshot::fromJson(const QJsonObject& json)
{
    ScreenSnapshot snapshot;
    const QJsonValue modules = json.value(QStringLiteral("modules"));
    if (modules.isArray()) {
        for (const QJsonValue& element : modules.toArray()) {
            if (element.isObject())
                snapshot.modules.append(ScreenSnapshotModule::fromJson(element.toObject()));
        }
    }
    snapshot.source = ModelJson::string(json, QLatin1StringView("source"), QStringLiteral("dashboard"));
    snapshot.capturedAt = ModelJson::string(json, QLatin1StringView("capturedAt"));
    if (const auto intent = ModelJson::optString(json, QLatin1StringView("intent")))
        snapshot.intent = fromWire<ScreenIntent>(*intent);
    snapshot.targetEntityId = ModelJson::optString(json, QLatin1StringView("targetEntityId"));
    const QJsonValue page = json.value(QStringLiteral("page"));
    if (page.isObject())
        snapshot.page = ScreenPageInfo::fromJson(page.toObject());
    return snapshot;
}

ScreenSnapshot ScreenSnapshot::pageOnly(const ScreenPageInfo& page)
{
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("page");
    snapshot.capturedAt = nowUtc();
    snapshot.page = page;
    return snapshot;
}

ScreenSnapshot ScreenSnapshot::withPage(const ScreenSnapshot& snapshot, const std::optional<ScreenPageInfo>& page)
{
    if (!page)
        return snapshot;
    ScreenSnapshot copy = snapshot;
    copy.page = page;
    return copy;
}

QString ScreenSnapshot::nowUtc()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}
