#include "shell/left_rail.h"

#include "config/brand_config.h"
#include "services/auth/auth_service.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/media/elegant_avatar.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "shell/right_tooltip.h"
#include "shell/shell_mode.h"
#include "toolkit/router.h"
#include "widgets/update/update_pill.h"

#include <QPainter>
#include <QRegularExpression>
#include <QButtonGroup>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kRailIconRadius = OrloRadius::kSm;
const QColor kRailBadgeColor = AppTheme::accent();

std::function<QWidget*(QWidget*)>& railAccountSlotFactory()
{
    static std::function<QWidget*(QWidget*)> factory;
    return factory;
}

std::function<void(QWidget*)>& railAvatarTapAction()
{
    static std::function<void(QWidget*)> action;
    return action;
}

std::function<QWidget*(QWidget*)>& railDesktopChipFactory()
{
    static std::function<QWidget*(QWidget*)> factory;
    return factory;
}

QString railMonogramAsset()
{
    if (!BrandConfig::isInitialized())
        return QStringLiteral("assets/%1/monogram.svg").arg(QLatin1String(BrandConfig::kMainBrandKey));
    return BrandConfig::asset(QStringLiteral("monogram.svg"));
}

TextStyle railBadgeStyle()
{
    TextStyle style;
    style.family = AppTheme::labelSmall().family;
    style.size = 10;
    style.weight = 700;
    style.letterSpacing = 0.8;
    return style;
}

} // namespace

// ---- ShellModeRoute

QString ShellModeRoute::iconAsset(ShellMode mode)
{
    switch (mode) {
    case ShellMode::Dashboard: return railMonogramAsset();
    case ShellMode::Conversation: return QStringLiteral("assets/icons/conversation.svg");
    case ShellMode::Notifications: return QStringLiteral("assets/icons/notification.svg");
    case ShellMode::Setup: return QStringLiteral("assets/icons/setup.svg");
    case ShellMode::CommandCenter: return QStringLiteral("assets/icons/ccc.svg");
    case ShellMode::Settings: return QStringLiteral("assets/icons/settings.svg");
    case ShellMode::Scope: return QStringLiteral("assets/icons/target.svg");
    }
    return {};
}

QString ShellModeRoute::tooltip(ShellMode mode)
{
    switch (mode) {
    case ShellMode::Dashboard: return QStringLiteral("Dashboard");
    case ShellMode::Conversation: return QStringLiteral("New conversation");
    case ShellMode::Notifications: return QStringLiteral("Notifications");
    case ShellMode::Setup: return QStringLiteral("Setup");
    case ShellMode::CommandCenter: return QStringLiteral("Command Center");
    case ShellMode::Settings: return QStringLiteral("Settings");
    case ShellMode::Scope: return QStringLiteral("What you run");
    }
    return {};
}

QString ShellModeRoute::target(ShellMode mode)
{
    switch (mode) {
    case ShellMode::Dashboard: return QStringLiteral("/dashboard");
    case ShellMode::Conversation: return QStringLiteral("/unified-home");
    case ShellMode::Notifications: return QStringLiteral("/notifications");
    case ShellMode::Setup: return QStringLiteral("/profile/research-context");
    case ShellMode::CommandCenter: return QStringLiteral("/ccc");
    case ShellMode::Settings: return QStringLiteral("/settings/sign-in-options");
    case ShellMode::Scope: return QStringLiteral("/scope");
    }
    return {};
}

// ---- LeftRailIcon

LeftRailIcon::LeftRailIcon(ShellMode mode, bool selected, QWidget* parent)
    : PressableWidget(parent)
    , mode_(mode)
    , selected_(selected)
{
    setObjectName(QStringLiteral("leftRailIcon"));
    setAccessibleName(ShellModeRoute::tooltip(mode));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSide, kSide);
}

void LeftRailIcon::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

int LeftRailIcon::iconSide() const
{
    return mode_ == ShellMode::Dashboard ? 28 : 20;
}

QColor LeftRailIcon::fillColor() const
{
    if (selected_)
        return ColorMath::withAlpha(AppTheme::txtPrimary(this), 0.14);
    if (isHovered())
        return AppTheme::bgCard(this);
    return Qt::transparent;
}

void LeftRailIcon::trigger()
{
    Router* target = router_ ? router_.data() : Router::of(this);
    if (target)
        target->go(ShellModeRoute::target(mode_));
}

void LeftRailIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = fillColor();
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), kRailIconRadius, kRailIconRadius);
    }
    const qreal side = iconSide();
    paintTintedAsset(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                     ShellModeRoute::iconAsset(mode_), AppTheme::txtPrimary(this));
}

// ---- LeftRailEnvBadge

LeftRailEnvBadge::LeftRailEnvBadge(Environment environment, QWidget* parent)
    : QWidget(parent)
    , environment_(environment)
{
    setObjectName(QStringLiteral("leftRailEnvBadge"));
    setAccessibleName(tooltip());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString LeftRailEnvBadge::text() const
{
    return label(environment_);
}

QString LeftRailEnvBadge::tooltip() const
{
    return label(environment_) + QStringLiteral(" build");
}

QSize LeftRailEnvBadge::sizeHint() const
{
    const TextStyle style = railBadgeStyle();
    return { int(std::ceil(FigureText::width(style, text()))) + 12, int(std::ceil(FigureText::lineHeight(style))) + 6 };
}

void LeftRailEnvBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorMath::withAlpha(kRailBadgeColor, 0.9));
    painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    const TextStyle style = railBadgeStyle();
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(painter, QRectF(0, (height() - line) / 2, width(), line), style, AppTheme::color(this, OrloColor::inkOnAccent), { text() },
                      Qt::AlignHCenter);
}

// ---- LeftRailAccountAvatar

LeftRailAccountAvatar::LeftRailAccountAvatar(std::function<void(QWidget*)> onTap, QWidget* parent)
    : PressableWidget(parent)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("leftRailAccountAvatar"));
    setAccessibleName(QStringLiteral("Open your account menu"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QString LeftRailAccountAvatar::displayName()
{
    const auto& user = AuthService::instance().currentUser();
    if (!user)
        return QStringLiteral("Account");
    if (user->name && !user->name->trimmed().isEmpty())
        return user->name->trimmed();
    return user->email.isEmpty() ? QStringLiteral("Account") : user->email;
}

QString LeftRailAccountAvatar::initials()
{
    const auto& user = AuthService::instance().currentUser();
    if (user && user->name && !user->name->trimmed().isEmpty())
        return ElegantAvatar::initials(user->name->trimmed());
    if (user && !user->email.isEmpty())
        return user->email.left(1).toUpper();
    return QStringLiteral("?");
}

void LeftRailAccountAvatar::trigger()
{
    if (onTap_)
        onTap_(this);
    else if (railAvatarTapAction())
        railAvatarTapAction()(this);
}

void LeftRailAccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(box, OrloRadius::kSm, OrloRadius::kSm);
    }
    const QRectF circle(box.center().x() - 16, box.center().y() - 16, 32, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::avatarBg(this));
    painter.drawEllipse(circle);
    TextStyle style = AppTheme::labelLarge();
    style.size = 14;
    style.weight = 600;
    style.letterSpacing.reset();
    style.height.reset();
    style = AppTheme::weighted(this, style);
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(painter, QRectF(circle.left(), circle.center().y() - line / 2, circle.width(), line), style,
                      AppTheme::avatarFg(this), { initials() }, Qt::AlignHCenter);
}

// ---- LeftRail

LeftRail::LeftRail(LeftRailOptions options, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("leftRail"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, OrloSpacing::kMd, 1, 0);
    column->setSpacing(0);
    const auto addCentered = [column](QWidget* w) {
        column->addWidget(w, 0, Qt::AlignHCenter);
        column->addSpacing(OrloSpacing::kMd);
    };
    // The mode icons form one group: the arrow keys move the focus between them.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    const auto addIcon = [this, addCentered, group](ShellMode mode) {
        auto* icon = new LeftRailIcon(mode, false);
        icons_.append(icon);
        group->addButton(icon);
        addCentered(RightTooltip::wrap(icon, ShellModeRoute::tooltip(mode)));
    };
    for (ShellMode mode : { ShellMode::Dashboard, ShellMode::Conversation, ShellMode::Notifications })
        addIcon(mode);
    column->addStretch(1);
    for (ShellMode mode : { ShellMode::Setup, ShellMode::CommandCenter, ShellMode::Settings })
        addIcon(mode);

    if (railDesktopChipFactory()) {
        if (QWidget* chip = railDesktopChipFactory()(nullptr))
            column->addWidget(chip, 0, Qt::AlignHCenter);
    }
    column->addSpacing(OrloSpacing::kMd);
    addCentered(new UpdatePill);

    const Environment environment = options_.environment.value_or(EnvConfig::environment());
    if (LeftRailEnvBadge::shownFor(environment)) {
        envBadge_ = new LeftRailEnvBadge(environment);
        addCentered(RightTooltip::wrap(envBadge_, envBadge_->tooltip()));
    }

    if (railAccountSlotFactory()) {
        accountSlot_ = railAccountSlotFactory()(nullptr);
        addCentered(accountSlot_);
    } else {
        auto* avatar = new LeftRailAccountAvatar(options_.onAvatarTap);
        accountSlot_ = avatar;
        addCentered(RightTooltip::wrap(avatar, LeftRailAccountAvatar::displayName()));
    }
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { update(); });
}

QList<ShellMode> LeftRail::railModes()
{
    return { ShellMode::Dashboard, ShellMode::Conversation, ShellMode::Notifications,
             ShellMode::Setup,     ShellMode::CommandCenter, ShellMode::Settings };
}

void LeftRail::setRouter(Router* router)
{
    router_ = router;
    for (LeftRailIcon* icon : icons_)
        icon->setRouter(router);
    follow(router);
    refreshSelection();
}

Router* LeftRail::router() const
{
    return router_ ? router_.data() : Router::of(this);
}

void LeftRail::follow(Router* router)
{
    if (router == followed_)
        return;
    disconnect(locationConnection_);
    followed_ = router;
    if (router)
        locationConnection_ = connect(&router->location(), &ChangeNotifier::changed, this, [this] { refreshSelection(); });
}

void LeftRail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!router_)
        follow(Router::of(this));
    refreshSelection();
}

void LeftRail::refreshSelection()
{
    Router* r = router();
    const QString location = r ? r->location().value() : QString();
    const qsizetype cut = location.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const std::optional<ShellMode> mode = ShellModes::modeForPath(cut < 0 ? location : location.left(cut));
    for (LeftRailIcon* icon : icons_)
        icon->setSelected(mode && icon->mode() == *mode);
}

LeftRailIcon* LeftRail::icon(ShellMode mode) const
{
    for (LeftRailIcon* i : icons_)
        if (i->mode() == mode)
            return i;
    return nullptr;
}

std::optional<ShellMode> LeftRail::selectedMode() const
{
    for (LeftRailIcon* i : icons_)
        if (i->isSelected())
            return i->mode();
    return std::nullopt;
}

void LeftRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::sidebarBackground(this));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}

void LeftRail::setAccountSlotFactory(std::function<QWidget*(QWidget*)> factory)
{
    railAccountSlotFactory() = std::move(factory);
}

void LeftRail::setAvatarTapAction(std::function<void(QWidget*)> action)
{
    railAvatarTapAction() = std::move(action);
}

void LeftRail::setDesktopContextChipFactory(std::function<QWidget*(QWidget*)> factory)
{
    railDesktopChipFactory() = std::move(factory);
}
