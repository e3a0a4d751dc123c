// Home cards for the briefing tests: rows to show, an area, a shape id and, for cards that need the user, a
// suggestion of a tone.
#pragma once

#include "models/home_widget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct BriefingCardFields {
    QString id;
    QString title = QStringLiteral("Card");
    QString area;      // empty: no area
    int rows = 1;      // preview rows; 0 with no tone: nothing to show
    QString tone;      // "warning" or "critical": the card needs the user now
    QString shapeId;   // empty: none
    QJsonObject extra; // more metadata
};

inline HomeWidget briefingCard(const BriefingCardFields& fields)
{
    QJsonObject meta = fields.extra;
    QJsonArray items;
    for (int i = 0; i < fields.rows; ++i)
        items.append(QJsonObject { { "id", fields.id + "-row-" + QString::number(i) },
                                   { "title", fields.title + " item " + QString::number(i + 1) } });
    if (!items.isEmpty())
        meta.insert("previewItems", items);
    if (!fields.area.isEmpty())
        meta.insert("areaKey", fields.area);
    if (!fields.shapeId.isEmpty())
        meta.insert("shapeId", fields.shapeId);
    if (!fields.tone.isEmpty())
        meta.insert("suggestedActions",
                    QJsonArray { QJsonObject { { "title", "Answer " + fields.title }, { "tone", fields.tone },
                                               { "route", "/act/" + fields.id }, { "actionLabel", "Review" } } });
    HomeWidget card { .id = fields.id, .title = fields.title, .icon = 0xE345, .color = QColor("#2E9E5B") };
    if (!meta.isEmpty())
        card.metadata = meta;
    return card;
}
