#include "pages/dashboard/home_page_chrome.h"

#include "config/service_locator.h"
#include "services/dashboard/widget_orchestrator.h"
#include "shell/artifact_panel_calls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/dashboard/assign_places_sheet.h"
#include "widgets/home_v2/meditating_loading.h"
#include "widgets/shell/scope_menus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr char16_t kChromeRefreshGlyph = 0xE145;    // refresh-cw
constexpr char16_t kChromeCustomizeGlyph = 0xE245;  // sliders
constexpr char16_t kChromeMoreGlyph = 0xE0B6;       // ellipsis
constexpr char16_t kChromeSparklesGlyph = 0xE0A9;   // sparkles
constexpr char16_t kChromeErrorGlyph = 0xE077;      // circle-alert
constexpr char16_t kChromeEmptyGlyph = 0xE041;      // inbox
constexpr char16_t kChromeAddGlyph = 0xE1F9;        // edit
constexpr qreal kChromeIconSize = 18;
constexpr int kChromeStateInset = 32;
constexpr int kChromeChipInsetX = 24;
constexpr int kChromeChipInsetTop = 12;
constexpr int kChromeChevronSize = 14;
constexpr int kChromeEmptyCircle = 88;
constexpr int kChromeEmptyGlyphSize = 44;
constexpr int kChromeEmptyGap = 20;
constexpr int kChromeEmptyHeadingGap = 6;

// The chip and its chevron: one target that opens the switcher.
class ScopeChipTarget : public PressableWidget {
public:
    ScopeChipTarget(const QString& label, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("scopeChipTarget"));
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        chip_ = new ElegantToneChip(label, ElegantTone::neutral, true, this);
        row->addWidget(chip_);
        auto* chevron = new QWidget(this);
        chevron->setFixedSize(kChromeChevronSize, kChromeChevronSize);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        chevron_ = chevron;
        row->addWidget(chevron);
        chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ElegantToneChip* chip() const { return chip_; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(p, QRectF(chevron_->geometry()), QChar(AppIcons::kChevronDown), kChromeChevronSize,
                             AppTheme::txtSecondary(this));
        p.end();
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onTap_;
    ElegantToneChip* chip_;
    QWidget* chevron_;
};

constexpr int kChromeStateMaxWidth = 520;

// Centres `content` in `parent`: at most 520 wide, so that wrapped lines get the height they need.
QWidget* chromeCentred(QWidget* content, QWidget* parent, int inset)
{
    auto* outer = new QVBoxLayout(parent);
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    content->setMaximumWidth(kChromeStateMaxWidth);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(content, 4);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return content;
}

// Gives a wrapped label the width it may take and the height its lines need at that width.
void chromeFitWrapped(QLabel* label, int width)
{
    if (!label)
        return;
    const int w = std::max(120, std::min(kChromeStateMaxWidth, width));
    const QRect box = label->fontMetrics().boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap | Qt::AlignCenter, label->text());
    label->setFixedSize(w, box.height() + 2);
}

} // namespace

// ---- buttons

ElegantIconButton* makeEditWidgetsButton(std::function<void()> onTap, QWidget* parent)
{
    auto* button = new ElegantIconButton({ .icon = kChromeCustomizeGlyph, .tooltip = QStringLiteral("Customize dashboard"),
                                           .onPressed = std::move(onTap), .size = kChromeIconSize },
                                         parent);
    button->setObjectName(QStringLiteral("dashboardEditWidgets"));
    return button;
}

DashboardRefreshButton::DashboardRefreshButton(std::function<void()> onRefresh, bool spinning, QWidget* parent)
    : PressableWidget(parent)
    , onRefresh_(std::move(onRefresh))
    , spin_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dashboardRefresh"));
    setFixedSize(44, 44);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(kTurnMs);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setSpinning(spinning);
    if (!spinning) {
        setToolTip(QStringLiteral("Refresh dashboard"));
        setAccessibleName(toolTip());
    }
}

void DashboardRefreshButton::setSpinning(bool spinning)
{
    spinning_ = spinning;
    setToolTip(spinning ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh dashboard"));
    setAccessibleName(toolTip());
    if (spinning && spin_->state() != QAbstractAnimation::Running)
        spin_->start();
    else if (!spinning && spin_->state() == QAbstractAnimation::Running)
        spin_->stop();
    if (!spinning)
        clearPointerState();
    update();
}

bool DashboardRefreshButton::isTurning() const
{
    return spin_->state() == QAbstractAnimation::Running;
}

qreal DashboardRefreshButton::angle() const
{
    return isTurning() ? spin_->currentValue().toReal() : 0.0;
}

QSize DashboardRefreshButton::sizeHint() const
{
    return { 44, 44 };
}

void DashboardRefreshButton::trigger()
{
    if (!spinning_ && onRefresh_)
        onRefresh_();
}

QRectF DashboardRefreshButton::focusRingRect() const
{
    const QRectF box(QPointF(0, 0), QSizeF(34, 34));
    return box.translated(QRectF(rect()).center() - box.center()).adjusted(-3, -3, 3, 3);
}

void DashboardRefreshButton::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box(QPointF(0, 0), QSizeF(34, 34));
    box.moveCenter(QRectF(rect()).center());
    if (canPress() && (isHovered() || isPressed())) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
        p.drawEllipse(QRectF(rect()));
    }
    p.setOpacity(spinning_ ? ElegantIconButton::kDisabledOpacity : 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bgSecondary(this));
    p.drawEllipse(box);
    p.translate(box.center());
    p.rotate(angle());
    const QRectF glyph(-kGlyphSize / 2, -kGlyphSize / 2, kGlyphSize, kGlyphSize);
    AppIcons::paintGlyph(p, glyph, QChar(kChromeRefreshGlyph), kGlyphSize, AppTheme::txtSecondary(this));
    p.end();
    PressableWidget::paintEvent(event);
}

// ---- overflow menu

DashboardOverflowMenu::DashboardOverflowMenu(std::function<void()> onReset, TeamContextViewModel* team, QWidget* parent)
    : QWidget(parent)
    , onReset_(std::move(onReset))
    , team_(team)
    , button_(new ElegantIconButton({ .icon = kChromeMoreGlyph, .tooltip = QStringLiteral("More dashboard options"),
                                      .onPressed = [this] { open(); }, .size = kChromeIconSize },
                                    this))
{
    setObjectName(QStringLiteral("dashboardOverflow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
}

QList<ElegantPopupItem<QString>> DashboardOverflowMenu::items(bool demoWorkspace)
{
    QList<ElegantPopupItem<QString>> out;
    out.append({ .value = QString::fromLatin1(kReset), .label = QStringLiteral("Reset to default"),
                 .icon = QChar(kChromeRefreshGlyph) });
    if (demoWorkspace)
        out.append({ .value = QString::fromLatin1(kWhyQuenby), .label = QStringLiteral("Why Quenby"),
                     .icon = QChar(kChromeSparklesGlyph) });
    return out;
}

void DashboardOverflowMenu::open()
{
    TeamContextViewModel* team = team_;
    if (!team) {
        if (AppScope* scope = AppScope::of(this))
            team = scope->model<TeamContextViewModel>();
    }
    const bool demo = team && team->isActiveWorkspaceDemo();
    QPointer<DashboardOverflowMenu> self(this);
    showElegantPopup<QString>(button_, this, items(demo), [self](const QString& value) {
        if (self)
            self->choose(value);
    }, { .align = PopupAlign::end });
}

void DashboardOverflowMenu::choose(const QString& value)
{
    if (value == QLatin1String(kReset)) {
        if (onReset_)
            onReset_();
        return;
    }
    if (value == QLatin1String(kWhyQuenby)) {
        auto& open = ArtifactPanelCalls::instance().openFromUrl;
        if (!open)
            return;
        ErrorHooks::guardDetached(open(QStringLiteral("/demo/pitch-document?format=md"), QStringLiteral("Why Quenby"),
                                       QStringLiteral("markdown"), std::nullopt, std::nullopt));
    }
}

// ---- scope switcher chip

ScopeSwitcherChip::ScopeSwitcherChip(ScopeContextViewModel* scope, QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("scopeSwitcherChip"));
    row_->setContentsMargins(kChromeChipInsetX, kChromeChipInsetTop, kChromeChipInsetX, 0);
    row_->setSpacing(4);
    attach(scope);
}

QString ScopeSwitcherChip::chipLabel(const ScopeContextViewModel& scope)
{
    const std::optional<DashboardPick> pick = scope.currentPick();
    if (!pick)
        return QStringLiteral("Everything you run");
    return pick->label.isEmpty() ? QStringLiteral("Focused") : QStringLiteral("Focused on ") + pick->label;
}

QList<ElegantPopupItem<QString>> ScopeSwitcherChip::switcherItems(const ScopeContextViewModel& scope)
{
    QList<ElegantPopupItem<QString>> out;
    const std::optional<QString> current = scope.currentToken();
    out.append({ .value = QString::fromLatin1(kEverything), .label = QStringLiteral("Everything you run"),
                 .iconAsset = QString::fromLatin1(ScopeMenuRow::kTargetIcon), .selected = !current });
    const bool headings = ScopeSwitcherRows::showBandLabels(scope.bands());
    for (const DashboardPickGroup& band : scope.bands()) {
        bool first = true;
        for (const DashboardPick& pick : band.items) {
            ElegantPopupItem<QString> item;
            item.value = pick.token;
            item.label = pick.hint && !pick.hint->isEmpty() ? pick.label + QStringLiteral(" · ") + *pick.hint : pick.label;
            item.selected = current && *current == pick.token;
            if (headings && first)
                item.sectionLabel = band.label;
            first = false;
            out.append(item);
        }
    }
    out.append({ .value = QString::fromLatin1(kAddAnother),
                 .label = ScopeSwitcherRows::addAnotherLabel(scope.operatesSubjects()), .icon = QChar(kChromeAddGlyph),
                 .dividerAbove = true });
    return out;
}

ElegantToneChip* ScopeSwitcherChip::chip() const
{
    auto* target = static_cast<ScopeChipTarget*>(chip_.data());
    return target ? target->chip() : nullptr;
}

QWidget* ScopeSwitcherChip::manageButton() const
{
    return manage_;
}

void ScopeSwitcherChip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!scope_) {
        if (AppScope* scope = AppScope::of(this))
            attach(scope->model<ScopeContextViewModel>());
    }
}

void ScopeSwitcherChip::attach(ScopeContextViewModel* scope)
{
    if (!scope || scope == scope_)
        return;
    if (scope_)
        disconnect(scope_, nullptr, this, nullptr);
    scope_ = scope;
    connect(scope, &ChangeNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

void ScopeSwitcherChip::rebuild()
{
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    chip_ = nullptr;
    manage_ = nullptr;
    link_ = nullptr;
    if (!scope_ || !scope_->hasPicks()) {
        // No space at all: the body starts at the top.
        row_->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    row_->setContentsMargins(kChromeChipInsetX, kChromeChipInsetTop, kChromeChipInsetX, 0);
    chip_ = new ScopeChipTarget(chipLabel(*scope_), [this] { openSwitcher(); }, this);
    row_->addWidget(chip_, 0, Qt::AlignVCenter);
    manage_ = new ElegantIconButton({ .icon = kChromeCustomizeGlyph, .tooltip = QStringLiteral("Manage what you run"),
                                      .onPressed = [this] { navigate(QString::fromLatin1(kManageRoute)); },
                                      .size = kChromeIconSize, .compact = true },
                                    this);
    row_->addWidget(manage_, 0, Qt::AlignVCenter);
    if (scope_->untaggedCount() > 0) {
        QPointer<ScopeSwitcherChip> self(this);
        link_ = new UnassignedAccountsLink(scope_->untaggedCount(), [self] {
            if (self)
                ErrorHooks::guardDetached(showAssignPlacesSheet(self));
        }, this);
        row_->addSpacing(4);
        row_->addWidget(link_, 0, Qt::AlignVCenter);
    }
    row_->addStretch(1);
}

void ScopeSwitcherChip::openSwitcher()
{
    if (!scope_ || !chip_)
        return;
    QPointer<ScopeSwitcherChip> self(this);
    showElegantPopup<QString>(chip_, this, switcherItems(*scope_), [self](const QString& value) {
        if (self)
            self->choose(value);
    }, { .menuWidth = kMenuWidth });
}

void ScopeSwitcherChip::choose(const QString& value)
{
    if (value == QLatin1String(kAddAnother)) {
        navigate(QString::fromLatin1(kManageRoute));
        return;
    }
    if (!scope_)
        return;
    if (value == QLatin1String(kEverything))
        ErrorHooks::guardDetached(scope_->setCurrentToken(std::nullopt));
    else
        ErrorHooks::guardDetached(scope_->setCurrentToken(value));
}

void ScopeSwitcherChip::navigate(const QString& location)
{
    if (Router* router = Router::of(this))
        router->go(location);
}

// ---- states

DashboardCompiling::DashboardCompiling(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardCompiling"));
    chromeCentred(new MeditatingLoading(this), this, 0);
}

DashboardError::DashboardError(const QString& message, QWidget* parent)
    : QWidget(parent)
    , message_(message)
{
    setObjectName(QStringLiteral("dashboardError"));
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* icon = new ThemedLabel(QString(QChar(kChromeErrorGlyph)),
                                 [](const QWidget*) {
                                     TextStyle style;
                                     style.family = AppIcons::glyphFont(48).family();
                                     style.size = 48;
                                     return style;
                                 },
                                 [](const QWidget* c) {
                                     QColor color = AppTheme::txtSecondary(c);
                                     color.setAlphaF(0.5);
                                     return color;
                                 });
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(QString());
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new ThemedLabel(message, [](const QWidget*) { return AppTheme::plainText(16, 400); },
                                 [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    text->setObjectName(QStringLiteral("dashboardErrorMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    chromeCentred(column, this, kChromeStateInset);
}

DashboardEmpty::DashboardEmpty(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardEmpty"));
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* circle = new QWidget(column);
    circle->setObjectName(QStringLiteral("dashboardEmptyCircle"));
    circle->setFixedSize(kChromeEmptyCircle, kChromeEmptyCircle);
    layout->addWidget(circle, 0, Qt::AlignHCenter);
    layout->addSpacing(kChromeEmptyGap);
    auto* title = new ThemedLabel(QString::fromLatin1(kTitle), [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(kChromeEmptyHeadingGap);
    auto* line = new ThemedLabel(QString::fromUtf8(kLine), [](const QWidget*) { return AppTheme::plainText(14, 400); },
                                 [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    line->setObjectName(QStringLiteral("dashboardEmptyLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line, 0, Qt::AlignHCenter);
    chromeCentred(column, this, kChromeStateInset);
}

void DashboardError::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chromeFitWrapped(findChild<QLabel*>(QStringLiteral("dashboardErrorMessage")), width() - 2 * kChromeStateInset);
}

void DashboardEmpty::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chromeFitWrapped(findChild<QLabel*>(QStringLiteral("dashboardEmptyLine")), width() - 2 * kChromeStateInset);
}

void DashboardEmpty::paintEvent(QPaintEvent*)
{
    const QWidget* circle = findChild<QWidget*>(QStringLiteral("dashboardEmptyCircle"));
    if (!circle)
        return;
    const QRectF box(circle->mapTo(this, QPoint(0, 0)), QSizeF(circle->size()));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppTheme::txtPrimary(this);
    fill.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(box);
    const QRectF glyph(box.center() - QPointF(kChromeEmptyGlyphSize / 2.0, kChromeEmptyGlyphSize / 2.0),
                       QSizeF(kChromeEmptyGlyphSize, kChromeEmptyGlyphSize));
    AppIcons::paintGlyph(p, glyph, QChar(kChromeEmptyGlyph), kChromeEmptyGlyphSize, AppTheme::txtPrimary(this));
}

// ---- reset

QCoro::Task<> resetDashboard(QWidget* page, DashboardConfigViewModel* config, std::function<void()> refresh)
{
    QPointer<QWidget> alive(page);
    QPointer<DashboardConfigViewModel> model(config);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Resets your layout to the default for this account. Your customizations will be discarded.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    const QString confirmLabel = QStringLiteral("Reset");
    const QString title = QStringLiteral("Reset dashboard?");
    const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, page, title, options);
    if (!answer.value_or(false) || !alive || !model)
        co_return;
    const bool reset = co_await model->resetToSeed();
    if (!alive)
        co_return;
    if (!reset) {
        const std::optional<QString> error = model ? model->error() : std::nullopt;
        showError(alive, error && !error->isEmpty() ? *error : QStringLiteral("Couldn't reset dashboard"));
        co_return;
    }
    auto* orchestrator = qobject_cast<WidgetOrchestrator*>(ServiceLocator::instance().widgetOrchestrator());
    if (!orchestrator)
        co_return;
    orchestrator->clearModuleDataInMemory();
    if (refresh)
        refresh();
}
