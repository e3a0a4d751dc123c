// Home cards for the briefing tests: rows to show, an area, a shape id and, for cards that need the user, a
// suggestion of a tone.
#pragma once

#include "models/home_widget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct BriefingCardSpec {
    QString id;
    QString title = QStringLiteral("Card");
    QString area;      // empty: no area
    int rows = 1;      // preview rows; 0 with no tone: nothing to show
    QString tone;      // "warning" or "critical": the card needs the user now
    QString shapeId;   // empty: none
    QJsonObject extra; // more metadata
};

inline HomeWidget briefingCard(const BriefingCardSpec& spec)
{
    QJsonObject meta = spec.extra;
    QJsonArray items;
    for (int i = 0; i < spec.rows; ++i)
        items.append(QJsonObject { { "id", spec.id + "-row-" + QString::number(i) },
                                   { "title", spec.title + " item " + QString::number(i + 1) } });
    if (!items.isEmpty())
        meta.insert("previewItems", items);
    if (!spec.area.isEmpty())
        meta.insert("areaKey", spec.area);
    if (!spec.shapeId.isEmpty())
        meta.insert("shapeId", spec.shapeId);
    if (!spec.tone.isEmpty())
        meta.insert("suggestedActions",
                    QJsonArray { QJsonObject { { "title", "Answer " + spec.title }, { "tone", spec.tone },
                                               { "route", "/act/" + spec.id }, { "actionLabel", "Review" } } });
    HomeWidget card { .id = spec.id, .title = spec.title, .icon = 0xE345, .color = QColor("#2E9E5B") };
    if (!meta.isEmpty())
        card.metadata = meta;
    return card;
}
