#include "utils/dashboard_need_apply.h"

#include "models/home_widget.h"

#include <QHash>
#include <QJsonObject>

QList<HomeWidget> applyDashboardNeed(const QList<HomeWidget>& cards, const std::optional<DashboardNeedJudgment>& judgment)
{
    QHash<QString, int> ranks;
    if (judgment) {
        for (qsizetype i = 0; i < judgment->order.size(); ++i) {
            if (!ranks.contains(judgment->order.at(i)))
                ranks.insert(judgment->order.at(i), static_cast<int>(i));
        }
    }
    QList<HomeWidget> result;
    result.reserve(cards.size());
    for (const HomeWidget& card : cards) {
        const QJsonValue shapeId = card.metadata ? card.metadata->value(widget_meta::shapeId) : QJsonValue();
        const auto rank = shapeId.isString() ? ranks.constFind(shapeId.toString()) : ranks.constEnd();
        if (rank != ranks.constEnd()) {
            QJsonObject metadata = card.metadata.value_or(QJsonObject());
            metadata.insert(widget_meta::need, QJsonObject {
                {QStringLiteral("rank"), rank.value()},
                {QStringLiteral("asks"), judgment->asksFor(shapeId.toString())},
            });
            result.append(card.copyWith({.metadata = metadata}));
        } else if (card.metadata && card.metadata->contains(widget_meta::need)) {
            QJsonObject metadata = *card.metadata;
            metadata.remove(widget_meta::need);
            result.append(card.copyWith({.metadata = metadata}));
        } else {
            result.append(card);
        }
    }
    return result;
}
