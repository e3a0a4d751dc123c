// One action the assistant carried out during a turn, read from the answer's metadata.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

enum class ExecutionReceiptStatus { executed, declined, failed, unknown };

struct ExecutionReceipt {
    ExecutionReceiptStatus status = ExecutionReceiptStatus::unknown;
    QString label; // trimmed, never empty
    std::optional<QString> entity;
    std::optional<QString> reason;

    // Nothing when `value` is not a list; malformed elements (not a map, no label text) are skipped.
    static std::optional<QList<ExecutionReceipt>> parseList(const QJsonValue& value);
    // "EXECUTED", "DECLINED", "FAILED" in any case; anything else is unknown.
    static ExecutionReceiptStatus statusFromJson(const QJsonValue& value);
};
