#include "widgets/decisions/decision_rule_deck.h"

#include "models/decision.h"
#include "pages/decisions/decision_scope_page.h"
#include "services/decisions/decision_repository.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/decision_display_utils.h"
#include "utils/figure_wording.h"
#include "utils/url_helpers.h"
#include "widgets/decisions/decision_edit_state.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace {

ThemedLabel* deckLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name = nullptr)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

QString statusWord(DecisionStatus status)
{
    switch (status) {
    case DecisionStatus::PAUSED: return QStringLiteral("Paused");
    case DecisionStatus::COMPLETED: return QStringLiteral("Completed");
    case DecisionStatus::ARCHIVED: return QStringLiteral("Archived");
    case DecisionStatus::ACTIVE: break;
    }
    return QStringLiteral("Active");
}

QString compact(qint64 n)
{
    return DeckStat::count(double(n), QString()).value;
}

} // namespace

DecisionRuleDeck::DecisionRuleDeck(DecisionEditState* state, bool canManage, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , canManage_(canManage)
    , deck_(new ElegantCommandDeck)
{
    setObjectName(QStringLiteral("decisionRuleDeck"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(deck_);
    if (state_)
        connect(state_, &DecisionEditState::changed, this, [this] { rebuild(); });
    rebuild();
}

DecisionRuleDeck::~DecisionRuleDeck() = default;

QStringList DecisionRuleDeck::placesOf(const Decision& decision)
{
    return decision.boundToLabels.isEmpty() ? QStringList { QStringLiteral("Everywhere") } : decision.boundToLabels;
}

QString DecisionRuleDeck::tellTooltip() const
{
    if (!state_ || !state_->decision())
        return {};
    const Decision& decision = *state_->decision();
    if (state_->tellsBusy())
        return QStringLiteral("One moment — still working on this");
    if (decision.tellsNow())
        return QStringLiteral("Telling you right away when Orlo is sure — tap to just list these");
    if (decision.hasTell())
        return QStringLiteral("Listing these on your alerts page — tap to be told right away");
    return QStringLiteral("Not telling you about these — tap to be told right away");
}

void DecisionRuleDeck::rebuild()
{
    const QPointer<DecisionRuleDeck> self(this);
    ElegantCommandDeckParams params;
    if (!state_ || !state_->decision()) {
        params.stats = { { .value = QStringLiteral("…"), .label = QStringLiteral("Things I do") },
                         { .value = QStringLiteral("…"), .label = QStringLiteral("Times fired") },
                         { .value = QStringLiteral("…"), .label = QStringLiteral("Importance") } };
        if (canManage_) {
            params.leading = new ShimmerLoader({ .width = 88, .height = 36 });
        }
        params.trailing = new ShimmerLoader({ .width = 160, .height = 36 });
        deck_->setParams(std::move(params));
        return;
    }
    const Decision& decision = *state_->decision();
    const bool filtersOut = decision.filtersOut == std::optional<bool>(true);
    if (decision.status != DecisionStatus::ACTIVE)
        params.stats.append({ .value = statusWord(decision.status), .label = QStringLiteral("Not running") });
    const qsizetype actions = decision.actions.size();
    params.stats.append({ .value = compact(actions), .label = actions == 1 ? QStringLiteral("Thing I do") : QStringLiteral("Things I do") });
    QString fired = (decision.triggerCount == 1 ? QStringLiteral("Time") : QStringLiteral("Times")) + QStringLiteral(" fired");
    if (ResponsiveUtils::isExpanded(this) && decision.triggerCount >= 1 && decision.lastTriggeredAt)
        fired += QStringLiteral(" · last ") + formatRelativeTime(decision.lastTriggeredAt);
    params.stats.append({ .value = compact(decision.triggerCount), .label = fired });
    if (!filtersOut) {
        DeckStat importance { .value = decisionImportanceWord(decision.relevanceScore), .label = QStringLiteral("Importance") };
        if (canManage_) {
            importance.onTap = [self] {
                if (self)
                    self->openFloorPopup();
            };
            importance.key = QStringLiteral("ruleDeckImportance");
        }
        params.stats.append(importance);
    }
    params.actions.append({ .icon = char16_t(AppIcons::forActionIconKey(QStringLiteral("watch")).unicode()),
                            .tooltip = QStringLiteral("See when it fired"),
                            .onTap = [self] {
                                if (!self || !self->state_ || !self->state_->decision())
                                    return;
                                const QString id = self->state_->decision()->id;
                                if (Router* router = Router::of(self); router && DecisionRepository::isUsableId(id))
                                    ErrorHooks::guardDetached([](Router* r, QString to) -> QCoro::Task<> { co_await r->push(to); }(
                                        router, QStringLiteral("/decisions/") + url::pathSegment(id) + QStringLiteral("/activity")));
                            } });

    if (canManage_) {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kXs);
        const bool active = decision.status == DecisionStatus::ACTIVE;
        auto* status = new ElegantIconButton({ .icon = AppIcons::forActionIconKey(active ? QStringLiteral("pause") : QStringLiteral("play")).unicode(),
                                               .tooltip = active ? QStringLiteral("Pause this decision") : QStringLiteral("Turn this decision back on"),
                                               .onPressed = statusWriting_ ? std::function<void()>() : std::function<void()>([self] {
                                                   if (self)
                                                       ErrorHooks::guardDetached(self->toggleStatus());
                                               }) });
        status->setObjectName(QStringLiteral("ruleDeckStatus"));
        row->addWidget(status);
        auto* remove = new ElegantIconButton({ .icon = AppIcons::forActionIconKey(QStringLiteral("remove")).unicode(),
                                               .tooltip = QStringLiteral("Delete this decision"),
                                               .onPressed = [self] {
                                                   if (self)
                                                       ErrorHooks::guardDetached(self->deleteDecision());
                                               } });
        remove->setObjectName(QStringLiteral("ruleDeckDelete"));
        row->addWidget(remove);
        params.leading = group;
    }

    auto* trailing = new QWidget;
    auto* trail = new QHBoxLayout(trailing);
    trail->setContentsMargins(0, 0, 0, 0);
    trail->setSpacing(OrloSpacing::kSm);
    const QStringList places = placesOf(decision);
    auto* chip = new TextActionButton({ .onPressed = canManage_ ? std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->openScopeEditor());
    }) : std::function<void()>() });
    auto* chipColumn = new QWidget;
    auto* chipLines = new QVBoxLayout(chipColumn);
    chipLines->setContentsMargins(0, 0, 0, 0);
    chipLines->setSpacing(0);
    chipLines->addWidget(deckLabel(QStringLiteral("Where"), [](const QWidget*) { return AppTheme::labelSmall(); },
                                   [](const QWidget* c) { return AppTheme::txtTertiary(c); }));
    auto* value = deckLabel(decisionPlacesSummary(places), [](const QWidget*) { return AppTheme::labelLarge(); },
                            [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "ruleDeckPlaces");
    value->setMaximumWidth(260);
    chipLines->addWidget(value);
    chip->setChild(chipColumn);
    QStringList tip;
    if (places.size() > 2)
        tip.append(places.join(QStringLiteral(", ")));
    if (canManage_)
        tip.append(QStringLiteral("Change where this decision applies"));
    chip->setToolTip(tip.join(QLatin1Char('\n')));
    chip->setAccessibleName(QStringLiteral("Where: ") + decisionPlacesSummary(places));
    chip->setObjectName(QStringLiteral("ruleDeckWhere"));
    trail->addWidget(chip);
    if (!filtersOut) {
        const bool now = decision.tellsNow();
        const bool busy = state_->tellsBusy();
        auto* tell = new ElegantIconButton({ .icon = AppIcons::forActionIconKey(QStringLiteral("react")).unicode(),
                                             .tooltip = tellTooltip(),
                                             .onPressed = canManage_ && !busy ? std::function<void()>([self, now] {
                                                 if (self && self->state_)
                                                     ErrorHooks::guardDetached(self->state_->setTellsNow(!now));
                                             }) : std::function<void()>(),
                                             .active = now,
                                             .dot = now });
        tell->setObjectName(QStringLiteral("ruleDeckTell"));
        trail->addWidget(tell);
    }
    params.trailing = trailing;
    deck_->setParams(std::move(params));
}

QCoro::Task<> DecisionRuleDeck::toggleStatus()
{
    if (!canManage_ || !state_ || !state_->decision() || statusWriting_)
        co_return;
    const QPointer<DecisionRuleDeck> self(this);
    const QPointer<DecisionEditState> state(state_);
    statusWriting_ = true;
    rebuild();
    const Decision shown = *state_->decision();
    const DecisionStatus target = shown.status == DecisionStatus::ACTIVE ? DecisionStatus::PAUSED : DecisionStatus::ACTIVE;
    ++state_->writeCounter;
    std::optional<Decision> answer;
    try {
        answer = co_await state_->repository().toggleDecisionStatus(shown.id, target);
    } catch (const std::exception& error) {
        qCDebug(lcDecisions).noquote() << QStringLiteral("[DecisionDetailPage] Error toggling status: ") + QString::fromUtf8(error.what());
        if (self) {
            self->statusWriting_ = false;
            self->rebuild();
            showError(self, QStringLiteral("Couldn't update this decision"));
        }
        co_return;
    }
    if (!self || !state)
        co_return;
    statusWriting_ = false;
    if (!answer) {
        rebuild();
        showError(this, QStringLiteral("Couldn't update this decision"));
        co_return;
    }
    state->setDecision(answer->keepingReadsOf(state->decision()));
    rebuild();
    if (target == DecisionStatus::PAUSED)
        showWarning(this, QStringLiteral("Decision paused"));
    else
        showSuccess(this, QStringLiteral("Decision turned on"));
    if (state->quietReload)
        co_await state->quietReload();
}

QCoro::Task<> DecisionRuleDeck::deleteDecision()
{
    if (!canManage_ || !state_ || !state_->decision())
        co_return;
    const QPointer<DecisionRuleDeck> self(this);
    const QString id = state_->decision()->id;
    const std::optional<bool> confirmed = co_await showElegantConfirm(
        QStringLiteral("Delete"), this, QStringLiteral("Delete this decision?"),
        { .body = QStringLiteral("I'll stop watching for this. This can't be undone."), .destructive = true });
    if (!self || confirmed != std::optional<bool>(true) || !state_)
        co_return;
    bool deleted = false;
    try {
        deleted = co_await state_->repository().deleteDecision(id);
    } catch (const std::exception& error) {
        qCDebug(lcDecisions).noquote() << QStringLiteral("[DecisionDetailPage] Error deleting decision: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!deleted) {
        showError(this, QStringLiteral("Couldn't delete this decision"));
        co_return;
    }
    showSuccess(this, QStringLiteral("Decision deleted"));
    if (Router* router = Router::of(this))
        router->go(QStringLiteral("/decisions"));
}

QCoro::Task<> DecisionRuleDeck::setRelevanceScore(int score)
{
    if (!canManage_ || !state_ || !state_->decision() || state_->decision()->relevanceScore == score)
        co_return;
    const QPointer<DecisionRuleDeck> self(this);
    const QPointer<DecisionEditState> state(state_);
    const Decision kept = *state_->decision();
    const quint64 generation = ++importanceGeneration_;
    state_->setDecision(kept.copyWith({ .relevanceScore = score }));
    ++state_->writeCounter;
    DecisionUpdate update;
    update.relevanceScore = score;
    std::optional<Decision> answer;
    try {
        answer = co_await state_->repository().updateDecision(kept.id, std::move(update));
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionDetailPage] Error saving importance: ") + QString::fromUtf8(error.what());
    }
    // A newer importance write owns what is shown now; this answer is stale.
    if (!self || !state || generation != importanceGeneration_)
        co_return;
    if (!answer) {
        state->setDecision(kept.copyWith({ .relevanceScore = kept.relevanceScore }).keepingReadsOf(state->decision()));
        showError(this, QStringLiteral("Couldn't save"), QStringLiteral("Please try again."));
        co_return;
    }
    state->setDecision(answer->keepingReadsOf(state->decision()));
}

QCoro::Task<> DecisionRuleDeck::openScopeEditor()
{
    if (!canManage_ || !state_ || !state_->decision())
        co_return;
    const QPointer<DecisionRuleDeck> self(this);
    const bool saved = co_await showDecisionScopeEditor(this, state_->decision()->id);
    if (self && saved)
        emit scopeChanged();
}

void DecisionRuleDeck::openFloorPopup()
{
    if (!canManage_ || !state_ || !state_->decision())
        return;
    QWidget* anchor = deck_->findChild<QWidget*>(QStringLiteral("ruleDeckImportance"));
    const int start = qBound(1, state_->decision()->relevanceScore, 10);
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kSm);
    auto* top = new QHBoxLayout;
    top->addWidget(deckLabel(QStringLiteral("Worth my attention when it's"), [](const QWidget*) { return AppTheme::labelMedium(); },
                             [](const QWidget* c) { return AppTheme::txtSecondary(c); }), 1);
    auto* word = deckLabel(decisionImportanceWord(start), [](const QWidget*) { return AppTheme::labelLarge(); },
                           [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "ruleDeckFloorWord");
    top->addWidget(word);
    column->addLayout(top);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("ruleDeckFloorSlider"));
    slider->setAccessibleName(QStringLiteral("Worth my attention when it's"));
    slider->setRange(1, 10);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(start);
    connect(slider, &QSlider::valueChanged, word, [word](int value) { word->setText(decisionImportanceWord(value)); });
    const QPointer<DecisionRuleDeck> self(this);
    const auto commit = [self, slider] {
        if (self)
            ErrorHooks::guardDetached(self->setRelevanceScore(qBound(1, slider->value(), 10)));
    };
    connect(slider, &QSlider::sliderReleased, this, commit);
    // Keyboard steps have no release: each one counts as one.
    connect(slider, &QSlider::actionTriggered, this, [slider, commit](int) {
        if (!slider->isSliderDown())
            QMetaObject::invokeMethod(slider, commit, Qt::QueuedConnection);
    });
    column->addWidget(slider);
    column->addWidget(deckLabel(QStringLiteral("Anything less important stays quiet."), [](const QWidget*) { return AppTheme::bodySmall(); },
                                [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    showElegantPopup<int>(anchor ? anchor : deck_, this, {}, [](const int&) {},
                          { .align = PopupAlign::end, .estimatedHeight = 150, .header = header, .menuWidth = 320 });
}
