#include "pages/account/command_centre_page.h"

#include "config/team_context_seam.h"
#include "pages/common/themed_label.h"
#include "services/auth/auth_service.h"
#include "startup/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/elegant_banner.h"
#include "theme/ui/elegant/elegant_card.h"
#include "theme/ui/elegant/elegant_icon_button.h"
#include "theme/ui/elegant/text_action_button.h"
#include "theme/ui/elegant/version_footer.h"
#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/router.h"
#include "utils/permission_utils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kCccSectionGap = 24;
constexpr char16_t kCccChevronGlyph = 0xE06D;   // turned to point right
constexpr char16_t kCccHelpGlyph = 0xE0F9;

QCoro::Task<> cccPush(QPointer<QWidget> context, QString location)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return;
    const QVariant ignored = co_await router->push(location);
    Q_UNUSED(ignored);
}

// One row of a section card: the item's glyph, its label and a chevron.
class CccMenuRow : public QWidget {
public:
    explicit CccMenuRow(const MenuItem& item, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(item.glyph)
    {
        setFixedHeight(44);
        setMinimumWidth(200);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(40, 0, 28, 0);
        row->addWidget(new ThemedLabel(item.label, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(8, (height() - 20) / 2.0, 20, 20), glyph_, 18, AppTheme::txtSecondary(this));
        painter.save();
        const QRectF chevron(width() - 24, (height() - 16) / 2.0, 16, 16);
        painter.translate(chevron.center());
        painter.rotate(-90);
        AppIcons::paintGlyph(painter, QRectF(-8, -8, 16, 16), QChar(kCccChevronGlyph), 14, AppTheme::txtTertiary(this));
        painter.restore();
    }

private:
    QChar glyph_;
};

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
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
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
    bodyLayout_->setContentsMargins(WidthBand::pageBlockInsets(this, clearance + 16, 16, 16));

    const CurrentTeam team = TeamContextSeam::currentTeam();
    actingText_.clear();
    const auto& user = AuthService::instance().currentUser();
    if (PermissionUtils::isTeamMember(team) && user && team->leaderId != user->id) {
        actingText_ = QStringLiteral("Acting on behalf of ") + team->leaderName;
        auto* banner = new ElegantBanner(actingText_, ElegantBannerTone::info);
        banner->setObjectName(QStringLiteral("cccActing"));
        bodyLayout_->addWidget(banner);
        bodyLayout_->addSpacing(16);
    }

    sections_ = filterMenuSectionsByPermission(team, commandCenterMenuSections());
    for (int i = 0; i < sections_.size(); ++i) {
        if (i > 0)
            bodyLayout_->addSpacing(kCccSectionGap);
        bodyLayout_->addWidget(buildSectionCard(sections_.at(i)));
    }
    bodyLayout_->addSpacing(32);
    bodyLayout_->addWidget(new BrandFooter);
    bodyLayout_->addSpacing(16);
    bodyLayout_->addStretch(1);
}

QWidget* CCCPage::buildSectionCard(const MenuSection& section)
{
    ElegantCardParams cardParams;
    cardParams.padding = QMargins(4, 12, 4, 6);
    auto* card = new ElegantCard(cardParams);
    card->setObjectName(QStringLiteral("section:") + section.title);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<CCCPage> self(this);

    auto* title = new ThemedLabel(section.title,
                                  [](const QWidget* c) { return AppTheme::weighted(c, AppTheme::labelSmall()); },
                                  &AppTheme::txtSecondary);
    if (section.link) {
        TextActionButtonParams params;
        params.padding = QMargins(12, 4, 12, 6);
        const QString link = *section.link;
        params.onPressed = [self, link] {
            if (self)
                self->open(link);
        };
        auto* button = new TextActionButton(params);
        button->setChild(title);
        button->setObjectName(QStringLiteral("sectionLink"));
        layout->addWidget(button, 0, Qt::AlignLeft);
    } else {
        title->setContentsMargins(12, 4, 12, 6);
        layout->addWidget(title);
    }
    for (const MenuItem& item : section.items) {
        TextActionButtonParams params;
        params.padding = QMargins(4, 0, 4, 0);
        const QString route = item.route;
        params.onPressed = [self, route] {
            if (self)
                self->open(route);
        };
        auto* button = new TextActionButton(params);
        button->setChild(new CccMenuRow(item));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("item:") + item.route);
        layout->addWidget(button);
    }
    card->setChild(column);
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
