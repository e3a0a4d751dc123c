// Yesterday's social media check of a card, kept apart from the other getters: it reads its wording
// through the operator's time zone, which the plain card readers do not need.
#include "models/home/widget_preview.h"

#include "models/social/daily_social_check.h"
#include "toolkit/log_categories.h"

#include <QLoggingCategory>

namespace HomeWidgetPreview {

std::optional<DailySocialCheck> yesterday(const HomeWidget& widget)
{
    const QJsonValue value = widget.metadata ? widget.metadata->value(widget_meta::yesterday) : QJsonValue();
    if (!value.isObject())
        return std::nullopt;
    QString error;
    std::optional<DailySocialCheck> check = DailySocialCheck::fromJson(value, &error);
    if (!check)
        qCWarning(lcService) << "[HomeWidget]" << widget.id << "carries a daily social check that does not read:" << error;
    return check;
}

} // namespace HomeWidgetPreview
