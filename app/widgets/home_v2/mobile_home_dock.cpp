#include "widgets/home_v2/mobile_home_dock.h"

#include "services/auth/auth_service.h"
#include "shell/role_based_navigation.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/image_loader.h"
#include "toolkit/router.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/home_v2/breathing_monogram.h"
#include "widgets/dashboard/assign_places_sheet.h"
#include "widgets/shell/scope_menus.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDockSetupGlyph = 0xE19F;      // user
constexpr char16_t kDockWorkingForGlyph = 0xE1A4; // users

// The setup slot: the user's picture in a 34 px circle (the glyph until it arrives, and when it fails).
class DockSetupButton : public PressableWidget {
public:
    DockSetupButton(std::optional<QString> avatarUrl, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("dock-setup-disc"));
        setAccessibleName(QStringLiteral("Setup"));
        setToolTip(QStringLiteral("Setup"));
        setFixedSize(MobileHomeDock::kSlot, MobileHomeDock::kSlot);
        if (avatarUrl && !avatarUrl->isEmpty()) {
            const QUrl url(*avatarUrl);
            if (auto cached = ImageLoader::instance().cached(url)) {
                picture_ = *cached;
            } else {
                ImageLoader::instance().load(url, this, [this](const ImageLoadResult& result) {
                    if (result.ok()) {
                        picture_ = result.image;
                        update();
                    }
                });
            }
        }
    }
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(2, 2, -2, -2); }
    qreal focusRingRadius() const override { return 22; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF touch = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this));
            p.drawEllipse(touch);
        }
        const QRectF disc(rect().center().x() - 16.5, rect().center().y() - 16.5, 34, 34);
        if (!picture_.isNull()) {
            QPainterPath clip;
            clip.addEllipse(disc);
            p.setClipPath(clip);
            const QImage cover = picture_.scaled(QSize(34, 34) * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                                 Qt::SmoothTransformation);
            const QRectF source((cover.width() - 34 * devicePixelRatioF()) / 2, (cover.height() - 34 * devicePixelRatioF()) / 2,
                                34 * devicePixelRatioF(), 34 * devicePixelRatioF());
            p.drawImage(disc, cover, source);
            return;
        }
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kDockSetupGlyph), 24, AppTheme::txtSecondary(this));
    }

private:
    std::function<void()> onTap_;
    QImage picture_;
};

// The working-for slot: the current team's initial, the own-workspace glyph, or nothing.
class DockWorkingForButton : public PressableWidget {
public:
    DockWorkingForButton(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setFixedSize(MobileHomeDock::kSlot, MobileHomeDock::kSlot);
    }

    // `leaderName` none: no current team; `empty`: the slot shows nothing.
    void setState(bool empty, std::optional<QString> leaderName)
    {
        empty_ = empty;
        leaderName_ = std::move(leaderName);
        setFocusPolicy(empty_ ? Qt::NoFocus : Qt::StrongFocus);
        const QString name = leaderName_ ? QStringLiteral("Working for ") + *leaderName_ : QStringLiteral("Working for yourself");
        setAccessibleName(empty_ ? QString() : name);
        setToolTip(empty_ ? QString() : name);
        update();
    }
    bool isEmptySlot() const { return empty_; }
    // The letter in the circle ("T" for an empty leader name).
    QString initial() const
    {
        const QString name = leaderName_.value_or(QString()).trimmed();
        return name.isEmpty() ? QStringLiteral("T") : name.left(1).toUpper();
    }

protected:
    bool acceptsPress() const override { return !empty_ && static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return 22; }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(2, 2, -2, -2); }
    void paintEvent(QPaintEvent*) override
    {
        if (empty_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this));
            p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        }
        if (!leaderName_) {
            AppIcons::paintGlyph(p, QRectF(rect()), QChar(kDockWorkingForGlyph), 24, AppTheme::txtSecondary(this));
            return;
        }
        const QRectF disc(rect().center().x() - 16.5, rect().center().y() - 16.5, 34, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::txtPrimary(this));
        p.drawEllipse(disc);
        p.setPen(AppTheme::bgCard(this));
        p.setFont(AppTheme::plainText(12, 600).font());
        p.drawText(disc, Qt::AlignCenter, initial());
    }

private:
    std::function<void()> onTap_;
    bool empty_ = true;
    std::optional<QString> leaderName_;
};

} // namespace

MobileHomeDock::MobileHomeDock(MobileHomeDockParams params, QWidget* parent, ScopeContextViewModel* scope,
                               TeamContextViewModel* team)
    : QWidget(parent)
    , params_(std::move(params))
    , scope_(scope)
    , team_(team)
    , monogram_(new BreathingMonogram(false, kMonogram, this))
    , focusFade_(new AnimatedValue(0, 200, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("mobileHomeDock"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    inbox_ = new ElegantIconButton({ .svgAsset = QStringLiteral("assets/icons/ccc.svg"), .tooltip = QStringLiteral("Inbox"),
                                     .onPressed = [this] { if (params_.onInbox) params_.onInbox(); },
                                     .size = 20, .filled = false }, this);
    focus_ = new ElegantIconButton({ .svgAsset = QStringLiteral("assets/icons/target.svg"),
                                     .tooltip = QStringLiteral("What you run"),
                                     .onPressed = [this] { openScopeSwitcherSheet(); }, .size = 20, .filled = false }, this);
    auto* fade = new QGraphicsOpacityEffect(focus_);
    fade->setOpacity(0);
    focus_->setGraphicsEffect(fade);
    connect(focusFade_, &AnimatedValue::changed, this, [this, fade] { fade->setOpacity(focusFade_->value()); });
    if (ScopeContextViewModel* model = this->scope())
        connect(model, &ChangeNotifier::changed, this, [this] { syncFocus(); });
    if (TeamContextViewModel* model = this->team())
        connect(model, &ChangeNotifier::changed, this, [this] { rebuildSlots(); });
    rebuildSlots();
    syncFocus();
}

ScopeContextViewModel* MobileHomeDock::scope() const
{
    if (scope_)
        return scope_;
    if (AppScope* appScope = AppScope::of(this))
        return appScope->model<ScopeContextViewModel>();
    return nullptr;
}

TeamContextViewModel* MobileHomeDock::team() const
{
    if (team_)
        return team_;
    if (AppScope* appScope = AppScope::of(this))
        return appScope->model<TeamContextViewModel>();
    return nullptr;
}

void MobileHomeDock::setParams(MobileHomeDockParams params)
{
    const bool slotsChanged = params.avatarUrl != params_.avatarUrl || params.showWorkingFor != params_.showWorkingFor;
    params_ = std::move(params);
    monogram_->setBreathing(params_.working);
    if (slotsChanged)
        rebuildSlots();
    setFixedHeight(dockHeight());
    place();
    update();
}

void MobileHomeDock::rebuildSlots()
{
    delete setup_;
    setup_ = new DockSetupButton(params_.avatarUrl, [this] { if (params_.onSetup) params_.onSetup(); }, this);
    setup_->show();
    if (!workingFor_) {
        workingFor_ = new DockWorkingForButton([this] { if (params_.onWorkingFor) params_.onWorkingFor(); }, this);
        workingFor_->show();
    }
    // The memberships: the session's, else the team model's; the current team is the team model's.
    std::optional<QString> leader;
    bool hasMemberships = false;
    if (const auto& session = AuthService::instance().cachedSessionContext(); session && session->teamMemberships)
        hasMemberships = !session->teamMemberships->isEmpty();
    if (TeamContextViewModel* model = team()) {
        if (!hasMemberships)
            hasMemberships = model->availableTeams() && !model->availableTeams()->isEmpty();
        if (model->currentTeam())
            leader = model->currentTeam()->leaderName;
    }
    const bool empty = !params_.showWorkingFor || (!hasMemberships && !leader);
    static_cast<DockWorkingForButton*>(workingFor_)->setState(empty, leader);
    monogram_->setBreathing(params_.working);
    setFixedHeight(dockHeight());
    place();
}

void MobileHomeDock::syncFocus()
{
    ScopeContextViewModel* model = scope();
    const bool visible = model && model->hasPicks();
    QString tooltip = QStringLiteral("What you run");
    bool active = false;
    if (model) {
        if (const std::optional<DashboardPick> pick = model->currentPick()) {
            active = true;
            tooltip = pick->label.isEmpty() ? QStringLiteral("Focused") : QStringLiteral("Focused on ") + pick->label;
        }
    }
    ElegantIconButtonParams params = focus_->params();
    params.tooltip = tooltip;
    params.active = active;
    focus_->setParams(params);
    focus_->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    focus_->setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
    focus_->setAccessibleName(visible ? tooltip : QString());
    focusFade_->animateTo(visible ? 1 : 0);
}

qreal MobileHomeDock::focusOpacity() const { return focusFade_->value(); }

void MobileHomeDock::openScopeSwitcherSheet()
{
    QPointer<ScopeContextViewModel> model = scope();
    if (!model)
        return;
    QPointer<MobileHomeDock> self(this);
    auto run = [](QPointer<MobileHomeDock> dock, QPointer<ScopeContextViewModel> scope) -> QCoro::Task<> {
        QWidget* context = dock;
        std::function<void()> afterClose;
        auto builder = [dock, scope, &afterClose](QScrollArea* scroller) -> QWidget* {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(16, 12, 16, 12);
            column->setSpacing(12);
            QPointer<QWidget> inside(body);
            auto closeThen = [inside, &afterClose](std::function<void()> next) {
                afterClose = std::move(next);
                if (inside)
                    dismissElegantSheet(inside);
            };
            if (scope->untaggedCount() > 0) {
                column->addWidget(new UnassignedAccountsLink(scope->untaggedCount(), [closeThen, dock] {
                    closeThen([dock] {
                        if (dock)
                            ErrorHooks::guardDetached(showAssignPlacesSheet(dock));
                    });
                }));
            }
            ScopeSwitcherRowsParams rows;
            rows.bands = scope->bands();
            rows.subjects = scope->operatesSubjects();
            rows.currentToken = scope->currentToken();
            rows.onEverything = [closeThen, scope] {
                closeThen([scope] { if (scope) ErrorHooks::guardDetached(scope->setCurrentToken(std::nullopt)); });
            };
            rows.onPick = [closeThen, scope](const DashboardPick& pick) {
                const QString token = pick.token;
                closeThen([scope, token] { if (scope) ErrorHooks::guardDetached(scope->setCurrentToken(token)); });
            };
            rows.onAddAnother = [closeThen, dock] {
                closeThen([dock] {
                    if (dock)
                        if (Router* router = Router::of(dock))
                            ErrorHooks::guardDetached([](QPointer<Router> r) -> QCoro::Task<> {
                                co_await r->push(QStringLiteral("/profile/operates-subjects"));
                            }(router));
                });
            };
            column->addWidget(new ScopeSwitcherRows(std::move(rows)));
            column->addStretch(1);
            scroller->setWidget(body);
            scroller->setWidgetResizable(true);
            return scroller;
        };
        ElegantDraggableSheetOptions options;
        options.subtitle = QStringLiteral("See everything, or focus on one");
        options.initialSize = 0.45;
        options.maxSize = 0.75;
        co_await showElegantDraggableSheet(builder, context, QStringLiteral("What you run"), options);
        if (afterClose)
            afterClose();
    };
    ErrorHooks::guardDetached(run(self, model));
}

QSize MobileHomeDock::sizeHint() const { return QSize(400, dockHeight()); }

void MobileHomeDock::resizeEvent(QResizeEvent*) { place(); }

void MobileHomeDock::place()
{
    const int top = topOf(params_.topInset);
    setup_->setGeometry(kSide, top, kSlot, kSlot);
    workingFor_->setGeometry(kSide + kSlot, top, kSlot, kSlot);
    // The icon buttons keep their own 44 touch area, centred in their slot.
    const auto centreIn = [top](QWidget* button, int slotLeft) {
        const QSize size = button->sizeHint().boundedTo(QSize(kSlot, kSlot));
        button->setGeometry(slotLeft + (kSlot - size.width()) / 2, top + (kSlot - size.height()) / 2, size.width(), size.height());
    };
    centreIn(inbox_, width() - kSide - kSlot);
    centreIn(focus_, width() - kSide - 2 * kSlot);
    monogram_->move((width() - kMonogram) / 2, top + (kDip + kSlot - kMonogram) / 2 + 3);
}

QPainterPath MobileHomeDock::edgePath(qreal w, qreal y)
{
    QPainterPath path(QPointF(0, y));
    path.lineTo(w / 2 - 64, y);
    path.cubicTo(QPointF(w / 2 - 32, y), QPointF(w / 2 - 28.8, y + 18), QPointF(w / 2, y + 18));
    path.cubicTo(QPointF(w / 2 + 28.8, y + 18), QPointF(w / 2 + 32, y), QPointF(w / 2 + 64, y));
    path.lineTo(w, y);
    return path;
}

void MobileHomeDock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal baseline = topOf(params_.topInset) + kSlot;
    const QPainterPath edge = edgePath(width(), baseline);
    QPainterPath fill = edge;
    fill.lineTo(width(), 0);
    fill.lineTo(0, 0);
    fill.closeSubpath();
    const bool dark = AppTheme::isDark(this);
    if (!dark) {
        // A soft shadow under the curved edge: the shape moved 3 down, blurred by stacking faint copies.
        p.setPen(Qt::NoPen);
        for (int i = 6; i >= 1; --i) {
            QColor shade(0, 0, 0, int(255 * 0.07 / 6));
            p.setBrush(shade);
            p.drawPath(fill.translated(0, 3 + i));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bgCard(this));
    p.drawPath(fill);
    if (dark) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
        p.drawPath(edge);
    }
}
