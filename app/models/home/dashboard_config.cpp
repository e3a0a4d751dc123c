#include "models/home/dashboard_config.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

QString dashboardConfigTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Array: return QStringLiteral("array");
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Undefined: return QStringLiteral("nothing");
    }
    return QStringLiteral("nothing");
}

bool dashboardConfigFail(QString* error, const QString& key, const QString& expected, const QJsonValue& got)
{
    if (error)
        *error = key + QStringLiteral(": expected ") + expected + QStringLiteral(", got ") + dashboardConfigTypeName(got);
    return false;
}

// An optional boolean: absent (or null) is false; another type fails.
bool dashboardConfigOptBool(const QJsonObject& json, const QString& key, bool* out, QString* error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        *out = false;
        return true;
    }
    if (!value.isBool())
        return dashboardConfigFail(error, key, QStringLiteral("boolean"), value);
    *out = value.toBool();
    return true;
}

} // namespace

QString widgetSizeWireName(WidgetSizeOption size)
{
    switch (size) {
    case WidgetSizeOption::Small: return QStringLiteral("small");
    case WidgetSizeOption::Medium: return QStringLiteral("medium");
    case WidgetSizeOption::Large: return QStringLiteral("large");
    }
    return QStringLiteral("medium");
}

WidgetSizeOption widgetSizeFromName(const QString& name)
{
    if (name == QLatin1String("small"))
        return WidgetSizeOption::Small;
    if (name == QLatin1String("large"))
        return WidgetSizeOption::Large;
    return WidgetSizeOption::Medium;
}

WidgetCustomization WidgetCustomization::copyWith(const Changes& changes) const
{
    WidgetCustomization copy = *this;
    if (changes.hidden)
        copy.hidden = *changes.hidden;
    if (changes.order)
        copy.order = *changes.order;
    if (changes.size)
        copy.size = *changes.size;
    if (changes.sticky)
        copy.sticky = *changes.sticky;
    return copy;
}

std::optional<WidgetCustomization> WidgetCustomization::fromJson(const QJsonObject& json, QString* error)
{
    WidgetCustomization out;
    const QJsonValue shapeId = json.value(QStringLiteral("shapeId"));
    if (!shapeId.isString()) {
        dashboardConfigFail(error, QStringLiteral("shapeId"), QStringLiteral("string"), shapeId);
        return std::nullopt;
    }
    out.shapeId = shapeId.toString();
    const QJsonValue size = json.value(QStringLiteral("size"));
    if (size.isString())
        out.size = widgetSizeFromName(size.toString());
    else if (!size.isUndefined() && !size.isNull()) {
        dashboardConfigFail(error, QStringLiteral("size"), QStringLiteral("string"), size);
        return std::nullopt;
    }
    const QJsonValue order = json.value(QStringLiteral("order"));
    if (!order.isDouble() || !std::isfinite(order.toDouble())) {
        dashboardConfigFail(error, QStringLiteral("order"), QStringLiteral("number"), order);
        return std::nullopt;
    }
    const double truncated = std::trunc(order.toDouble());
    if (truncated > std::numeric_limits<int>::max() || truncated < std::numeric_limits<int>::min()) {
        dashboardConfigFail(error, QStringLiteral("order"), QStringLiteral("number in range"), order);
        return std::nullopt;
    }
    out.order = static_cast<int>(truncated);
    if (!dashboardConfigOptBool(json, QStringLiteral("hidden"), &out.hidden, error)
        || !dashboardConfigOptBool(json, QStringLiteral("sticky"), &out.sticky, error))
        return std::nullopt;
    return out;
}

OrderedJsonObject WidgetCustomization::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("shapeId"), shapeId);
    json.insert(QStringLiteral("size"), widgetSizeWireName(size));
    json.insert(QStringLiteral("order"), order);
    json.insert(QStringLiteral("hidden"), hidden);
    if (sticky)
        json.insert(QStringLiteral("sticky"), true);
    return json;
}

QByteArray customizationsJsonText(const QList<WidgetCustomization>& list)
{
    OrderedJsonArray array;
    for (const WidgetCustomization& entry : list)
        array.append(entry.toJson());
    return array.toJson();
}

DashboardSections DashboardSections::fromJson(const QJsonObject& json)
{
    static const QRegularExpression colour(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    DashboardSections out;
    for (const QJsonValue& key : json.value(QStringLiteral("sectionOrder")).toArray())
        if (key.isString())
            out.sectionOrder.append(key.toString());
    const QJsonObject labels = json.value(QStringLiteral("sectionLabels")).toObject();
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
        if (it.value().isString())
            out.sectionLabels.insert(it.key(), it.value().toString());
    const QJsonObject colours = json.value(QStringLiteral("sectionColors")).toObject();
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it)
        if (it.value().isString() && colour.match(it.value().toString()).hasMatch())
            out.sectionColors.insert(it.key(), it.value().toString());
    return out;
}

std::optional<DashboardConfig> DashboardConfig::fromJson(const QJsonObject& json, QString* error)
{
    DashboardConfig out;
    const QJsonValue seed = json.value(QStringLiteral("seedLayoutId"));
    if (!seed.isString()) {
        dashboardConfigFail(error, QStringLiteral("seedLayoutId"), QStringLiteral("string"), seed);
        return std::nullopt;
    }
    out.seedLayoutId = seed.toString();
    const QJsonValue list = json.value(QStringLiteral("customizations"));
    if (list.isArray()) {
        const QJsonArray entries = list.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString at = QStringLiteral("customizations[%1]").arg(i);
            if (!entries.at(i).isObject()) {
                dashboardConfigFail(error, at, QStringLiteral("object"), entries.at(i));
                return std::nullopt;
            }
            QString inner;
            const std::optional<WidgetCustomization> entry = WidgetCustomization::fromJson(entries.at(i).toObject(), &inner);
            if (!entry) {
                if (error)
                    *error = at + QLatin1Char('.') + inner;
                return std::nullopt;
            }
            out.customizations.append(*entry);
        }
    } else if (!list.isUndefined() && !list.isNull()) {
        dashboardConfigFail(error, QStringLiteral("customizations"), QStringLiteral("array"), list);
        return std::nullopt;
    }
    out.canEdit = json.value(QStringLiteral("canEdit")) == QJsonValue(true);
    out.sections = DashboardSections::fromJson(json);
    return out;
}

std::optional<CatalogEntry> CatalogEntry::fromJson(const QJsonObject& json, QString* error)
{
    CatalogEntry out;
    const QJsonValue shapeId = json.value(QStringLiteral("shapeId"));
    if (!shapeId.isString()) {
        dashboardConfigFail(error, QStringLiteral("shapeId"), QStringLiteral("string"), shapeId);
        return std::nullopt;
    }
    out.shapeId = shapeId.toString();
    const QJsonValue already = json.value(QStringLiteral("alreadyOnDashboard"));
    if (!already.isUndefined() && !already.isNull() && !already.isBool()) {
        dashboardConfigFail(error, QStringLiteral("alreadyOnDashboard"), QStringLiteral("boolean"), already);
        return std::nullopt;
    }
    const auto optText = [&json](const char* key) -> std::optional<QString> {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
        return std::nullopt;
    };
    out.moduleId = optText("moduleId");
    out.title = optText("title").value_or(out.shapeId);
    const QString group = json.value(QStringLiteral("group")).toString();
    if (group == QLatin1String("operating"))
        out.group = CatalogGroup::Operating;
    else if (group == QLatin1String("watching"))
        out.group = CatalogGroup::Watching;
    else if (group == QLatin1String("available"))
        out.group = CatalogGroup::Available;
    out.areaKey = optText("areaKey");
    out.areaLabel = optText("areaLabel");
    for (const QJsonValue& match : json.value(QStringLiteral("matches")).toArray()) {
        if (match.isString())
            out.matches.append(match.toString());
        else if (match.isDouble())
            out.matches.append(QString::number(match.toDouble()));
        else if (match.isBool())
            out.matches.append(match.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    const QJsonValue hasData = json.value(QStringLiteral("hasDataNow"));
    out.hasDataNow = hasData.isBool() ? hasData.toBool() : true;
    return out;
}

DashboardConfigException::DashboardConfigException(QString message, std::optional<int> statusCode)
    : std::runtime_error(QStringLiteral("DashboardConfigException(%1): %2")
                             .arg(statusCode ? QString::number(*statusCode) : QStringLiteral("null"), message)
                             .toStdString())
    , message_(std::move(message))
    , statusCode_(statusCode)
{
}

QString DashboardConfigException::toString() const { return QString::fromStdString(what()); }
