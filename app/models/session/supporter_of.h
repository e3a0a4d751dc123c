// One entry of the session's `supporterOf` list: an operator the user supports.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class OrderedJsonObject;

struct SupporterOf {
    QString operatorId;

    // `operatorId` "" when absent; a value that is not text fails the read (`error` says why).
    static std::optional<SupporterOf> fromJson(const QJsonObject& object, QString* error = nullptr);
    OrderedJsonObject toJson() const;

    bool operator==(const SupporterOf&) const = default;
};
