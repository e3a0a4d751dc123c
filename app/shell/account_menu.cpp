#include "shell/account_menu.h"

#include "services/auth/auth_service.h"
#include "shell/right_tooltip.h"
#include "shell/team_pickers.h"
#include "shell/team_switching.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/media/elegant_avatar.h"
#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/exception_text.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/auth/confirm_sign_out.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t kAccountSystemGlyph = 0xE11D;  // monitor
constexpr char16_t kAccountLightGlyph = 0xE178;   // sun
constexpr char16_t kAccountDarkGlyph = 0xE11E;    // moon
constexpr char16_t kAccountChevronGlyph = 0xE06F; // chevron-right
constexpr char16_t kAccountSelfGlyph = 0xE19F;    // user
constexpr char16_t kAccountSignOutGlyph = 0xE10E; // log-out

QFont accountFont(qreal size, int weight, qreal letterSpacing = 0)
{
    return AppTheme::bodyMedium().withSize(size).withWeight(weight).withLetterSpacing(letterSpacing).font();
}

void accountPaintRoundedFill(QPainter& painter, const QRectF& box, qreal radius, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, color);
}

// A 1-pixel line in the divider colour, inset 4 across and 6 down.
class AccountMenuDivider : public QWidget {
public:
    explicit AccountMenuDivider(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AccountMenuDivider"));
        setFixedHeight(13);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(4, 6, width() - 8, 1), AppTheme::dividerClr(this));
    }
};

// The menu's card: card colour, hairline border, radius 12, the medium themed shadow.
class AccountMenuCard : public QWidget {
public:
    explicit AccountMenuCard(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AccountMenuCard"));
        setFixedWidth(AccountMenu::kCardWidth);
        shadow_ = new ShadowCaster(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        shadow_->setShadows(AppTheme::shadowThemedMd(this), 12);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
        painter.fillPath(path, AppTheme::bgCard(this));
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.drawPath(path);
    }

private:
    ShadowCaster* shadow_;
};

// The full-window layer the menu is shown in: the menu at the bottom left, 84 from the left (beside
// the rail) and 16 from the bottom; a click beside it closes the menu.
class AccountMenuLayer : public QWidget {
public:
    AccountMenuLayer(AccountMenu* menu)
        : menu_(menu)
    {
        setObjectName(QStringLiteral("AccountMenuLayer"));
        menu->setParent(this);
    }
    QSize sizeHint() const override { return QSize(1 << 20, 1 << 20); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!menu_ || !menu_->geometry().contains(event->position().toPoint()))
            OverlayHost::close(this);
    }

private:
    void place()
    {
        if (!menu_)
            return;
        const QSize size = menu_->sizeHint();
        menu_->setGeometry(84, height() - 16 - size.height(), size.width(), size.height());
    }
    QPointer<AccountMenu> menu_;
};

} // namespace

// ---- identity ----

QString AccountIdentity::displayName(const std::optional<User>& user)
{
    if (!user)
        return QStringLiteral("Account");
    const QString name = user->name.value_or(QString()).trimmed();
    if (!name.isEmpty())
        return name;
    if (!user->email.isEmpty())
        return user->email;
    return QStringLiteral("Account");
}

QString AccountIdentity::initials(const std::optional<User>& user)
{
    if (!user)
        return QStringLiteral("?");
    const QString name = user->name.value_or(QString());
    if (!name.trimmed().isEmpty())
        return ElegantAvatar::initials(name);
    if (user->email.isEmpty())
        return QStringLiteral("?");
    const int length = user->email.at(0).isHighSurrogate() && user->email.size() > 1 ? 2 : 1;
    return user->email.left(length).toUpper();
}

QString AccountIdentity::email(const std::optional<User>& user)
{
    return user ? user->email : QString();
}

std::optional<QString> AccountIdentity::actingName(const std::optional<SessionTeamMembership>& team)
{
    if (!team)
        return std::nullopt;
    return TeamSwitcherPanel::leaderDisplayName(*team);
}

QString AccountIdentity::firstWord(const QString& name)
{
    const QStringList words = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

// ---- toolbar toggles ----

QString ThemeToggleAction::tooltipFor(int themeMode)
{
    switch (static_cast<ThemeMode>(themeMode)) {
    case ThemeMode::Light:
        return QStringLiteral("Theme: Light");
    case ThemeMode::Dark:
        return QStringLiteral("Theme: Dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("Theme: System");
}

ThemeToggleAction::ThemeToggleAction(QWidget* parent)
    : ElegantIconButton(ElegantIconButtonParams {}, parent)
{
    setObjectName(QStringLiteral("ThemeToggleAction"));
    refresh();
}

ThemeProvider* ThemeToggleAction::provider() const
{
    AppScope* scope = AppScope::of(this);
    return scope ? scope->model<ThemeProvider>() : nullptr;
}

void ThemeToggleAction::showEvent(QShowEvent* event)
{
    ElegantIconButton::showEvent(event);
    if (ThemeProvider* mode = provider(); mode && mode != watched_) {
        if (watched_)
            disconnect(watched_, nullptr, this, nullptr);
        watched_ = mode;
        connect(mode, &ChangeNotifier::changed, this, [this] { refresh(); });
    }
    refresh();
}

void ThemeToggleAction::refresh()
{
    const ThemeProvider* mode = watched_ ? watched_.data() : provider();
    const ThemeMode current = mode ? mode->themeMode() : ThemeMode::System;
    ElegantIconButtonParams params = this->params();
    params.icon = current == ThemeMode::Light ? kAccountLightGlyph : current == ThemeMode::Dark ? kAccountDarkGlyph : kAccountSystemGlyph;
    params.svgAsset.reset();
    params.tooltip = tooltipFor(static_cast<int>(current));
    QPointer<ThemeToggleAction> self(this);
    params.onPressed = [self] {
        if (!self)
            return;
        if (ThemeProvider* mode = self->provider())
            mode->cycle();
        if (self)
            self->refresh();
    };
    setParams(params);
}

TerminalToggleAction::TerminalToggleAction(QWidget* parent)
    : ElegantIconButton(ElegantIconButtonParams {}, parent)
{
    setObjectName(QStringLiteral("TerminalToggleAction"));
    connect(&ShellChromeState::consoleVisible(), &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void TerminalToggleAction::refresh()
{
    const bool visible = ShellChromeState::consoleVisible().value();
    ElegantIconButtonParams params = this->params();
    params.icon.reset();
    params.svgAsset = QStringLiteral("assets/icons/terminal.svg");
    params.color = AppTheme::txtPrimary(this);
    params.active = visible;
    params.tooltip = visible ? QStringLiteral("Hide console") : QStringLiteral("Show console");
    params.onPressed = [] { ShellChromeState::toggleConsole(); };
    setParams(params);
}

// ---- menu rows ----

AccountMenuRow::AccountMenuRow(char16_t icon, QString label, QColor labelColor, std::optional<QColor> iconColor,
                               std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , icon_(icon)
    , label_(std::move(label))
    , labelColor_(labelColor)
    , iconColor_(iconColor)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("AccountMenuRow"));
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label_);
}

QSize AccountMenuRow::sizeHint() const
{
    return QSize(AccountMenu::kCardWidth - 12, 40);
}

void AccountMenuRow::trigger()
{
    if (onTap_)
        onTap_();
}

void AccountMenuRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered() || hasFocus())
        accountPaintRoundedFill(painter, QRectF(rect()), 8, AppTheme::subtleOverlay(this, 0.06));
    AppIcons::paintGlyph(painter, QRectF(12, 12, 16, 16), QChar(icon_), 16, iconColor_.value_or(labelColor_));
    painter.setFont(accountFont(14, 500));
    painter.setPen(labelColor_);
    const QRect text(40, 0, width() - 52, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(painter.font()).elidedText(label_, Qt::ElideRight, text.width()));
}

AccountWorkingForRow::AccountWorkingForRow(std::optional<SessionTeamMembership> team, QString ownInitials, bool switcherOpen,
                                           std::function<void()> onPointerDown, std::function<void()> onPointerCancel,
                                           std::function<void()> onActivated, QWidget* parent)
    : PressableWidget(parent)
    , team_(std::move(team))
    , switcherOpen_(switcherOpen)
    , onPointerDown_(std::move(onPointerDown))
    , onPointerCancel_(std::move(onPointerCancel))
    , onActivated_(std::move(onActivated))
{
    setObjectName(QStringLiteral("AccountWorkingForRow"));
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (team_)
        avatar_ = new AccountInitialsAvatar(ElegantAvatar::initials(TeamSwitcherPanel::leaderDisplayName(*team_)), true, 28, this);
    else
        avatar_ = new AccountInitialsAvatar(ownInitials, false, 28, this);
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Working for ") + name());
}

QString AccountWorkingForRow::name() const
{
    return team_ ? TeamSwitcherPanel::leaderDisplayName(*team_) : QStringLiteral("Yourself");
}

QSize AccountWorkingForRow::sizeHint() const
{
    return QSize(AccountMenu::kCardWidth - 12, 52);
}

void AccountWorkingForRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pointerDown_ = true;
        if (onPointerDown_)
            onPointerDown_();
    }
    PressableWidget::mousePressEvent(event);
}

void AccountWorkingForRow::leaveEvent(QEvent* event)
{
    if (pointerDown_) {
        pointerDown_ = false;
        if (onPointerCancel_)
            onPointerCancel_();
    }
    PressableWidget::leaveEvent(event);
}

void AccountWorkingForRow::trigger()
{
    pointerDown_ = false;
    if (onActivated_)
        onActivated_();
}

void AccountWorkingForRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (switcherOpen_)
        accountPaintRoundedFill(painter, QRectF(rect()), 8, AppTheme::subtleOverlay(this, 0.07));
    else if (isHovered() || hasFocus())
        accountPaintRoundedFill(painter, QRectF(rect()), 8, AppTheme::subtleOverlay(this, 0.06));
    avatar_->move(12, (height() - 28) / 2);
    const int textX = 12 + 28 + 12;
    const int textWidth = width() - textX - 8 - 16 - 12;
    const QFont caption = accountFont(12, 400, 0.2);
    const QFont title = accountFont(14, 500);
    const int captionHeight = QFontMetrics(caption).height();
    const int titleHeight = QFontMetrics(title).height();
    const int top = (height() - captionHeight - titleHeight) / 2;
    painter.setFont(caption);
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(QRect(textX, top, textWidth, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Working for"));
    painter.setFont(title);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRect(textX, top + captionHeight, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(title).elidedText(name(), Qt::ElideRight, textWidth));
    AppIcons::paintGlyph(painter, QRectF(width() - 12 - 16, (height() - 16) / 2.0, 16, 16), QChar(kAccountChevronGlyph), 16,
        AppTheme::txtSecondary(this));
}

// ---- the menu ----

AccountMenu::AccountMenu(AccountMenuParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("AccountMenu"));
    rebuild();
}

QList<AccountMenuRow*> AccountMenu::rows() const
{
    return card_ ? card_->findChildren<AccountMenuRow*>() : QList<AccountMenuRow*>();
}

QStringList AccountMenu::rowLabels() const
{
    QStringList labels;
    for (AccountMenuRow* row : rows())
        labels.append(row->label());
    return labels;
}

int AccountMenu::dividerCount() const
{
    return card_ ? int(card_->findChildren<QWidget*>(QStringLiteral("AccountMenuDivider")).size()) : 0;
}

QSize AccountMenu::sizeHint() const
{
    const int cardHeight = card_ ? card_->sizeHint().height() : 0;
    int width = kCardWidth;
    int height = cardHeight;
    if (panel_) {
        width += kPanelGap + TeamSwitcherPanel::kWidth;
        height = std::max(height, std::min(TeamSwitcherPanel::kMaxHeight, panel_->sizeHint().height()));
    }
    return QSize(width, height);
}

void AccountMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followTeamContextRebuilding(this, followed_, rebuildQueued_, [this] { rebuild(); });
}

bool AccountMenu::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && card_) {
        const QSize size = sizeHint();
        const int cardHeight = card_->sizeHint().height();
        card_->setGeometry(0, height() - cardHeight, kCardWidth, cardHeight);
        if (panel_) {
            const int panelHeight = std::min(height(), std::min(TeamSwitcherPanel::kMaxHeight, panel_->sizeHint().height()));
            panel_->setGeometry(kCardWidth + kPanelGap, height() - panelHeight, TeamSwitcherPanel::kWidth, panelHeight);
        }
        Q_UNUSED(size);
    }
    if (event->type() == QEvent::Resize)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return QWidget::event(event);
}

void AccountMenu::toggleSwitcher()
{
    const bool focusSearch = !pointerPressed_;
    pointerPressed_ = false;
    switcherOpen_ = !switcherOpen_;
    autofocus_ = switcherOpen_ ? focusSearch : false;
    rebuild();
}

void AccountMenu::rebuild()
{
    const TeamContextViewModel* team = followed_ ? followed_.data() : teamPickerContextOf(this);
    const std::optional<SessionTeamMembership> current = team ? team->currentTeam() : std::nullopt;

    delete card_;
    delete panel_;
    panel_ = nullptr;
    workingFor_ = nullptr;
    card_ = new AccountMenuCard(this);
    auto* column = new QVBoxLayout(card_);
    constexpr int kCardInset = 6;
    column->setContentsMargins(kCardInset, kCardInset, kCardInset, kCardInset);
    column->setSpacing(0);

    auto* identity = new QWidget(card_);
    identity->setObjectName(QStringLiteral("AccountMenuIdentity"));
    auto* identityColumn = new QVBoxLayout(identity);
    identityColumn->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    identityColumn->setSpacing(OrloSpacing::kXxs);
    auto* name = new QLabel(identity);
    name->setObjectName(QStringLiteral("AccountMenuName"));
    name->setFont(accountFont(14, 500));
    name->setText(QFontMetrics(name->font()).elidedText(params_.displayName, Qt::ElideRight, kCardWidth - 36));
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    name->setPalette(palette);
    identityColumn->addWidget(name);
    if (!params_.email.isEmpty()) {
        auto* email = new QLabel(identity);
        email->setObjectName(QStringLiteral("AccountMenuEmail"));
        email->setFont(accountFont(12, 400, 0.2));
        email->setText(QFontMetrics(email->font()).elidedText(params_.email, Qt::ElideRight, kCardWidth - 36));
        QPalette secondary = email->palette();
        secondary.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
        email->setPalette(secondary);
        identityColumn->addWidget(email);
    }
    column->addWidget(identity);
    column->addWidget(new AccountMenuDivider(card_));

    if (!params_.memberships.isEmpty() || current) {
        QPointer<AccountMenu> self(this);
        workingFor_ = new AccountWorkingForRow(current, ElegantAvatar::initials(params_.displayName), switcherOpen_,
            [self] { if (self) self->pointerDown(); },
            [self] { if (self) self->pointerCancelled(); },
            [self] {
                if (self)
                    FrameScheduler::afterFrame(self, [self] { if (self) self->toggleSwitcher(); });
            },
            card_);
        column->addWidget(workingFor_);
        if (current && params_.hasOwnWorkspace) {
            column->addWidget(new AccountMenuRow(kAccountSelfGlyph, QStringLiteral("Switch back to yourself"), AppTheme::txtPrimary(this),
                AppTheme::txtSecondary(this),
                [self] {
                    if (!self)
                        return;
                    QPointer<QWidget> context(self->parentWidget() ? self->parentWidget() : self.data());
                    OverlayHost::close(self);
                    if (context)
                        TeamSwitch::switchToPersonal(context);
                },
                card_));
        }
        column->addWidget(new AccountMenuDivider(card_));
    }
    {
        auto onSignOut = params_.onSignOut;
        column->addWidget(new AccountMenuRow(kAccountSignOutGlyph, QStringLiteral("Sign out"), AppTheme::errorTextClr(this), std::nullopt,
            [onSignOut] { if (onSignOut) onSignOut(); }, card_));
    }
    // The rows form one group: the arrow keys move the focus up and down the menu.
    auto* rows = new QButtonGroup(card_);
    rows->setExclusive(false);
    for (PressableWidget* row : card_->findChildren<PressableWidget*>())
        rows->addButton(row);
    card_->show();

    if (switcherOpen_) {
        TeamSwitcherPanelParams panelParams;
        panelParams.memberships = params_.memberships;
        panelParams.ownDisplayName = params_.displayName;
        panelParams.showOwnRow = params_.hasOwnWorkspace;
        panelParams.autofocus = autofocus_;
        panel_ = new TeamSwitcherPanel(panelParams, this);
        panel_->setObjectName(QStringLiteral("AccountMenuSwitcher"));
        panel_->show();
    }
    updateGeometry();
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

// ---- the slot ----

namespace {

// The avatar and the "For" caption; one button for assistive technology.
class UserAvatarSlotFace : public PressableWidget {
public:
    UserAvatarSlotFace(std::optional<QString> acting, QString ownInitials, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , acting_(std::move(acting))
        , ownInitials_(std::move(ownInitials))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("UserAvatarSlotFace"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        if (acting_) {
            big_ = new AccountInitialsAvatar(ElegantAvatar::initials(*acting_), true, 32, this);
            small_ = new AccountInitialsAvatar(ownInitials_, false, 16, this);
            big_->setAttribute(Qt::WA_TransparentForMouseEvents);
            small_->setAttribute(Qt::WA_TransparentForMouseEvents);
            big_->move((UserAvatarSlot::kWidth - 32) / 2, 6);
            // 4 beyond the big circle's lower right corner, in a 2-wide ring.
            small_->move((UserAvatarSlot::kWidth - 32) / 2 + 32 + 4 - 16, 6 + 32 + 4 - 16);
            caption_ = QStringLiteral("For\n") + AccountIdentity::firstWord(*acting_);
            // The 2-wide ring between the two avatars: a circle of its own stacked under the small one.
            ring_ = new QWidget(this);
            ring_->setAttribute(Qt::WA_TransparentForMouseEvents);
            ring_->setGeometry(small_->geometry().adjusted(-2, -2, 2, 2));
            ring_->installEventFilter(this);
            ring_->stackUnder(small_);
        }
    }

    QString caption() const { return caption_; }
    QSize sizeHint() const override
    {
        return QSize(UserAvatarSlot::kWidth, UserAvatarSlot::kAvatarBox + (acting_ ? 2 + captionHeight() : 0) + (acting_ ? 6 : 0));
    }

protected:
    int captionHeight() const { return int(std::ceil(11 * 1.25 * 2)); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box((UserAvatarSlot::kWidth - 44) / 2.0, 0, 44, 44);
        if (isHovered())
            accountPaintRoundedFill(painter, box, 6, AppTheme::bgCard(this));
        if (!acting_) {
            const QRectF circle(box.x() + 6, 6, 32, 32);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::avatarBg(this));
            painter.drawEllipse(circle);
            painter.setFont(accountFont(14, 600));
            painter.setPen(AppTheme::avatarFg(this));
            painter.drawText(circle, Qt::AlignCenter, ownInitials_);
            return;
        }
        painter.setFont(accountFont(11, 500));
        painter.setPen(AppTheme::txtSecondary(this));
        const QRectF text(2, 44 + 2, width() - 4, captionHeight());
        const QFontMetrics metrics(painter.font());
        const QStringList lines = caption_.split(QLatin1Char('\n'));
        qreal y = text.y();
        for (const QString& line : lines) {
            painter.drawText(QRectF(text.x(), y, text.width(), 11 * 1.25), Qt::AlignHCenter | Qt::AlignVCenter,
                metrics.elidedText(line, Qt::ElideRight, int(text.width())));
            y += 11 * 1.25;
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == ring_ && event->type() == QEvent::Paint) {
            QPainter painter(ring_);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isHovered() ? AppTheme::bgCard(this) : AppTheme::sidebarBackground(this));
            painter.drawEllipse(QRectF(ring_->rect()));
            return true;
        }
        return PressableWidget::eventFilter(watched, event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        PressableWidget::enterEvent(event);
        update();
        if (ring_)
            ring_->update();
    }
    void leaveEvent(QEvent* event) override
    {
        PressableWidget::leaveEvent(event);
        update();
        if (ring_)
            ring_->update();
    }

private:
    std::optional<QString> acting_;
    QString ownInitials_;
    std::function<void()> onTap_;
    QString caption_;
    AccountInitialsAvatar* big_ = nullptr;
    AccountInitialsAvatar* small_ = nullptr;
    QWidget* ring_ = nullptr;
};

void accountDetach(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            qCWarning(lcShell).noquote() << "[UserAvatarSlot]" << exceptionText(std::current_exception());
        }
    }(std::move(task));
}

} // namespace

UserAvatarSlot::SignOutFlow& UserAvatarSlot::signOutFlow()
{
    static SignOutFlow flow = [](QWidget* context) -> QCoro::Task<SignOutOutcome> {
        return confirmSignOut(AuthService::instance(), QStringLiteral("You can sign back in any time."), context,
            QStringLiteral("user_initiated_rail_menu"), QStringLiteral("Sign out?"));
    };
    return flow;
}

UserAvatarSlot::UserAvatarSlot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserAvatarSlot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QString UserAvatarSlot::caption() const
{
    return acting_ ? QStringLiteral("For\n") + AccountIdentity::firstWord(*acting_) : QString();
}

QString UserAvatarSlot::accessibleLabel() const
{
    return acting_ ? QStringLiteral("Acting for ") + *acting_ + QStringLiteral(". Open your account menu")
                   : QStringLiteral("Open your account menu");
}

void UserAvatarSlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followTeamContextRebuilding(this, followed_, rebuildQueued_, [this] { rebuild(); });
}

void UserAvatarSlot::rebuild()
{
    const std::optional<User>& user = AuthService::instance().currentUser();
    const TeamContextViewModel* team = followed_ ? followed_.data() : teamPickerContextOf(this);
    acting_ = AccountIdentity::actingName(team ? team->currentTeam() : std::nullopt);
    const QString displayName = AccountIdentity::displayName(user);

    delete tooltip_;
    QPointer<UserAvatarSlot> self(this);
    auto* face = new UserAvatarSlotFace(acting_, AccountIdentity::initials(user), [self] {
        if (self)
            accountDetach(self->openMenu());
    }, nullptr);
    face->setAccessibleName(accessibleLabel());
    face_ = face;
    if (acting_)
        tooltip_ = RightTooltip::wrap(face, QStringLiteral("Acting for ") + *acting_, QStringLiteral("Signed in as ") + displayName);
    else
        tooltip_ = RightTooltip::wrap(face, displayName);
    layout()->addWidget(tooltip_);
    setFixedSize(face->sizeHint());
}

QCoro::Task<> UserAvatarSlot::openMenu()
{
    const std::optional<User>& user = AuthService::instance().currentUser();
    const std::optional<SessionContext>& session = AuthService::instance().cachedSessionContext();
    const TeamContextViewModel* team = teamPickerContextOf(this);
    AccountMenuParams params;
    params.displayName = AccountIdentity::displayName(user);
    params.email = AccountIdentity::email(user);
    if (session && session->teamMemberships)
        params.memberships = *session->teamMemberships;
    else if (team && team->availableTeams())
        params.memberships = *team->availableTeams();
    params.hasOwnWorkspace = session ? session->hasOwnWorkspace : true;
    QPointer<UserAvatarSlot> self(this);
    params.onSignOut = [self] {
        if (self)
            accountDetach(self->handleSignOut());
    };
    auto* menu = new AccountMenu(params);
    menu_ = menu;
    OverlayHost* host = OverlayHost::of(this);
    if (!host)
        co_return;
    DialogOptions options;
    auto shown = host->showDialog(new AccountMenuLayer(menu), options, 0, AppTheme::color(this, OrloColor::accountMenuBarrier));
    co_await std::move(shown);
}

QCoro::Task<> UserAvatarSlot::handleSignOut()
{
    QPointer<UserAvatarSlot> self(this);
    if (menu_)
        OverlayHost::close(menu_);
    SignOutOutcome outcome = SignOutOutcome::signedOutFully;
    try {
        auto flow = signOutFlow()(this);
        outcome = co_await std::move(flow);
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral("[UserAvatarSlot] signOut failed: ") + exceptionText(std::current_exception());
    }
    if (outcome == SignOutOutcome::cancelled)
        co_return;
    if (!self)
        co_return;
    if (Router* router = Router::of(self))
        router->go(QStringLiteral("/login"));
}
