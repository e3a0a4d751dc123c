#include "models/screen_snapshot.h"

#include "toolkit/clock.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QJsonArray>

#include <limits>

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

OrderedJsonObject ScreenSnapshotModule::toJson() const
{
    OrderedJsonObject json {
        { QStringLiteral("moduleId"), moduleId },
        { QStringLiteral("title"), title },
        { QStringLiteral("itemCount"), itemCount },
    };
    json.insertIf(QStringLiteral("summary"), summary);
    json.insert(QStringLiteral("envelope"), withoutActionRefs(envelope));
    return json;
}

ScreenSnapshotModule ScreenSnapshotModule::read(StrictJsonReader& reader)
{
    ScreenSnapshotModule module;
    module.moduleId = reader.optString(u"moduleId").value_or(QString());
    module.title = reader.optString(u"title").value_or(QString());
    if (const auto count = reader.optDouble(u"itemCount")) {
        // Whole numbers keep every digit; reals are truncated toward zero (3.9 is 3, -2.5 is -2).
        const QJsonValue raw = reader.source().value(QStringLiteral("itemCount"));
        if (const auto whole = json::wholeNumber(raw))
            module.itemCount = *whole;
        else if (*count >= 9.2e18)
            module.itemCount = std::numeric_limits<qint64>::max();
        else if (*count <= -9.2e18)
            module.itemCount = std::numeric_limits<qint64>::min();
        else
            module.itemCount = qint64(*count);
    }
    module.summary = reader.optString(u"summary");
    const QJsonValue envelope = reader.source().value(QStringLiteral("envelope"));
    if (envelope.isObject())
        module.envelope = envelope.toObject();
    return module;
}

std::optional<ScreenSnapshotModule> ScreenSnapshotModule::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("module"));
    ScreenSnapshotModule module = read(reader);
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return module;
}

OrderedJsonObject ScreenSnapshot::toJson() const
{
    OrderedJsonArray moduleList;
    for (const ScreenSnapshotModule& module : modules)
        moduleList.append(module.toJson());
    OrderedJsonObject json {
        { QStringLiteral("source"), source },
        { QStringLiteral("capturedAt"), capturedAt },
        { QStringLiteral("modules"), moduleList },
    };
    if (intent)
        json.insert(QStringLiteral("intent"), toWire(*intent));
    json.insertIf(QStringLiteral("targetEntityId"), targetEntityId);
    if (page)
        json.insert(QStringLiteral("page"), page->toJson());
    return json;
}

std::optional<ScreenSnapshot> ScreenSnapshot::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("snapshot"));
    ScreenSnapshot snapshot;
    const QJsonValue modules = json.value(QStringLiteral("modules"));
    if (modules.isArray()) {
        const QJsonArray list = modules.toArray();
        for (qsizetype i = 0; i < list.size() && reader.ok(); ++i) {
            if (!list.at(i).isObject())
                continue;
            StrictJsonReader nested(list.at(i).toObject(), reader.childPath(u"modules") + QStringLiteral("[%1]").arg(i));
            snapshot.modules.append(ScreenSnapshotModule::read(nested));
            reader.adopt(nested);
        }
    }
    snapshot.source = reader.optString(u"source").value_or(QStringLiteral("dashboard"));
    snapshot.capturedAt = reader.optString(u"capturedAt").value_or(QString());
    if (const auto intent = reader.optString(u"intent"))
        snapshot.intent = fromWire<ScreenIntent>(*intent);
    snapshot.targetEntityId = reader.optString(u"targetEntityId");
    const QJsonValue page = json.value(QStringLiteral("page"));
    if (page.isObject()) {
        StrictJsonReader nested(page.toObject(), reader.childPath(u"page"));
        snapshot.page = ScreenPageInfo::read(nested);
        reader.adopt(nested);
    }
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return snapshot;
}

ScreenSnapshot ScreenSnapshot::pageOnly(const ScreenPageInfo& page, const Clock& clock)
{
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("page");
    snapshot.capturedAt = capturedNow(clock);
    snapshot.page = page;
    return snapshot;
}

ScreenSnapshot ScreenSnapshot::pageOnly(const ScreenPageInfo& page)
{
    return pageOnly(page, Clock::system());
}

ScreenSnapshot ScreenSnapshot::withPage(const ScreenSnapshot& snapshot, const std::optional<ScreenPageInfo>& page)
{
    if (!page)
        return snapshot;
    ScreenSnapshot copy = snapshot;
    copy.page = page;
    return copy;
}

QString ScreenSnapshot::capturedNow(const Clock& clock)
{
    return clock.now().toUTC().toString(Qt::ISODateWithMs);
}
