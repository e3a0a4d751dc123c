#include "models/home/dashboard_need.h"

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

std::optional<DashboardNeedJudgment> DashboardNeedJudgment::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue order = object.value(QStringLiteral("order"));
    const QJsonValue judgedAt = object.value(QStringLiteral("judgedAt"));
    if (!order.isArray() || !judgedAt.isString() || judgedAt.toString().isEmpty())
        return std::nullopt;
    DashboardNeedJudgment judgment;
    for (const QJsonValue& entry : order.toArray()) {
        if (entry.isString())
            judgment.order.append(entry.toString());
    }
    if (judgment.order.isEmpty())
        return std::nullopt;
    const QJsonValue asks = object.value(QStringLiteral("asks"));
    if (asks.isArray()) {
        for (const QJsonValue& entry : asks.toArray()) {
            if (entry.isString() && !judgment.asks.contains(entry.toString()))
                judgment.asks.append(entry.toString());
        }
    }
    judgment.judgedAt = judgedAt.toString();
    return judgment;
}

QString DashboardNeedJudgment::encode() const
{
    const OrderedJsonObject object {
        {QStringLiteral("order"), order},
        {QStringLiteral("asks"), asks},
        {QStringLiteral("judgedAt"), judgedAt},
    };
    return QString::fromUtf8(object.toJson());
}

std::optional<DashboardNeedJudgment> DashboardNeedJudgment::decode(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<int> DashboardNeedJudgment::rankOf(const QString& shapeId) const
{
    const qsizetype index = order.indexOf(shapeId);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}
