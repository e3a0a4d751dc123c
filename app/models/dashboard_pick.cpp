#include "models/dashboard_pick.h"

#include "models/json_text_form.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

const QString kDashboardPickSubjectPrefix = QStringLiteral("subject:");

QString dashboardPickText(const QJsonObject& object, QLatin1StringView key)
{
    return jsonTextForm(object.value(key)).value_or(QString());
}

std::optional<QString> dashboardPickOptText(const QJsonObject& object, QLatin1StringView key)
{
    return jsonTextForm(object.value(key));
}

} // namespace

DashboardPick DashboardPick::fromJson(const QJsonObject& object, const QString& groupKind)
{
    DashboardPick pick;
    pick.token = dashboardPickText(object, QLatin1StringView("token"));
    pick.label = dashboardPickText(object, QLatin1StringView("label"));
    pick.kind = groupKind;
    pick.hint = dashboardPickOptText(object, QLatin1StringView("hint"));
    pick.insideId = dashboardPickOptText(object, QLatin1StringView("insideId"));
    return pick;
}

DashboardPick DashboardPick::withInsideLabel(const std::optional<QString>& label) const
{
    DashboardPick copy = *this;
    copy.insideLabel = label;
    return copy;
}

std::optional<QString> DashboardPick::subjectIdOf(const std::optional<QString>& token)
{
    if (!token || !token->startsWith(kDashboardPickSubjectPrefix))
        return std::nullopt;
    const QString rest = token->mid(kDashboardPickSubjectPrefix.size());
    if (rest.isEmpty())
        return std::nullopt;
    return rest;
}

std::optional<QString> DashboardPick::upgradeLegacy(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    if (stored->contains(QLatin1Char(':')))
        return stored;
    return kDashboardPickSubjectPrefix + *stored;
}

DashboardPickGroup DashboardPickGroup::fromJson(const QJsonObject& object)
{
    DashboardPickGroup group;
    group.kind = dashboardPickText(object, QLatin1StringView("kind"));
    group.label = dashboardPickText(object, QLatin1StringView("label"));
    group.unitKind = dashboardPickOptText(object, QLatin1StringView("unitKind"));
    const QJsonValue items = object.value(QLatin1StringView("items"));
    if (items.isArray()) {
        for (const QJsonValue& item : items.toArray()) {
            if (!item.isObject())
                continue;
            DashboardPick pick = DashboardPick::fromJson(item.toObject(), group.kind);
            if (!pick.token.isEmpty())
                group.items.append(std::move(pick));
        }
    }
    return group;
}

DashboardPickOptions DashboardPickOptions::fromJson(const QJsonObject& object)
{
    DashboardPickOptions options;
    const QJsonValue groups = object.value(QLatin1StringView("groups"));
    if (groups.isArray()) {
        for (const QJsonValue& value : groups.toArray()) {
            if (!value.isObject())
                continue;
            DashboardPickGroup group = DashboardPickGroup::fromJson(value.toObject());
            if (!group.items.isEmpty())
                options.groups.append(std::move(group));
        }
    }

    // A later pick with the same token wins the label.
    QHash<QString, QString> labels;
    for (const DashboardPickGroup& group : std::as_const(options.groups)) {
        for (const DashboardPick& pick : group.items)
            labels.insert(pick.token, pick.label);
    }
    for (DashboardPickGroup& group : options.groups) {
        for (DashboardPick& pick : group.items) {
            if (!pick.insideId)
                continue;
            const auto parent = labels.constFind(kDashboardPickSubjectPrefix + *pick.insideId);
            pick = pick.withInsideLabel(parent == labels.constEnd() ? std::nullopt : std::optional<QString>(*parent));
        }
    }

    const QJsonValue untagged = object.value(QLatin1StringView("untagged"));
    if (untagged.isObject()) {
        const QJsonValue count = untagged.toObject().value(QLatin1StringView("count"));
        if (count.isDouble()) {
            const double value = std::trunc(count.toDouble());
            if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<int>::max())
                options.untaggedCount = static_cast<int>(value);
        }
    }
    return options;
}

QString toWire(PickAnswer answer)
{
    switch (answer) {
    case PickAnswer::narrowed:
        return QStringLiteral("narrowed");
    case PickAnswer::wholeBusiness:
        return QStringLiteral("whole_business");
    case PickAnswer::none:
        break;
    }
    return QStringLiteral("none");
}

template <>
std::optional<PickAnswer> fromWire<PickAnswer>(const QString& wire)
{
    for (PickAnswer answer : {PickAnswer::none, PickAnswer::narrowed, PickAnswer::wholeBusiness}) {
        if (toWire(answer) == wire)
            return answer;
    }
    return std::nullopt;
}

QString label(PickAnswer answer)
{
    switch (answer) {
    case PickAnswer::narrowed:
        return QStringLiteral("Narrowed to the pick");
    case PickAnswer::wholeBusiness:
        return QStringLiteral("Whole business");
    case PickAnswer::none:
        break;
    }
    return QStringLiteral("Not narrowed");
}
