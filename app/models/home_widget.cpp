#include "models/home_widget.h"

#include <QJsonValue>

#include <array>

namespace {

template <typename E, std::size_t N>
E homeWidgetEnumFromName(const std::array<const char*, N>& names, const std::optional<QString>& name, E fallback)
{
    if (!name)
        return fallback;
    for (std::size_t i = 0; i < N; ++i) {
        if (*name == QLatin1StringView(names[i]))
            return E(i);
    }
    return fallback;
}

constexpr std::array<const char*, 2> kWidgetTypeNames { "info", "alert" };
constexpr std::array<const char*, 3> kWidgetPriorityNames { "low", "medium", "high" };
constexpr std::array<const char*, 5> kPreviewToneNames { "neutral", "warning", "critical", "success", "info" };
constexpr std::array<const char*, 3> kWidgetTileSizeNames { "small", "medium", "large" };

std::optional<QString> cardMetaNestedText(const std::optional<QJsonObject>& metadata, QLatin1StringView key,
    QLatin1StringView field)
{
    if (!metadata)
        return std::nullopt;
    const QJsonValue holder = metadata->value(key);
    if (!holder.isObject())
        return std::nullopt;
    const QJsonValue value = holder.toObject().value(field);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString toWire(WidgetType type) { return QLatin1StringView(kWidgetTypeNames.at(std::size_t(type))); }
QString toWire(WidgetPriority priority) { return QLatin1StringView(kWidgetPriorityNames.at(std::size_t(priority))); }
QString toWire(PreviewTone tone) { return QLatin1StringView(kPreviewToneNames.at(std::size_t(tone))); }
QString toWire(WidgetTileSize size) { return QLatin1StringView(kWidgetTileSizeNames.at(std::size_t(size))); }

PreviewTone previewToneFromName(const std::optional<QString>& name)
{
    return homeWidgetEnumFromName(kPreviewToneNames, name, PreviewTone::neutral);
}

PreviewTone previewToneFromJson(const QJsonValue& value)
{
    return value.isString() ? previewToneFromName(value.toString()) : PreviewTone::neutral;
}

WidgetTileSize widgetTileSizeFromName(const std::optional<QString>& name)
{
    return homeWidgetEnumFromName(kWidgetTileSizeNames, name, WidgetTileSize::small);
}

HomeWidget HomeWidget::copyWith(const Changes& changes) const
{
    HomeWidget copy = *this;
    if (changes.color)
        copy.color = *changes.color;
    if (changes.isFresh)
        copy.isFresh = *changes.isFresh;
    if (changes.metadata)
        copy.metadata = *changes.metadata;
    copy.actionLabel.reset();
    copy.actionRoute.reset();
    return copy;
}

bool HomeWidget::showsWholeBusiness() const
{
    if (!metadata)
        return false;
    const QJsonValue narrowing = metadata->value(widget_meta::narrowing);
    if (!narrowing.isObject())
        return false;
    const QJsonValue state = narrowing.toObject().value(QLatin1StringView("state"));
    return state.isString() && state.toString() == QLatin1StringView("whole_business");
}

std::optional<QString> HomeWidget::drillLayoutId() const
{
    return cardMetaNestedText(metadata, widget_meta::drillTarget, QLatin1StringView("layoutId"));
}

std::optional<QString> HomeWidget::destinationRoute() const
{
    return cardMetaNestedText(metadata, widget_meta::destination, QLatin1StringView("route"));
}

OrderedJsonObject HomeWidget::toJson() const
{
    const auto optText = [](const std::optional<QString>& text) {
        return text ? OrderedJsonValue(*text) : OrderedJsonValue();
    };
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id);
    out.insert(QStringLiteral("type"), toWire(type));
    out.insert(QStringLiteral("priority"), toWire(priority));
    out.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("subtitle"), optText(subtitle));
    out.insert(QStringLiteral("description"), optText(description));
    out.insert(QStringLiteral("icon"), int(icon));
    out.insert(QStringLiteral("color"), quint32(color.rgba()));
    out.insert(QStringLiteral("actionLabel"), optText(actionLabel));
    out.insert(QStringLiteral("actionRoute"), optText(actionRoute));
    out.insert(QStringLiteral("action"), nullptr);
    out.insert(QStringLiteral("isDismissible"), isDismissible);
    // Local wall-clock time without a zone suffix.
    const QDateTime local = createdAt.toLocalTime();
    out.insert(QStringLiteral("createdAt"),
        createdAt.isValid() ? OrderedJsonValue(local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))
                            : OrderedJsonValue());
    out.insert(QStringLiteral("dismissedAt"), nullptr);
    out.insert(QStringLiteral("metadata"), metadata ? OrderedJsonValue(*metadata) : OrderedJsonValue());
    out.insert(QStringLiteral("isFresh"), isFresh);
    return out;
}
