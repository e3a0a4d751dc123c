// The rules every dashboard surface shares: which home widgets render, in which order, grouped into
// which sections with which headings, and how a drag inside one section is saved.
//
// The functions read three things of a home card: its id (the module id for server modules), its
// metadata (areaKey, shapeId, narrowing) and whether it has renderable content. Templates at the end
// apply them to any item type through a function giving the item's card.
#pragma once

#include "models/home_widget.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

// A visible (not hidden) widget customisation: the shape id and its position.
struct VisibleShape {
    QString shapeId;
    int order = 0;
};

// What the ordering reads of the user's dashboard configuration, and the one change it asks for.
class DashboardConfigView {
public:
    virtual ~DashboardConfigView() = default;
    virtual bool isLoaded() const = 0;
    // Not hidden, sorted by order.
    virtual QList<VisibleShape> visibleCustomizations() const = 0;
    // The saved section order (area keys), possibly empty.
    virtual QStringList sectionOrder() const = 0;
    // The pinned flag of the customisation with that shape id; false when there is none.
    virtual bool isSticky(const QString& shapeId) const = 0;
    // Puts the given shape ids first in that order, saves, and answers whether the save succeeded.
    virtual QCoro::Task<bool> reorderVisible(QStringList shapeIds) = 0;
};

// The shape id that the dashboard orchestrator holds for a module; set at start-up. Until it is set,
// looking a shape id up throws std::logic_error.
void setModuleShapeIdLookup(std::function<std::optional<QString>(const QString& moduleId)> lookup);

// The section key of widgets that carry no area.
inline const QString kSystemSectionKey = QStringLiteral("system");

std::optional<QString> areaForHomeWidget(const HomeWidget& widget);
// metadata.shapeId when a non-empty text, else the orchestrator's shape id for the widget's id.
std::optional<QString> shapeIdForHomeWidget(const HomeWidget& widget);
bool shouldRenderHomeWidget(const HomeWidget& widget, const DashboardConfigView& config);
QStringList defaultDashboardSectionOrder();
QStringList dashboardSectionOrder(const DashboardConfigView& config);

// A section: an area key (none for the unassigned section) with the positions of its items.
struct DashboardSectionIndices {
    std::optional<QString> areaKey;
    QList<int> indices;
};
// Groups items by their area keys (one per item; none or empty means unassigned), placing sections by
// `sectionOrder` ("system" places the unassigned section), then unnamed areas in key order.
QList<DashboardSectionIndices> groupIndicesByArea(const QList<std::optional<QString>>& areaKeys,
                                                  const QStringList& sectionOrder);
// Positions of the widgets to show, in render order.
QList<int> orderHomeWidgetIndicesForRender(const QList<HomeWidget>& widgets, const DashboardConfigView& config);

// "Others" for no key, else widgetAreaLabel.
QString standardSectionLabel(const std::optional<QString>& areaKey);
// The registry's label, else the key's words capitalised ("lead_sources" -> "Lead Sources").
QString widgetAreaLabel(const QString& areaKey);
// Puts `band` into the slots of `full` that hold an id of `bandIds`; other ids keep their slots.
QStringList spliceBandOrder(const QStringList& full, const QSet<QString>& bandIds, const QStringList& band);
// Saves a drag inside one section; false when the configuration cannot be loaded or saving fails.
QCoro::Task<bool> reorderWithinSection(DashboardConfigView& config, QStringList newSectionOrder);

template <typename T>
struct DashboardSection {
    std::optional<QString> areaKey;
    QList<T> items;
};

template <typename T>
QList<DashboardSection<T>> groupItemsByArea(const QList<T>& items,
                                            const std::function<std::optional<QString>(const T&)>& areaOf,
                                            const QStringList& sectionOrder)
{
    QList<std::optional<QString>> keys;
    keys.reserve(items.size());
    for (const T& item : items)
        keys.append(areaOf ? areaOf(item) : std::nullopt);
    QList<DashboardSection<T>> sections;
    for (const DashboardSectionIndices& group : groupIndicesByArea(keys, sectionOrder)) {
        DashboardSection<T> section { group.areaKey, {} };
        for (int i : group.indices)
            section.items.append(items.at(i));
        sections.append(std::move(section));
    }
    return sections;
}

template <typename T>
QList<DashboardSection<T>> groupByWidgetArea(const QList<T>& items,
                                             const std::function<HomeWidget(const T&)>& widgetOf,
                                             const QStringList& sectionOrder)
{
    return groupItemsByArea<T>(
        items, [&widgetOf](const T& item) { return areaForHomeWidget(widgetOf(item)); }, sectionOrder);
}

template <typename W>
QList<W> orderHomeWidgetsForRender(const QList<W>& widgets, const std::function<HomeWidget(const W&)>& cardOf,
                                   const DashboardConfigView& config)
{
    QList<HomeWidget> cards;
    cards.reserve(widgets.size());
    for (const W& w : widgets)
        cards.append(cardOf(w));
    QList<W> out;
    for (int i : orderHomeWidgetIndicesForRender(cards, config))
        out.append(widgets.at(i));
    return out;
}

// (narrowed widgets, whole-business widgets), order kept in both.
template <typename W>
std::pair<QList<W>, QList<W>> splitByFocus(const QList<W>& widgets, const std::function<HomeWidget(const W&)>& cardOf)
{
    std::pair<QList<W>, QList<W>> out;
    for (const W& w : widgets) {
        (cardOf(w).showsWholeBusiness() ? out.second : out.first).append(w);
    }
    return out;
}
