// A count of items under one node of the business map, for filters.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct NodeFacet {
    QString node;
    QString label;
    QString area;
    QString areaLabel;
    qint64 count = 0;

    // Nothing unless `value` is an object whose `node` and `label` are non-empty texts and whose
    // `count` is a number (its integer part is kept).
    static std::optional<NodeFacet> tryFromJson(const QJsonValue& value);
    // The entries of a list that parse; anything else gives an empty list.
    static QList<NodeFacet> listFromJson(const QJsonValue& value);
};
