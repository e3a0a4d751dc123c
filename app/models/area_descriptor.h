// One business area of the home dashboard (money, sales, customers...).
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

struct AreaDescriptor {
    QString key;
    QString label;
    int order = 0;
    std::optional<QString> color; // "#RRGGBB"

    // Nothing unless `value` is an object whose `key` and `label` are non-empty texts and whose `order`
    // is a number (its integer part is kept); a colour that is not "#" and six hex digits is dropped.
    static std::optional<AreaDescriptor> tryFromJson(const QJsonValue& value);

    friend bool operator==(const AreaDescriptor&, const AreaDescriptor&) = default;
};
