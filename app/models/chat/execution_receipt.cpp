#include "models/chat/execution_receipt.h"

#include <QJsonArray>
#include <QJsonObject>

ExecutionReceiptStatus ExecutionReceipt::statusFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return ExecutionReceiptStatus::unknown;
    const QString upper = value.toString().toUpper();
    if (upper == QLatin1String("EXECUTED"))
        return ExecutionReceiptStatus::executed;
    if (upper == QLatin1String("DECLINED"))
        return ExecutionReceiptStatus::declined;
    if (upper == QLatin1String("FAILED"))
        return ExecutionReceiptStatus::failed;
    return ExecutionReceiptStatus::unknown;
}

std::optional<QList<ExecutionReceipt>> ExecutionReceipt::parseList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<ExecutionReceipt> receipts;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        const QJsonValue label = item.value(QStringLiteral("label"));
        if (!label.isString() || label.toString().trimmed().isEmpty())
            continue;
        ExecutionReceipt receipt;
        receipt.status = statusFromJson(item.value(QStringLiteral("status")));
        receipt.label = label.toString().trimmed();
        const auto optionalText = [&item](const char* key) -> std::optional<QString> {
            const QJsonValue v = item.value(QLatin1String(key));
            if (v.isString() && !v.toString().isEmpty())
                return v.toString();
            return std::nullopt;
        };
        receipt.entity = optionalText("entity");
        receipt.reason = optionalText("reason");
        receipts.append(receipt);
    }
    return receipts;
}
