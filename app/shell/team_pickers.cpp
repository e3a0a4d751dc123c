#include "shell/team_pickers.h"

#include "services/auth/auth_service.h"
#include "shell/team_switching.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/media/elegant_avatar.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/exception_text.h"
#include "utils/permission_utils.h"
#include "view_models/shell/team_context_view_model.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr char16_t kTeamPickerCheckGlyph = 0xE06C;     // check
constexpr char16_t kTeamPickerOwnGlyph = 0xE19F;       // user
constexpr char16_t kTeamPickerChevronGlyph = 0xE06D;   // chevron-down
constexpr char16_t kTeamPickerTrailingGlyph = 0xE06F;  // chevron-right
const QColor kTeamPickerDarkTile = OrloTokens::color(OrloColor::teamTileDark, false);
const QColor kTeamPickerBlue = OrloTokens::color(OrloColor::teamTileBlue, false);

QColor teamPickerAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

TextStyle teamPickerText(qreal size, int weight)
{
    return AppTheme::bodyMedium().withSize(size).withWeight(weight).withLetterSpacing(0).withHeight(1.3);
}

void teamPickerDrawText(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style,
                        const QColor& color, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    const QFont font = style.font();
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, int(align) | Qt::TextSingleLine, shown);
}

qreal teamPickerTextWidth(const QString& text, const TextStyle& style)
{
    return QFontMetricsF(style.font()).horizontalAdvance(text);
}

QString teamPickerMonogram(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("T");
    return name.left(1).toUpper();
}

class TeamPickerFlags : public PermissionFlagSet {
public:
    explicit TeamPickerFlags(const TeamMemberPermissions& permissions)
        : permissions_(permissions)
    {
    }
    bool hasPermission(const QString& key) const override { return permissions_.hasPermission(key); }
    QStringList grantedKeys() const override { return {}; }

private:
    const TeamMemberPermissions& permissions_;
};

// Closes the popup or sheet that holds `widget`, then starts the switch over the same window.
void teamPickerChoose(QWidget* widget, const std::optional<SessionTeamMembership>& membership)
{
    QPointer<QWidget> window(widget->window());
    OverlayHost::close(widget);
    if (!window)
        return;
    try {
        if (membership)
            TeamSwitch::switchToTeam(window, *membership);
        else
            TeamSwitch::switchToPersonal(window);
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("[TeamPickers] Switch could not start: ") + exceptionText(std::current_exception());
    }
}

void teamPickerClearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QLabel* teamPickerEmptyLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("TeamPickerEmpty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(teamPickerText(14, 400).font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(parent));
    label->setPalette(palette);
    label->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXxl, OrloSpacing::kMd, OrloSpacing::kXxl);
    return label;
}

QScrollArea* teamPickerScrollArea(QWidget* parent, QWidget* content)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// A team card of the modal: monogram tile, name over e-mail address, then the strip with the role, the
// number of permissions and, on the current card, "Current".
class TeamSwitchCard : public PressableWidget {
public:
    TeamSwitchCard(SessionTeamMembership membership, bool current, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , membership_(std::move(membership))
        , current_(current)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("TeamSwitchCard"));
        setAccessibleName(membership_.leaderName);
        setFixedHeight(kUpper + kStrip);
        shadow_ = new ShadowCaster(this);
        shadow_->setShadows(AppTheme::shadowThemed(this), 12);
        setCursor(current_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    bool isCurrent() const { return current_; }

protected:
    bool acceptsPress() const override { return !current_ && onTap_; }
    void trigger() override
    {
        if (acceptsPress())
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = AppTheme::txtPrimary(this);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        shape.addRoundedRect(box, OrloRadius::kLg, OrloRadius::kLg);
        painter.fillPath(shape, AppTheme::bgCard(this));
        if (current_)
            painter.fillPath(shape, teamPickerAlpha(ink, 0.03));
        // Lower strip with rounded lower corners.
        QPainterPath strip;
        strip.addRect(QRectF(box.left(), kUpper, box.width(), box.bottom() - kUpper));
        painter.fillPath(shape.intersected(strip),
                         current_ ? teamPickerAlpha(ink, 0.03) : teamPickerAlpha(AppTheme::bgSecondary(this), 0.5));
        painter.setPen(QPen(current_ ? teamPickerAlpha(ink, 0.2) : teamPickerAlpha(AppTheme::bdrNeutral(this), 0.12), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        paintPressWash(painter, OrloRadius::kLg);

        const QRectF tile(16, 16, 44, 44);
        QPainterPath tilePath;
        tilePath.addRoundedRect(tile, OrloRadius::kSm, OrloRadius::kSm);
        painter.fillPath(tilePath, current_ ? kTeamPickerDarkTile : AppTheme::bgSecondary(this));
        teamPickerDrawText(painter, tile, teamPickerMonogram(membership_.leaderName),
                           AppTheme::headingSmall().withWeight(600),
                           current_ ? AppTheme::color(this, OrloColor::inkOnAccent) : AppTheme::txtSecondary(this), Qt::AlignCenter);
        const qreal textLeft = tile.right() + 12;
        const qreal textWidth = width() - 16 - textLeft;
        teamPickerDrawText(painter, QRectF(textLeft, 16, textWidth, 24), membership_.leaderName,
                           teamPickerText(17, 600), ink);
        teamPickerDrawText(painter, QRectF(textLeft, 40, textWidth, 20), membership_.leaderEmail,
                           teamPickerText(14, 400), AppTheme::txtSecondary(this));

        // Badges.
        qreal x = 16;
        const qreal badgeTop = kUpper + 8;
        x = paintBadge(painter, x, badgeTop, PermissionUtils::getRoleDisplayName(membership_.role),
                       AppTheme::txtSecondary(this)) + 8;
        const TeamPickerFlags flags(membership_.permissions);
        paintBadge(painter, x, badgeTop,
                   QString::number(PermissionUtils::countEnabledPermissions(flags)) + QStringLiteral(" permissions"),
                   AppTheme::txtTertiary(this));
        if (current_) {
            const TextStyle style = teamPickerText(12, 600);
            const qreal textW = teamPickerTextWidth(QStringLiteral("Current"), style);
            const QRectF label(width() - 16 - textW, kUpper, textW, kStrip);
            teamPickerDrawText(painter, label.adjusted(0, 0, 1, 0), QStringLiteral("Current"), style, ink);
            AppIcons::paintGlyph(painter, QRectF(label.left() - 4 - 14, kUpper + (kStrip - 14) / 2, 14, 14),
                                 QChar(kTeamPickerCheckGlyph), 14, ink);
        }
    }

private:
    static constexpr int kUpper = 76;
    static constexpr int kStrip = 32;

    qreal paintBadge(QPainter& painter, qreal x, qreal top, const QString& text, const QColor& color)
    {
        const TextStyle style = teamPickerText(10, 500);
        const qreal w = teamPickerTextWidth(text, style) + 12;
        const QRectF box(x, top, w, 16);
        QPainterPath path;
        path.addRoundedRect(box, OrloRadius::kXs, OrloRadius::kXs);
        painter.fillPath(path, teamPickerAlpha(color, 0.1));
        teamPickerDrawText(painter, box.adjusted(6, 0, 0, 0), text, style, color);
        return box.right();
    }

    SessionTeamMembership membership_;
    bool current_;
    std::function<void()> onTap_;
    ShadowCaster* shadow_;
};

// The modal's own-workspace card in the fixed blue.
class TeamSwitchOwnCard : public PressableWidget {
public:
    TeamSwitchOwnCard(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("TeamSwitchOwnCard"));
        setAccessibleName(QStringLiteral("Yourself"));
        setFixedHeight(80);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        shape.addRoundedRect(box, OrloRadius::kLg, OrloRadius::kLg);
        painter.fillPath(shape, AppTheme::bgCard(this));
        painter.fillPath(shape, teamPickerAlpha(kTeamPickerBlue, 0.05));
        painter.setPen(QPen(teamPickerAlpha(kTeamPickerBlue, 0.2), 0.5));
        painter.drawPath(shape);
        paintPressWash(painter, OrloRadius::kLg);
        const QRectF tile(16, 16, 48, 48);
        QPainterPath tilePath;
        tilePath.addRoundedRect(tile, OrloRadius::kMd, OrloRadius::kMd);
        painter.fillPath(tilePath, teamPickerAlpha(kTeamPickerBlue, 0.1));
        AppIcons::paintGlyph(painter, tile, QChar(kTeamPickerOwnGlyph), 24, kTeamPickerBlue);
        const qreal left = tile.right() + 16;
        const qreal textWidth = width() - left - 16 - 20 - 8;
        teamPickerDrawText(painter, QRectF(left, 16, textWidth, 24), QStringLiteral("Yourself"), teamPickerText(17, 600),
                           kTeamPickerBlue);
        teamPickerDrawText(painter, QRectF(left, 40, textWidth, 22), QStringLiteral("Your own workspace"),
                           teamPickerText(14, 400), AppTheme::txtSecondary(this));
        AppIcons::paintGlyph(painter, QRectF(width() - 16 - 20, (height() - 20) / 2.0, 20, 20),
                             QChar(kTeamPickerTrailingGlyph), 20, teamPickerAlpha(kTeamPickerBlue, 0.6));
    }

private:
    std::function<void()> onTap_;
};

} // namespace

// ---- shared helpers ---------------------------------------------------------------------------------------

TeamContextViewModel* teamPickerContextOf(const QWidget* widget)
{
    AppScope* scope = AppScope::of(widget);
    return scope ? scope->model<TeamContextViewModel>() : nullptr;
}

bool followTeamContext(QWidget* owner, QPointer<TeamContextViewModel>& followed, std::function<void()> onChange)
{
    TeamContextViewModel* context = teamPickerContextOf(owner);
    if (context == followed)
        return false;
    if (followed)
        QObject::disconnect(followed, nullptr, owner, nullptr);
    followed = context;
    if (context)
        QObject::connect(context, &ChangeNotifier::changed, owner, std::move(onChange));
    return true;
}

void followTeamContextRebuilding(QWidget* owner, QPointer<TeamContextViewModel>& followed, bool& queued,
                                 std::function<void()> rebuild)
{
    const bool changed = followTeamContext(owner, followed, [owner, &queued, rebuild] {
        if (queued)
            return;
        queued = true;
        FrameScheduler::afterFrame(owner, [&queued, rebuild] {
            queued = false;
            rebuild();
        });
    });
    if (changed)
        rebuild();
}

QList<SessionTeamMembership> filterTeamMemberships(const QList<SessionTeamMembership>& memberships, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return memberships;
    QList<SessionTeamMembership> kept;
    for (const SessionTeamMembership& membership : memberships) {
        if (membership.leaderName.toLower().contains(needle) || membership.leaderEmail.toLower().contains(needle))
            kept.append(membership);
    }
    return kept;
}

// ---- AccountInitialsAvatar --------------------------------------------------------------------------------

AccountInitialsAvatar::AccountInitialsAvatar(QString initials, bool filled, qreal size, QWidget* parent)
    : QWidget(parent)
    , initials_(std::move(initials))
    , filled_(filled)
    , size_(size)
{
    setFixedSize(qCeil(size), qCeil(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal AccountInitialsAvatar::fontSizeFor(qreal size)
{
    return qBound(8.0, size * 0.39, 14.0);
}

void AccountInitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, 0.5, size_ - 1, size_ - 1);
    const QColor ink = AppTheme::txtPrimary(this);
    if (filled_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
    } else {
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.setBrush(AppTheme::bgSecondary(this));
    }
    painter.drawEllipse(circle);
    TextStyle style = AppTheme::bodyMedium().withSize(fontSizeFor(size_)).withWeight(500).withLetterSpacing(0).withHeight(1);
    teamPickerDrawText(painter, QRectF(0, 0, size_, size_), initials_, style, filled_ ? AppTheme::bgCard(this) : ink,
                       Qt::AlignCenter);
}

// ---- TeamPersonRow -----------------------------------------------------------------------------------------

TeamPersonRow::TeamPersonRow(TeamPersonRowParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("TeamPersonRow"));
    setAccessibleName(params_.title);
    setAccessibleDescription(params_.subtitle);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    avatar_ = new AccountInitialsAvatar(params_.initials, params_.selected, 28, this);
    avatar_->move(12, 10);
    setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize TeamPersonRow::sizeHint() const
{
    const qreal textHeight = teamPickerText(14, 400).lineHeight() + teamPickerText(12, 400).lineHeight();
    return {TeamSwitcherPanel::kWidth - 12, qMax(48, qCeil(textHeight) + 16)};
}

void TeamPersonRow::trigger()
{
    if (params_.onTap)
        params_.onTap();
}

void TeamPersonRow::enterEvent(QEnterEvent* event)
{
    pointerOver_ = true;
    update();
    PressableWidget::enterEvent(event);
}

void TeamPersonRow::leaveEvent(QEvent* event)
{
    pointerOver_ = false;
    update();
    PressableWidget::leaveEvent(event);
}

void TeamPersonRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    if (params_.selected)
        painter.fillPath(shape, AppTheme::subtleOverlay(this, 0.07));
    if (pointerOver_)
        painter.fillPath(shape, AppTheme::subtleOverlay(this, 0.06));
    avatar_->move(12, (height() - 28) / 2);
    const qreal left = 12 + 28 + 12;
    const qreal right = width() - 12 - (params_.selected ? 16 + 8 : 0);
    const TextStyle title = teamPickerText(14, params_.selected ? 500 : 400);
    const TextStyle subtitle = teamPickerText(12, 400);
    const qreal titleH = title.lineHeight();
    const qreal subtitleH = params_.subtitle.isEmpty() ? 0 : subtitle.lineHeight();
    const qreal top = (height() - titleH - subtitleH) / 2;
    teamPickerDrawText(painter, QRectF(left, top, right - left, titleH), params_.title, title, AppTheme::txtPrimary(this));
    if (subtitleH > 0)
        teamPickerDrawText(painter, QRectF(left, top + titleH, right - left, subtitleH), params_.subtitle, subtitle,
                           AppTheme::txtSecondary(this));
    if (params_.selected)
        AppIcons::paintGlyph(painter, QRectF(width() - 12 - 16, (height() - 16) / 2.0, 16, 16),
                             QChar(kTeamPickerCheckGlyph), 16, AppTheme::txtPrimary(this));
}

// ---- TeamSwitcherPanel -------------------------------------------------------------------------------------

TeamSwitcherPanel::TeamSwitcherPanel(TeamSwitcherPanelParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("TeamSwitcherPanel"));
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageSearchFieldParams searchParams;
    searchParams.controller = &query_;
    searchParams.hintText = searchHint(int(params_.memberships.size()));
    searchParams.fillColor = AppTheme::bgSecondary(this);
    searchParams.compact = true;
    search_ = new PageSearchField(searchParams, this);
    auto* searchBox = new QVBoxLayout;
    searchBox->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kSm);
    searchBox->addWidget(search_);
    column->addLayout(searchBox);
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    constexpr int kListInset = 6;
    listLayout_->setContentsMargins(kListInset, kListInset, kListInset, kListInset);
    listLayout_->setSpacing(OrloSpacing::kXxs);
    scroll_ = teamPickerScrollArea(this, list_);
    column->addWidget(scroll_, 1);
    shadow_ = new ShadowCaster(this);
    shadow_->setShadows(AppTheme::shadowThemedMd(this), 12);
    connect(&query_, &ChangeNotifier::changed, this, &TeamSwitcherPanel::rebuild);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { search_->setFillColor(AppTheme::bgSecondary(this)); });
    rebuild();
}

QString TeamSwitcherPanel::leaderDisplayName(const SessionTeamMembership& membership)
{
    const QString name = membership.leaderName.trimmed();
    if (!name.isEmpty())
        return name;
    const QString local = membership.leaderEmail.section(QLatin1Char('@'), 0, 0).trimmed();
    if (!local.isEmpty())
        return local;
    return QStringLiteral("someone");
}

QString TeamSwitcherPanel::searchHint(int membershipCount)
{
    if (membershipCount <= 0)
        return QStringLiteral("Search workspaces");
    return QStringLiteral("Search %1 %2").arg(membershipCount).arg(membershipCount == 1 ? QStringLiteral("workspace")
                                                                                       : QStringLiteral("workspaces"));
}

QList<TeamPersonRow*> TeamSwitcherPanel::rows() const
{
    QList<TeamPersonRow*> found;
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (auto* row = qobject_cast<TeamPersonRow*>(listLayout_->itemAt(i)->widget()))
            found.append(row);
    }
    return found;
}

QString TeamSwitcherPanel::emptyText() const
{
    return emptyText_;
}

void TeamSwitcherPanel::follow()
{
    if (followTeamContext(this, followed_, [this] { rebuild(); }))
        rebuild();
}

void TeamSwitcherPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
    if (params_.autofocus && !focused_) {
        focused_ = true;
        QPointer<QLineEdit> edit(search_->lineEdit());
        FrameScheduler::afterFrame(this, [edit] {
            if (edit)
                edit->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool TeamSwitcherPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && isVisible())
        follow();
    return QWidget::event(event);
}

void TeamSwitcherPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
    painter.fillPath(shape, AppTheme::bgCard(this));
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.drawPath(shape);
}

void TeamSwitcherPanel::rebuild()
{
    teamPickerClearLayout(listLayout_);
    const std::optional<QString> current = followed_ ? followed_->currentLeaderId() : std::nullopt;
    QPointer<TeamSwitcherPanel> self(this);
    if (params_.showOwnRow) {
        const bool ownCurrent = !current.has_value();
        TeamPersonRowParams own;
        own.title = QStringLiteral("Yourself");
        own.subtitle = QStringLiteral("Your own workspace");
        own.initials = ElegantAvatar::initials(params_.ownDisplayName);
        own.selected = ownCurrent;
        if (!ownCurrent)
            own.onTap = [self] {
                if (self)
                    self->choose(std::nullopt);
            };
        listLayout_->addWidget(new TeamPersonRow(own, list_));
        auto* ridge = new ElegantRidge(0, 0, list_);
        ridge->setFixedHeight(2);
        listLayout_->addWidget(ridge);
    }
    const QList<SessionTeamMembership> shown = filterTeamMemberships(params_.memberships, query_.value());
    for (const SessionTeamMembership& membership : shown) {
        const QString name = leaderDisplayName(membership);
        TeamPersonRowParams row;
        row.title = name;
        row.subtitle = membership.leaderEmail;
        row.initials = ElegantAvatar::initials(name);
        row.selected = current && membership.leaderId == *current;
        if (!row.selected)
            row.onTap = [self, membership] {
                if (self)
                    self->choose(membership);
            };
        listLayout_->addWidget(new TeamPersonRow(row, list_));
    }
    emptyText_.clear();
    if (shown.isEmpty()) {
        emptyText_ = params_.memberships.isEmpty() ? QStringLiteral("No workspaces to show yet")
                                                   : QStringLiteral("No workspaces match your search");
        listLayout_->addWidget(teamPickerEmptyLabel(emptyText_, list_));
    }
    listLayout_->addStretch(1);
    // New rows count for the height only once shown.
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (QWidget* widget = listLayout_->itemAt(i)->widget())
            widget->show();
    }
    // The rows form one group: the arrow keys move the focus up and down the list.
    delete list_->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    auto* group = new QButtonGroup(list_);
    group->setExclusive(false);
    for (TeamPersonRow* person : rows())
        group->addButton(person);
    listLayout_->invalidate();
    search_->setFillColor(AppTheme::bgSecondary(this));
    const int wanted = 12 + search_->sizeHint().height() + 8 + listLayout_->sizeHint().height() + 2;
    setFixedHeight(qMin(kMaxHeight, wanted));
}

void TeamSwitcherPanel::choose(std::optional<SessionTeamMembership> membership)
{
    teamPickerChoose(this, membership);
}

// ---- TeamSwitchModal ---------------------------------------------------------------------------------------

TeamSwitchModal::TeamSwitchModal(QList<SessionTeamMembership> memberships, QWidget* parent)
    : QWidget(parent)
    , memberships_(std::move(memberships))
{
    setObjectName(QStringLiteral("TeamSwitchModal"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageSearchFieldParams searchParams;
    searchParams.controller = &query_;
    searchParams.hintText = QStringLiteral("Search workspaces");
    search_ = new PageSearchField(searchParams, this);
    auto* searchBox = new QVBoxLayout;
    searchBox->setContentsMargins(OrloSpacing::kXl, 0, OrloSpacing::kXl, OrloSpacing::kMd);
    searchBox->addWidget(search_);
    column->addLayout(searchBox);
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(OrloSpacing::kXl, 0, OrloSpacing::kXl, OrloSpacing::kLg);
    listLayout_->setSpacing(0);
    scroll_ = teamPickerScrollArea(this, list_);
    column->addWidget(scroll_, 1);
    connect(&query_, &ChangeNotifier::changed, this, &TeamSwitchModal::rebuild);
    rebuild();
}

QList<QWidget*> TeamSwitchModal::cards() const
{
    QList<QWidget*> found;
    for (int i = 0; i < listLayout_->count(); ++i) {
        QWidget* widget = listLayout_->itemAt(i)->widget();
        if (widget && widget->objectName() == QLatin1String("TeamSwitchCard"))
            found.append(widget);
    }
    return found;
}

QString TeamSwitchModal::emptyText() const
{
    return emptyText_;
}

void TeamSwitchModal::follow()
{
    if (followTeamContext(this, followed_, [this] { rebuild(); }))
        rebuild();
}

void TeamSwitchModal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

bool TeamSwitchModal::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && isVisible())
        follow();
    return QWidget::event(event);
}

void TeamSwitchModal::rebuild()
{
    teamPickerClearLayout(listLayout_);
    const std::optional<QString> current = followed_ ? followed_->currentLeaderId() : std::nullopt;
    QPointer<TeamSwitchModal> self(this);
    const QList<SessionTeamMembership> shown = filterTeamMemberships(memberships_, query_.value());
    // The cards form one group: the arrow keys move the focus up and down the list.
    delete list_->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    auto* group = new QButtonGroup(list_);
    group->setExclusive(false);
    for (int i = 0; i < shown.size(); ++i) {
        const SessionTeamMembership& membership = shown[i];
        const bool isCurrent = current && membership.leaderId == *current;
        if (i > 0)
            listLayout_->addSpacing(12);
        auto* card = new TeamSwitchCard(membership, isCurrent, [self, membership] {
            if (self)
                self->choose(membership);
        }, list_);
        group->addButton(card);
        listLayout_->addWidget(card);
    }
    emptyText_.clear();
    if (shown.isEmpty()) {
        emptyText_ = QStringLiteral("No workspaces match your search");
        listLayout_->addWidget(teamPickerEmptyLabel(emptyText_, list_));
    }
    listLayout_->addSpacing(OrloSpacing::kLg);
    auto* line = new QWidget(list_);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, teamPickerAlpha(AppTheme::bdrNeutral(this), 0.1));
    line->setPalette(palette);
    listLayout_->addWidget(line);
    listLayout_->addSpacing(16);
    auto* own = new TeamSwitchOwnCard([self] {
        if (self)
            self->choose(std::nullopt);
    }, list_);
    group->addButton(own);
    ownCard_ = own;
    listLayout_->addWidget(ownCard_);
    listLayout_->addSpacing(OrloSpacing::kSm);
    listLayout_->addStretch(1);
}

void TeamSwitchModal::choose(std::optional<SessionTeamMembership> membership)
{
    teamPickerChoose(this, membership);
}

// ---- TeamPill -----------------------------------------------------------------------------------------------

TeamPill::TeamPill(std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("TeamPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    shadow_ = new ShadowCaster(this);
    shadow_->setShadows(AppTheme::shadowThemed(this), 18);
    setCursor(Qt::PointingHandCursor);
}

QList<SessionTeamMembership> TeamPill::memberships() const
{
    if (const auto& session = AuthService::instance().cachedSessionContext())
        return session->openMemberships();
    if (followed_ && followed_->availableTeams())
        return *followed_->availableTeams();
    return {};
}

bool TeamPill::isEmpty() const
{
    const bool hasTeam = followed_ && followed_->currentTeam();
    return memberships().isEmpty() && !hasTeam;
}

QString TeamPill::label() const
{
    if (followed_ && followed_->currentTeam())
        return followed_->currentTeam()->leaderName;
    return QStringLiteral("yourself");
}

bool TeamPill::showsChevron() const
{
    return memberships().size() >= 2;
}

QSize TeamPill::sizeHint() const
{
    if (isEmpty())
        return {0, 0};
    const bool hasTeam = followed_ && followed_->currentTeam();
    qreal width = 12 + (hasTeam ? 24 : 16) + 6 + teamPickerTextWidth(label(), teamPickerText(14, 600)) + 12;
    if (showsChevron())
        width += 4 + 16;
    return {qMin(qCeil(width), 320), 36};
}

void TeamPill::follow()
{
    const bool changed = followTeamContext(this, followed_, [this] {
        updateGeometry();
        setFixedSize(sizeHint());
        update();
    });
    if (!changed)
        return;
    setFixedSize(sizeHint());
    update();
}

void TeamPill::showEvent(QShowEvent* event)
{
    PressableWidget::showEvent(event);
    follow();
}

bool TeamPill::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        follow();
    return PressableWidget::event(event);
}

void TeamPill::trigger()
{
    if (onTap_)
        onTap_();
}

void TeamPill::paintEvent(QPaintEvent*)
{
    if (isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, AppTheme::bgCard(this));
    painter.setPen(QPen(teamPickerAlpha(AppTheme::bdrNeutral(this), 0.15), 0.5));
    painter.drawPath(shape);
    paintPressWash(painter, height() / 2.0);
    qreal x = 12;
    const qreal mid = height() / 2.0;
    if (followed_ && followed_->currentTeam()) {
        const QRectF circle(x, mid - 12, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTeamPickerDarkTile);
        painter.drawEllipse(circle);
        teamPickerDrawText(painter, circle, teamPickerMonogram(followed_->currentTeam()->leaderName),
                           teamPickerText(11, 600), AppTheme::color(this, OrloColor::inkOnAccent), Qt::AlignCenter);
        x += 24;
    } else {
        AppIcons::paintGlyph(painter, QRectF(x, mid - 8, 16, 16), QChar(kTeamPickerOwnGlyph), 16, AppTheme::txtSecondary(this));
        x += 16;
    }
    x += 6;
    const qreal chevron = showsChevron() ? 4 + 16 : 0;
    teamPickerDrawText(painter, QRectF(x, 0, width() - 12 - chevron - x, height()), label(), teamPickerText(14, 600),
                       AppTheme::txtPrimary(this));
    if (showsChevron())
        AppIcons::paintGlyph(painter, QRectF(width() - 12 - 16, mid - 8, 16, 16), QChar(kTeamPickerChevronGlyph), 16,
                             AppTheme::txtSecondary(this));
}
