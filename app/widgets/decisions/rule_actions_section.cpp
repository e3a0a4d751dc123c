#include "widgets/decisions/rule_actions_section.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/error_hooks.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/rule_action_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

enum class ActionRowMenu { moveUp, moveDown, remove };

ThemedLabel* actionsSectionText(const QString& text, const char* name)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* c) { return AppTheme::txtBody(c); });
    label->setWordWrap(true);
    label->setObjectName(QLatin1String(name));
    return label;
}

QWidget* actionsSectionDivider()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("actionsDivider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(false);
    line->setAttribute(Qt::WA_StyledBackground, false);
    return line;
}

} // namespace

RuleActionsSection::RuleActionsSection(DecisionEditState* state, bool canManage, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , canManage_(canManage)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ruleActionsSection"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    if (state_) {
        state_->setToastContext(this);
        connect(state_, &DecisionEditState::changed, this, [this] { refresh(); });
    }
    refresh();
}

void RuleActionsSection::setCanManage(bool canManage)
{
    if (canManage_ == canManage)
        return;
    canManage_ = canManage;
    // Cards made for the other permission show a field or text: build them afresh.
    for (RuleActionCard* card : std::as_const(cards_))
        card->deleteLater();
    cards_.clear();
    refresh();
}

RuleActionCard* RuleActionsSection::card(const QString& key) const
{
    return cards_.value(key, nullptr);
}

QList<RuleActionCard*> RuleActionsSection::cards() const
{
    QList<RuleActionCard*> out;
    for (int i = 0; i < column_->count(); ++i) {
        if (auto* card = qobject_cast<RuleActionCard*>(column_->itemAt(i)->widget()))
            out.append(card);
    }
    return out;
}

void RuleActionsSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveUtils::isExpanded(this) != wide_)
        refresh();
}

void RuleActionsSection::paintEvent(QPaintEvent*)
{
    // Hairline dividers between the cards.
    QPainter p(this);
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("actionsDivider"), Qt::FindDirectChildrenOnly))
        p.fillRect(child->geometry(), AppTheme::dividerClr(this));
}

void RuleActionsSection::openMenu(QWidget* anchor, int index)
{
    if (!state_ || !state_->decision())
        return;
    const int count = int(state_->decision()->actions.size());
    QList<ElegantPopupItem<ActionRowMenu>> items;
    if (index > 0)
        items.append({ .value = ActionRowMenu::moveUp, .label = QStringLiteral("Move up"), .icon = QChar(char16_t(0xE070)) });
    if (index < count - 1)
        items.append({ .value = ActionRowMenu::moveDown, .label = QStringLiteral("Move down"), .icon = QChar(AppIcons::kChevronDown) });
    items.append({ .value = ActionRowMenu::remove, .label = QStringLiteral("Remove"),
                   .icon = AppIcons::forActionIconKey(QStringLiteral("remove")), .destructive = true });
    const QPointer<DecisionEditState> state = state_;
    showElegantPopup<ActionRowMenu>(anchor ? anchor : this, this, items, [state, index](const ActionRowMenu& choice) {
        if (!state)
            return;
        switch (choice) {
        case ActionRowMenu::moveUp:
            ErrorHooks::guardDetached(state->reorderAction(index, index - 1));
            break;
        case ActionRowMenu::moveDown:
            ErrorHooks::guardDetached(state->reorderAction(index, index + 1));
            break;
        case ActionRowMenu::remove:
            ErrorHooks::guardDetached(state->deleteAction(index));
            break;
        }
    }, { .align = PopupAlign::end });
}

void RuleActionsSection::refresh()
{
    wide_ = ResponsiveUtils::isExpanded(this);
    QSet<QWidget*> kept;
    for (RuleActionCard* card : std::as_const(cards_))
        kept.insert(card);
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && !kept.contains(widget)) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    if (!state_ || !state_->decision())
        return;
    const Decision& decision = *state_->decision();
    const QPointer<RuleActionsSection> self(this);
    const QPointer<DecisionEditState> state = state_;

    auto* label = new ThemedLabel(QStringLiteral("What Orlo does"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    label->setObjectName(QStringLiteral("actionsLabel"));

    if (decision.filtersOut == std::optional<bool>(true) && decision.actions.isEmpty()) {
        for (RuleActionCard* card : std::as_const(cards_))
            card->deleteLater();
        cards_.clear();
        column_->addWidget(label);
        column_->addSpacing(OrloSpacing::kSm);
        column_->addWidget(actionsSectionText(QStringLiteral("I'll filter it out. Anything matching this is dropped before it reaches you — no summaries, no alerts."),
                                              "actionsFilterOut"));
        return;
    }

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, OrloSpacing::kXs);
    headerRow->addWidget(label);
    headerRow->addStretch(1);
    if (decision.actions.size() >= 2 && wide_) {
        auto* note = new ThemedLabel(QStringLiteral("Orlo picks which of these fit each item"),
                                     [](const QWidget*) { return AppTheme::bodySmall(); },
                                     [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        note->setObjectName(QStringLiteral("actionsPicksNote"));
        note->setMaximumWidth(320);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignRight);
        headerRow->addWidget(note);
    }
    column_->addWidget(header);

    QHash<QString, RuleActionCard*> next;
    const auto placeCard = [&](const QString& key, RuleActionCardParams params) {
        RuleActionCard* card = cards_.take(key);
        if (card)
            card->setParams(std::move(params));
        else
            card = new RuleActionCard(std::move(params));
        next.insert(key, card);
        column_->addWidget(actionsSectionDivider());
        column_->addWidget(card);
        card->show();
    };

    for (qsizetype i = 0; i < decision.actions.size(); ++i) {
        const DecisionAction& action = decision.actions[i];
        const int index = int(i);
        const QString key = action.id ? *action.id : QStringLiteral("row-") + QString::number(index);
        RuleActionCardParams params;
        params.index = index;
        params.action = action;
        params.canManage = canManage_;
        if (action.id && state_->refusals.contains(*action.id))
            params.refusal = state_->refusals.value(*action.id);
        params.reading = state_->isReading(action);
        params.busy = action.id && state_->busy.contains(*action.id);
        params.onSaveSentence = [state, index](const QString& text) {
            if (state)
                ErrorHooks::guardDetached(state->saveActionSentence(index, text));
        };
        params.onSteps = [state, action](const QList<RuleActionStep>& steps) {
            if (state)
                ErrorHooks::guardDetached(state->setActionSteps(action, steps));
        };
        params.onAutonomy = [state, index](bool asks, std::optional<int> bar) {
            if (state)
                ErrorHooks::guardDetached(state->setActionAutonomy(index, asks, bar));
        };
        if (canManage_) {
            params.onMenu = [self, index](QWidget* anchor) {
                if (self)
                    self->openMenu(anchor, index);
            };
        }
        placeCard(key, std::move(params));
    }

    const bool open = canManage_ && state_->newActionOpen;
    if (open) {
        RuleActionCardParams params;
        params.index = int(decision.actions.size());
        params.action = DecisionEditState::newAction(decision, QString());
        params.action.steps = QList<RuleActionStep> {};
        params.canManage = true;
        params.isNew = true;
        params.busy = state_->busy.contains(QStringLiteral("draft"));
        params.onSaveSentence = [state](const QString& text) {
            if (state)
                ErrorHooks::guardDetached(state->addAction(text));
        };
        params.onCancel = [state] {
            if (state)
                state->setNewActionOpen(false);
        };
        placeCard(QStringLiteral("draft"), std::move(params));
    }
    for (RuleActionCard* gone : std::as_const(cards_)) {
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    cards_ = next;

    const auto openRow = [state] {
        if (state)
            state->setNewActionOpen(true);
    };
    if (decision.actions.isEmpty() && !open) {
        column_->addWidget(actionsSectionText(QStringLiteral("Nothing specific to do. I'll factor this into everything I draft where it applies."),
                                              "actionsEmpty"));
        if (canManage_) {
            column_->addSpacing(OrloSpacing::kMd);
            auto* add = new PrimaryButton({ .text = QString::fromUtf8(kAddLabel), .onPressed = openRow });
            add->setObjectName(QStringLiteral("actionsAddPrimary"));
            column_->addWidget(add, 0, Qt::AlignLeft);
        }
    } else if (canManage_ && !open) {
        column_->addWidget(actionsSectionDivider());
        auto* add = new TextActionButton({ .onPressed = openRow });
        add->setObjectName(QStringLiteral("actionsAdd"));
        add->setAccessibleName(QString::fromUtf8(kAddLabel));
        auto* child = new ThemedLabel(QString(AppIcons::forActionIconKey(QStringLiteral("add"))) + QStringLiteral("  ") + QString::fromUtf8(kAddLabel),
                                      [](const QWidget*) { return AppTheme::labelLarge(); },
                                      [](const QWidget* c) { return AppTheme::actionTextClr(c); });
        add->setChild(child);
        column_->addWidget(add, 0, Qt::AlignLeft);
    }
    update();
}
