#include "utils/home_widget_ordering.h"

#include "models/home/widget_preview.h"
#include "state/dashboard_area_registry.h"
#include "toolkit/log_categories.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <stdexcept>

namespace {

std::function<std::optional<QString>(const QString&)>& homeWidgetShapeIdLookup()
{
    static std::function<std::optional<QString>(const QString&)> lookup;
    return lookup;
}

std::optional<QString> homeWidgetMetaText(const HomeWidget& widget, QLatin1StringView key)
{
    if (!widget.metadata)
        return std::nullopt;
    const QJsonValue v = widget.metadata->value(key);
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

constexpr int kUnplacedWidgetOrder = 999999;

} // namespace

void setModuleShapeIdLookup(std::function<std::optional<QString>(const QString& moduleId)> lookup)
{
    homeWidgetShapeIdLookup() = std::move(lookup);
}

std::optional<QString> areaForHomeWidget(const HomeWidget& widget)
{
    return homeWidgetMetaText(widget, widget_meta::areaKey);
}

std::optional<QString> shapeIdForHomeWidget(const HomeWidget& widget)
{
    if (auto shapeId = homeWidgetMetaText(widget, widget_meta::shapeId))
        return shapeId;
    const auto& lookup = homeWidgetShapeIdLookup();
    if (!lookup)
        throw std::logic_error("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
    return lookup(widget.id);
}

bool shouldRenderHomeWidget(const HomeWidget& widget, const DashboardConfigView& config)
{
    if (HomeWidgetPreview::hasRenderableContent(widget))
        return true;
    if (!config.isLoaded())
        return false;
    const std::optional<QString> shapeId = shapeIdForHomeWidget(widget);
    return shapeId && config.isSticky(*shapeId);
}

QStringList defaultDashboardSectionOrder()
{
    return QStringList { kSystemSectionKey } + DashboardAreaRegistry::order();
}

QStringList dashboardSectionOrder(const DashboardConfigView& config)
{
    if (config.isLoaded()) {
        const QStringList saved = config.sectionOrder();
        if (!saved.isEmpty())
            return saved;
    }
    return defaultDashboardSectionOrder();
}

QList<DashboardSectionIndices> groupIndicesByArea(const QList<std::optional<QString>>& areaKeys,
                                                  const QStringList& sectionOrder)
{
    QList<int> unassigned;
    QMap<QString, QList<int>> groups; // ordered by key, for the areas the order does not name
    for (int i = 0; i < areaKeys.size(); ++i) {
        const std::optional<QString>& key = areaKeys.at(i);
        if (key && !key->isEmpty())
            groups[*key].append(i);
        else
            unassigned.append(i);
    }

    QList<DashboardSectionIndices> sections;
    bool unassignedPlaced = false;
    const auto placeUnassigned = [&] {
        if (!unassignedPlaced && !unassigned.isEmpty())
            sections.append({ std::nullopt, unassigned });
        unassignedPlaced = true;
    };
    if (!sectionOrder.contains(kSystemSectionKey))
        placeUnassigned();
    QSet<QString> placed;
    for (const QString& key : sectionOrder) {
        if (key == kSystemSectionKey) {
            placeUnassigned();
        } else if (groups.contains(key) && !placed.contains(key)) {
            sections.append({ key, groups.value(key) });
            placed.insert(key);
        }
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (!placed.contains(it.key()))
            sections.append({ it.key(), it.value() });
    }
    return sections;
}

QList<int> orderHomeWidgetIndicesForRender(const QList<HomeWidget>& widgets, const DashboardConfigView& config)
{
    QList<int> order;
    if (config.isLoaded()) {
        QHash<QString, int> positions;
        for (const VisibleShape& shape : config.visibleCustomizations())
            positions.insert(shape.shapeId, shape.order);
        QList<std::pair<int, int>> placed; // (position, widget index)
        for (int i = 0; i < widgets.size(); ++i) {
            const std::optional<QString> shapeId = shapeIdForHomeWidget(widgets.at(i));
            if (!shapeId)
                placed.append({ kUnplacedWidgetOrder, i });
            else if (positions.contains(*shapeId))
                placed.append({ positions.value(*shapeId), i });
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : placed)
            order.append(entry.second);
    } else {
        const auto firstStartingWith = [&widgets](QLatin1StringView prefix) {
            for (int i = 0; i < widgets.size(); ++i) {
                if (widgets.at(i).id.startsWith(prefix))
                    return i;
            }
            return -1;
        };
        const int analytics = firstStartingWith(QLatin1StringView("analytics"));
        const int conversations = firstStartingWith(QLatin1StringView("conversations"));
        if (analytics >= 0)
            order.append(analytics);
        if (conversations >= 0)
            order.append(conversations);
        for (int i = 0; i < widgets.size(); ++i) {
            if (i != analytics && i != conversations)
                order.append(i);
        }
    }

    QList<std::optional<QString>> keys;
    for (int i : order)
        keys.append(areaForHomeWidget(widgets.at(i)));
    QList<int> rendered;
    for (const DashboardSectionIndices& section : groupIndicesByArea(keys, dashboardSectionOrder(config))) {
        for (int i : section.indices)
            rendered.append(order.at(i));
    }
    return rendered;
}

QString standardSectionLabel(const std::optional<QString>& areaKey)
{
    if (!areaKey || areaKey->isEmpty())
        return QStringLiteral("Others");
    return widgetAreaLabel(*areaKey);
}

QString widgetAreaLabel(const QString& areaKey)
{
    if (auto label = DashboardAreaRegistry::labelFor(areaKey))
        return *label;
    QStringList words = areaKey.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words)
        word = word.left(1).toUpper() + word.mid(1);
    return words.join(QLatin1Char(' '));
}

QStringList spliceBandOrder(const QStringList& full, const QSet<QString>& bandIds, const QStringList& band)
{
    QStringList out = full;
    qsizetype next = 0;
    for (QString& id : out) {
        if (bandIds.contains(id) && next < band.size())
            id = band.at(next++);
    }
    return out;
}

QCoro::Task<bool> reorderWithinSection(DashboardConfigView& config, QStringList newSectionOrder)
{
    QStringList full;
    for (const VisibleShape& shape : config.visibleCustomizations())
        full.append(shape.shapeId);
    QStringList band;
    QSet<QString> bandIds;
    for (const QString& id : newSectionOrder) {
        if (full.contains(id) && !bandIds.contains(id)) {
            band.append(id);
            bandIds.insert(id);
        }
    }
    if (band.size() < 2)
        co_return true;
    try {
        const bool reordered = co_await config.reorderVisible(spliceBandOrder(full, bandIds, band));
        co_return reordered;
    } catch (const std::exception& e) {
        qCWarning(lcService).noquote() << QStringLiteral("[DashboardOrdering] reorder failed: ") + QString::fromUtf8(e.what());
    }
    co_return false;
}
