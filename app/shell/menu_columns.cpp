#include "shell/menu_columns.h"

#include "services/dashboard/area_freshness_bus.h"
#include "services/shell/menu_counts_bus.h"
#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "shell/menu_count_chip.h"
#include "toolkit/router.h"

#include <QButtonGroup>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kMenuTileMarginX = OrloSpacing::kMd;
constexpr int kMenuTileMarginY = OrloSpacing::kXxs;
constexpr int kMenuTilePadX = 12;
constexpr int kMenuTilePadY = 8;
constexpr qreal kMenuTileRadius = OrloRadius::kSm;
constexpr int kMenuIconSide = 16;
constexpr int kMenuNoIconGap = 18;
constexpr int kMenuHeadingPadX = 20;
constexpr int kMenuHeadingPadTop = 16;
constexpr int kMenuHeadingPadBottom = 12;
const QColor kMenuNewDataDot = AppTheme::accent();

QString menuRouteBase(const QString& route)
{
    const qsizetype q = route.indexOf(QLatin1Char('?'));
    return q < 0 ? route : route.left(q);
}

// A query text decoded as the router decodes it ("+" is a space).
QList<QPair<QString, QString>> menuDecodeQuery(QString text)
{
    text.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrlQuery(text).queryItems(QUrl::FullyDecoded);
}

bool menuPathIsAtOrBelow(const QString& path, const QString& base)
{
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// The key/value pairs of a route's query, or nullopt when the route has none.
std::optional<QList<QPair<QString, QString>>> menuRouteQuery(const QString& route)
{
    const qsizetype q = route.indexOf(QLatin1Char('?'));
    if (q < 0)
        return std::nullopt;
    return menuDecodeQuery(route.mid(q + 1));
}

bool menuQueryMatches(const QList<QPair<QString, QString>>& pairs, const MenuQuery& query)
{
    for (const auto& [key, value] : pairs) {
        const auto it = query.constFind(key);
        if (it == query.constEnd() || it.value() != value)
            return false;
    }
    return true;
}

void menuOpen(QWidget* from, Router* router, const QString& route)
{
    Router* target = router ? router : Router::of(from);
    if (target)
        target->go(route);
}

} // namespace

bool isMenuItemSelected(const MenuSection& section, const QString& itemRoute, const QString& path, const MenuQuery& query)
{
    const QString base = menuRouteBase(itemRoute);
    if (!menuPathIsAtOrBelow(path, base))
        return false;
    if (path != base) {
        for (const MenuItem& other : section.items) {
            const QString otherBase = menuRouteBase(other.route);
            if (otherBase.size() > base.size() && menuPathIsAtOrBelow(path, otherBase))
                return false;
        }
    }
    if (const auto pairs = menuRouteQuery(itemRoute))
        return menuQueryMatches(*pairs, query);
    for (const MenuItem& other : section.items) {
        const auto pairs = menuRouteQuery(other.route);
        if (pairs && menuRouteBase(other.route) == base && menuQueryMatches(*pairs, query))
            return false;
    }
    return true;
}

QString menuLocationPath(const QString& location)
{
    return QUrl(location).path();
}

MenuQuery menuLocationQuery(const QString& location)
{
    MenuQuery query;
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    if (q < 0)
        return query;
    QString text = location.mid(q + 1);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    for (const auto& [key, value] : menuDecodeQuery(text))
        query.insert(key, value);
    return query;
}

// ---- MenuItemTile

MenuItemTile::MenuItemTile(MenuItem item, bool selected, int count, QWidget* parent)
    : PressableWidget(parent)
    , item_(std::move(item))
    , selected_(selected)
{
    setObjectName(QStringLiteral("menuItemTile"));
    setAccessibleName(item_.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (count > 0) {
        chip_ = new MenuCountChip(count, this);
        chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

TextStyle MenuItemTile::labelStyle(const QWidget* context, bool selected)
{
    TextStyle style = AppTheme::labelLarge();
    style.size = 14;
    style.weight = selected ? 500 : 400;
    style.height.reset();
    return AppTheme::weighted(context, style);
}

QSize MenuItemTile::sizeHint() const
{
    const qreal line = FigureText::lineHeight(labelStyle(this, selected_));
    qreal inner = std::max<qreal>(line, kMenuIconSide);
    if (chip_)
        inner = std::max<qreal>(inner, chip_->sizeHint().height());
    return { MenuListColumn::kWidth, int(std::ceil(inner)) + 2 * (kMenuTileMarginY + kMenuTilePadY) };
}

void MenuItemTile::trigger()
{
    if (item_.onTap) {
        item_.onTap(this);
        return;
    }
    menuOpen(this, router_, item_.route);
}

void MenuItemTile::resizeEvent(QResizeEvent* event)
{
    PressableWidget::resizeEvent(event);
    if (chip_) {
        const QSize s = chip_->sizeHint();
        chip_->setGeometry(width() - kMenuTileMarginX - kMenuTilePadX - s.width(), (height() - s.height()) / 2,
                           s.width(), s.height());
    }
}

void MenuItemTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kMenuTileMarginX, kMenuTileMarginY, -kMenuTileMarginX, -kMenuTileMarginY);
    if (selected_ || isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected_ ? ColorMath::withAlpha(AppTheme::txtPrimary(this), 0.10) : AppTheme::bgCard(this));
        painter.drawRoundedRect(box, kMenuTileRadius, kMenuTileRadius);
    }
    const QColor ink = selected_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
    qreal x = box.left() + kMenuTilePadX;
    const qreal cy = box.center().y();
    if (item_.iconAsset) {
        paintTintedAsset(painter, QRectF(x, cy - kMenuIconSide / 2.0, kMenuIconSide, kMenuIconSide), *item_.iconAsset, ink);
        x += kMenuIconSide;
    } else if (item_.icon) {
        AppIcons::paintGlyph(painter, QRectF(x, cy - kMenuIconSide / 2.0, kMenuIconSide, kMenuIconSide), *item_.icon,
                             kMenuIconSide, ink);
        x += kMenuIconSide;
    } else {
        x += kMenuNoIconGap;
    }
    x += 12;
    qreal right = box.right() - kMenuTilePadX;
    if (chip_)
        right = chip_->geometry().left() - 8;
    const TextStyle style = labelStyle(this, selected_);
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(painter, QRectF(x, cy - line / 2, std::max<qreal>(0, right - x), line), style, ink,
                      { FigureText::elided(style, item_.label, std::max<qreal>(0, right - x)) });
}

// ---- MenuSectionHeading

MenuSectionHeading::MenuSectionHeading(MenuSection section, bool selected, QWidget* parent)
    : PressableWidget(parent)
    , section_(std::move(section))
    , selected_(selected && section_.route.has_value())
    , dot_(section_.route && section_.areaKey && AreaFreshnessBus::instance().hasNewData(*section_.areaKey))
{
    setObjectName(QStringLiteral("menuSectionHeading"));
    setAccessibleName(section_.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (isLink())
        setCursor(Qt::PointingHandCursor);
}

TextStyle MenuSectionHeading::headingStyle(const QWidget* context, bool selected)
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 12.5;
    style.weight = selected ? 600 : 500;
    style.letterSpacing = 0.9;
    return AppTheme::weighted(context, style);
}

QSize MenuSectionHeading::sizeHint() const
{
    const qreal line = FigureText::lineHeight(headingStyle(this, selected_));
    return { MenuListColumn::kWidth, int(std::ceil(line)) + kMenuHeadingPadTop + kMenuHeadingPadBottom };
}

void MenuSectionHeading::trigger()
{
    if (!section_.route)
        return;
    if (section_.areaKey)
        AreaFreshnessBus::instance().markSeen(*section_.areaKey);
    menuOpen(this, router_, *section_.route);
}

void MenuSectionHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::selectedTint(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(kMenuTileMarginX, kMenuHeadingPadTop / 2.0, -kMenuTileMarginX,
                                                        -kMenuHeadingPadBottom / 2.0 + 2),
                                kMenuTileRadius, kMenuTileRadius);
    } else if (isLink()) {
        paintPressWash(painter, kMenuTileRadius);
    }
    const TextStyle style = headingStyle(this, selected_);
    const qreal line = FigureText::lineHeight(style);
    const qreal room = width() - 2 * kMenuHeadingPadX - (dot_ ? 14 : 0);
    const QString text = FigureText::elided(style, section_.title, room);
    FigureText::paint(painter, QRectF(kMenuHeadingPadX, kMenuHeadingPadTop, room, line), style,
                      AppTheme::txtPrimary(this), { text });
    if (dot_) {
        const qreal x = kMenuHeadingPadX + FigureText::width(style, text) + 8;
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMenuNewDataDot);
        painter.drawEllipse(QRectF(x, kMenuHeadingPadTop + line / 2 - 3, 6, 6));
    }
}

// ---- MenuListColumn

MenuListColumn::MenuListColumn(QList<MenuSection> sections, QWidget* parent)
    : QWidget(parent)
    , sections_(std::move(sections))
{
    setObjectName(QStringLiteral("menuListColumn"));
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll_);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { update(); });
    rebuild();
}

MenuListColumn::~MenuListColumn()
{
    if (listening_)
        AreaFreshnessBus::instance().removeListener(this);
}

void MenuListColumn::setRouter(Router* router)
{
    router_ = router;
    follow(router);
    rebuild();
}

Router* MenuListColumn::router() const
{
    return router_ ? router_.data() : Router::of(this);
}

void MenuListColumn::follow(Router* router)
{
    if (router == followed_)
        return;
    disconnect(locationConnection_);
    followed_ = router;
    if (router)
        locationConnection_ = connect(&router->location(), &ChangeNotifier::changed, this, [this] { scheduleRebuild(); });
}

void MenuListColumn::scheduleRebuild()
{
    // A tap on a tile navigates from inside the tile's own event: rebuild after it has returned.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        rebuild();
    });
}

void MenuListColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!listening_) {
        listening_ = true;
        MenuCountsBus::instance().ensureLoaded();
        connect(&MenuCountsBus::instance(), &ChangeNotifier::changed, this, [this] { scheduleRebuild(); });
        AreaFreshnessBus::instance().addListener(this, [this] { scheduleRebuild(); });
    }
    if (!router_)
        follow(Router::of(this));
    rebuild();
}

void MenuListColumn::rebuild()
{
    ++rebuildCount_;
    Router* r = router();
    const QString location = r ? r->location().value() : QString();
    const QString path = menuLocationPath(location);
    const MenuQuery query = menuLocationQuery(location);
    const MenuCounts& counts = MenuCountsBus::instance().counts();
    const int scrollY = content_ ? scroll_->verticalScrollBar()->value() : 0;

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, OrloSpacing::kSm, 0, OrloSpacing::kLg);
    column->setSpacing(0);
    // Headings and tiles form one group: the arrow keys move the focus up and down the column.
    auto* group = new QButtonGroup(content);
    group->setExclusive(false);
    for (const MenuSection& section : filterMenuSectionsByPermission(this, sections_)) {
        auto* heading = new MenuSectionHeading(section, section.route && path == *section.route, content);
        heading->setRouter(router_);
        group->addButton(heading);
        column->addWidget(heading);
        for (const MenuItem& item : section.items) {
            const int count = item.countKey ? counts.byKey(*item.countKey) : 0;
            auto* tile = new MenuItemTile(item, isMenuItemSelected(section, item.route, path, query), count, content);
            tile->setRouter(router_);
            group->addButton(tile);
            column->addWidget(tile);
        }
        column->addSpacing(OrloSpacing::kMd);
    }
    column->addStretch(1);
    scroll_->setWidget(content); // deletes the previous content
    content->setAutoFillBackground(false); // the column paints the sidebar ground itself
    content_ = content;
    scroll_->verticalScrollBar()->setValue(scrollY);
}

QList<MenuSectionHeading*> MenuListColumn::headings() const
{
    return content_ ? content_->findChildren<MenuSectionHeading*>(Qt::FindDirectChildrenOnly) : QList<MenuSectionHeading*>();
}

QList<MenuItemTile*> MenuListColumn::tiles() const
{
    return content_ ? content_->findChildren<MenuItemTile*>(Qt::FindDirectChildrenOnly) : QList<MenuItemTile*>();
}

MenuItemTile* MenuListColumn::tile(const QString& label) const
{
    for (MenuItemTile* t : tiles())
        if (t->item().label == label)
            return t;
    return nullptr;
}

void MenuListColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::sidebarBackground(this));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}

SetupMenuColumn::SetupMenuColumn(QWidget* parent)
    : MenuListColumn(setupMenuSections(), parent)
{
    setObjectName(QStringLiteral("setupMenuColumn"));
}
