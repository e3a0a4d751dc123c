#include "pages/account/command_centre_page.h"

#include "config/team_context_seam.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "services/auth/auth_service.h"
#include "services/shell/menu_counts_bus.h"
#include "toolkit/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/lists/list_section_card.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/surfaces/version_footer.h"
#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "shell/menu_count_chip.h"
#include "toolkit/router.h"
#include "utils/permission_utils.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kCccSectionGap = OrloSpacing::kXxl;
constexpr char16_t kCccHelpGlyph = 0xE0F9;

QCoro::Task<> cccPush(QPointer<QWidget> context, QString location)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return;
    const QVariant ignored = co_await router->push(location);
    Q_UNUSED(ignored);
}

// Font glyphs for the rows whose icon asset the application does not ship.
QChar cccFallbackGlyph(const QString& route)
{
    static const QHash<QString, char16_t> glyphs {
        { "/notes", 0xE31F }, { "/documents", 0xE041 }, { "/invoices", 0xE417 }, { "/cash-position", 0xE417 },
        { "/insight/cloud.detail", 0xE041 }, { "/customers", 0xE469 }, { "/contacts", 0xE469 },
        { "/messaging", 0xE116 }, { "/emails", 0xE10F }, { "/reviews", 0xE0F2 }, { "/mentions/current", 0xE0BA },
        { "/your-activity", 0xE235 }, { "/analytics", 0xE0BA }, { "/broadcast/activity", 0xE235 }, { "/ads", 0xE235 },
        { "/tasks", 0xE06C }, { "/calendar", 0xE304 }, { "/team", 0xE469 }, { "/my-supporters", 0xE469 },
        { "/updates", 0xE151 }, { "/my-leaders", 0xE469 }, { "/profile/competitors", 0xE0BA },
    };
    return QChar(glyphs.value(route, 0xE0BA));
}

// The row of a menu item: its icon asset when the application ships it, else its font glyph, else a
// glyph chosen here; the menu count as a chip when above 0.
ElegantListRow cccRowFor(const MenuItem& item)
{
    ElegantListRow row;
    row.title = item.label;
    if (item.iconAsset && QFile::exists(assetResourcePath(*item.iconAsset)))
        row.svgAsset = item.iconAsset;
    else
        row.icon = item.icon.value_or(cccFallbackGlyph(item.route));
    if (item.countKey) {
        const int count = MenuCountsBus::instance().counts().byKey(*item.countKey);
        if (count > 0)
            row.countChip = [count] { return new MenuCountChip(count); };
    }
    return row;
}

// The page ground: the app background with a faint grid of signal dots.
void cccPaintSignalGround(QPainter& painter, const QWidget* page)
{
    painter.fillRect(page->rect(), AppTheme::bg(page));
    const QColor dot = ColorMath::withAlpha(AppTheme::txtTertiary(page), 0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    constexpr int step = 28;
    for (int y = step / 2; y < page->height(); y += step)
        for (int x = (y / step) % 2 ? step : step / 2; x < page->width(); x += step)
            painter.drawEllipse(QPointF(x, y), 1.1, 1.1);
}

} // namespace

CCCPage::CCCPage(std::function<QString()> homeRoute, QWidget* parent)
    : QWidget(parent)
    , homeRoute_(std::move(homeRoute))
    , clock_(&Clock::system())
{
    setObjectName(QStringLiteral("CCCPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setSpacing(0);
    auto* scroll = new CenteredScrollView(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page paints its own ground; the scroll area and the widget it holds stay transparent.
    scroll->viewport()->setAutoFillBackground(false);
    if (scroll->widget())
        scroll->widget()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // Stock widgets inside (the scroll area and its bands) get no application palette: give them the theme's.
    setPalette(AppTheme::of(this).palette());
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] {
        setPalette(AppTheme::of(this).palette());
        update();
    });
    connect(&ComposerClearance::instance(), &ChangeNotifier::changed, this, [this] { rebuild(); });
    connect(&MenuCountsBus::instance(), &ChangeNotifier::changed, this, [this] {
        if (isVisible())
            rebuild();
    });
    qApp->installEventFilter(this);
    rebuild();
}

CCCPage::~CCCPage() { qApp->removeEventFilter(this); }

QString CCCPage::actingBannerText() const { return actingText_; }

QWidget* CCCPage::buildTopBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("cccTopBar"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    constexpr int kBarPaddingV = 6;
    row->setContentsMargins(OrloSpacing::kSm, kBarPaddingV, OrloSpacing::kSm, kBarPaddingV);
    row->setSpacing(OrloSpacing::kXs);
    QPointer<CCCPage> self(this);

    ElegantIconButtonParams back;
    back.svgAsset = QStringLiteral("assets/icons/arrow_back.svg");
    back.tooltip = QStringLiteral("Back");
    back.onPressed = [self] {
        if (self)
            self->goHome();
    };
    auto* backButton = new ElegantIconButton(back);
    backButton->setObjectName(QStringLiteral("cccBack"));
    row->addWidget(backButton);

    row->addWidget(new ThemedLabel(QStringLiteral("Command Center"), &AppTheme::headingSmallOf, &AppTheme::txtPrimary), 1);

    const auto iconButton = [&](const QString& asset, std::optional<char16_t> glyph, const QString& tooltip,
                                const QString& location, const QString& name) {
        ElegantIconButtonParams params;
        if (glyph)
            params.icon = *glyph;
        else
            params.svgAsset = asset;
        params.tooltip = tooltip;
        params.onPressed = [self, location] {
            if (self)
                self->open(location);
        };
        auto* button = new ElegantIconButton(params);
        button->setObjectName(name);
        row->addWidget(button);
    };
    iconButton(QStringLiteral("assets/icons/notification.svg"), std::nullopt, QStringLiteral("Notifications"),
               QStringLiteral("/notifications-hub"), QStringLiteral("cccNotifications"));
    iconButton(QStringLiteral("assets/icons/settings.svg"), std::nullopt, QStringLiteral("Settings"),
               QStringLiteral("/settings-hub"), QStringLiteral("cccSettings"));
    iconButton({}, kCccHelpGlyph, QStringLiteral("Help"), QStringLiteral("/help"), QStringLiteral("cccHelp"));
    return bar;
}

void CCCPage::rebuild()
{
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const int clearance = ComposerClearance::instance().of(this);
    bodyLayout_->setContentsMargins(WidthBand::pageBlockInsets(this, clearance + OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg));

    const CurrentTeam team = TeamContextSeam::currentTeam();
    actingText_.clear();
    const auto& user = AuthService::instance().currentUser();
    if (PermissionUtils::isTeamMember(team) && user && team->leaderId != user->id) {
        actingText_ = QStringLiteral("Acting on behalf of ") + team->leaderName;
        auto* banner = new ElegantBanner(actingText_, ElegantBannerTone::info);
        banner->setObjectName(QStringLiteral("cccActing"));
        bodyLayout_->addWidget(banner);
        bodyLayout_->addSpacing(OrloSpacing::kLg);
    }

    sections_ = filterMenuSectionsByPermission(team, commandCenterMenuSections());
    for (int i = 0; i < sections_.size(); ++i) {
        if (i > 0)
            bodyLayout_->addSpacing(kCccSectionGap);
        bodyLayout_->addWidget(buildSectionCard(sections_.at(i)));
    }
    bodyLayout_->addSpacing(OrloSpacing::kXxxl);
    bodyLayout_->addWidget(new BrandFooter);
    bodyLayout_->addSpacing(OrloSpacing::kLg);
    bodyLayout_->addStretch(1);
}

QWidget* CCCPage::buildSectionCard(const MenuSection& section)
{
    QPointer<CCCPage> self(this);
    ElegantListSectionCardParams params;
    params.title = section.title;
    for (const MenuItem& item : section.items) {
        ElegantListRow row = cccRowFor(item);
        const QString route = item.route;
        const auto onTap = item.onTap;
        row.onTap = [self, route, onTap] {
            if (!self)
                return;
            if (onTap)
                onTap(self);
            else
                self->open(route);
        };
        params.rows.append(row);
    }
    if (section.route) {
        const QString link = *section.route;
        params.onTitleTap = [self, link] {
            if (self)
                self->open(link);
        };
    }
    auto* card = new ElegantListSectionCard(params);
    card->setObjectName(QStringLiteral("section:") + section.title);
    if (section.route)
        card->heading()->setObjectName(QStringLiteral("sectionLink"));
    const auto tiles = card->rowTiles();
    for (int i = 0; i < tiles.size() && i < section.items.size(); ++i)
        tiles.at(i)->setObjectName(QStringLiteral("item:") + section.items.at(i).route);
    return card;
}

void CCCPage::goHome()
{
    if (Router* router = Router::of(this))
        router->go(homeRoute_ ? homeRoute_() : QStringLiteral("/login"));
}

void CCCPage::open(const QString& location) { ErrorHooks::guardDetached(cccPush(QPointer<QWidget>(this), location)); }

void CCCPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    cccPaintSignalGround(painter, this);
}

void CCCPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    MenuCountsBus::instance().ensureLoaded();
    rebuild();
}

bool CCCPage::eventFilter(QObject* watched, QEvent* event)
{
    // Watches drags anywhere on the page without taking them from the rows.
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint pos = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        tracking_ = true;
        pressPos_ = pos;
        pressMs_ = clock_->elapsedMs();
        return false;
    }
    if (!tracking_)
        return false;
    tracking_ = false;
    const QPoint moved = pos - pressPos_;
    if (std::abs(moved.x()) <= std::abs(moved.y()))
        return false;
    const qint64 ms = std::max<qint64>(1, clock_->elapsedMs() - pressMs_);
    const qreal velocity = moved.x() * 1000.0 / ms;
    if (isBackSwipe(velocity, ResponsiveUtils::isExpanded(this))) {
        QPointer<CCCPage> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->goHome(); }, Qt::QueuedConnection);
    }
    return false;
}
