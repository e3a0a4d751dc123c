// The desktop shell's 280-wide menu column: a menu's sections with their entries, the entry of the
// current location highlighted, counts beside the entries and a new-data dot on area headings. The
// column rebuilds itself on navigation and whenever the menu counts or the area freshness change.
//
// `MenuListColumn(sections)` / `SetupMenuColumn`: the 280-wide column; on first show it calls
// `MenuCountsBus::ensureLoaded()` and listens to the counts and to `AreaFreshnessBus`; it rebuilds (after the
// current event) on navigation and on every change. `isMenuItemSelected(section, route, path, query)`,
// `menuLocationPath/Query(location)`; `MenuItemTile`, `MenuSectionHeading` (link, new-data dot, `markSeen` before
// navigating).
#pragma once

#include "theme/pressable_widget.h"
#include "theme/text_style.h"
#include "shell/menu_sections.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class MenuCountChip;
class QScrollArea;
class QVBoxLayout;
class Router;

using MenuQuery = QHash<QString, QString>;

// The selection rule of an entry whose route is `itemRoute`, among the entries of `section`, at the
// location with path `path` and query `query`: the path must be the entry's (query-less) route or lie
// below it; a deeper sibling that covers the path wins; an entry with a query is selected only when the
// location has the same value for each of its keys, and a query-less entry yields to a sibling of the
// same path whose query matches.
bool isMenuItemSelected(const MenuSection& section, const QString& itemRoute, const QString& path, const MenuQuery& query);
// The path and the decoded query of a location text.
QString menuLocationPath(const QString& location);
MenuQuery menuLocationQuery(const QString& location);

// One entry of the column.
class MenuItemTile : public PressableWidget {
    Q_OBJECT
public:
    MenuItemTile(MenuItem item, bool selected, int count, QWidget* parent = nullptr);

    const MenuItem& item() const { return item_; }
    bool isSelected() const { return selected_; }
    // The count chip, or nullptr when the count is 0 or less.
    MenuCountChip* countChip() const { return chip_; }
    void setRouter(Router* router) { router_ = router; }

    static TextStyle labelStyle(const QWidget* context, bool selected);
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MenuItem item_;
    bool selected_;
    MenuCountChip* chip_ = nullptr;
    QPointer<Router> router_;
};

// The heading of a section: plain, or a link row when the section has a route.
class MenuSectionHeading : public PressableWidget {
    Q_OBJECT
public:
    MenuSectionHeading(MenuSection section, bool selected, QWidget* parent = nullptr);

    bool isLink() const { return section_.route.has_value(); }
    bool isSelected() const { return selected_; }
    // The area's new-data dot is drawn after the title.
    bool showsNewDataDot() const { return dot_; }
    void setRouter(Router* router) { router_ = router; }

    static TextStyle headingStyle(const QWidget* context, bool selected);
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return isLink(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    MenuSection section_;
    bool selected_;
    bool dot_;
    QPointer<Router> router_;
};

class MenuListColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;

    explicit MenuListColumn(QList<MenuSection> sections, QWidget* parent = nullptr);
    ~MenuListColumn() override;

    // The router whose location the column follows (default: the router above the column).
    void setRouter(Router* router);
    // Builds the column again from the sections, the location, the counts and the freshness.
    void rebuild();
    // The same once control is back in the event loop (changes seen while the column is shown).
    void scheduleRebuild();

    QList<MenuSectionHeading*> headings() const;
    QList<MenuItemTile*> tiles() const;
    MenuItemTile* tile(const QString& label) const;
    int rebuildCount() const { return rebuildCount_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Router* router() const;
    void follow(Router* router);

    QList<MenuSection> sections_;
    QPointer<Router> router_;
    QPointer<Router> followed_;
    QMetaObject::Connection locationConnection_;
    bool listening_ = false;
    bool rebuildPending_ = false;
    int rebuildCount_ = 0;
    QScrollArea* scroll_;
    QWidget* content_ = nullptr;
};

// The column of the setup menu.
class SetupMenuColumn : public MenuListColumn {
    Q_OBJECT
public:
    explicit SetupMenuColumn(QWidget* parent = nullptr);
};
