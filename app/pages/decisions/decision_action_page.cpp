#include "pages/decisions/decision_action_page.h"

#include "config/team_context_seam.h"
#include "services/decisions/decision_repository.h"
#include "shell/app_scaffold.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/shimmer_list_item.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/permission_utils.h"
#include "utils/rule_step_edits.h"
#include "widgets/decisions/decision_page_heading.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

ThemedLabel* actionPageLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setObjectName(QLatin1String(name));
    return label;
}

ThemedLabel* actionPageSectionLabel(const QString& text)
{
    return actionPageLabel(text, [](const QWidget*) { return AppTheme::labelLarge(); },
                           [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "actionPageSection");
}

// A card ground with a hairline border.
class ActionPageCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(AppTheme::bdrHairline(this), 1));
        p.setBrush(AppTheme::bgCard(this));
        p.drawRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
    }
};

} // namespace

DecisionActionPage::DecisionActionPage(QString id, QString actionId, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , actionId_(std::move(actionId))
    , repository_(std::make_unique<DecisionRepository>())
    , prose_(new TextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("decisionActionPage"));
    const QString title = isNew() ? QStringLiteral("Add an action") : QStringLiteral("Edit action");
    auto* body = new QWidget;
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    addDecisionSubpageHeading(body_, this, [this] { close(false); }, title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({ .title = title, .body = body }));
    // Every edit of the sentence decides whether Save is enabled.
    connect(prose_, &TextEditingController::changed, this, [this] {
        if (saveButton_) {
            auto* save = static_cast<PrimaryButton*>(saveButton_);
            PrimaryButtonParams params = save->params();
            const QPointer<DecisionActionPage> page(this);
            params.onPressed = canSave() ? std::function<void()>([page] {
                if (page)
                    ErrorHooks::guardDetached(page->save());
            }) : std::function<void()>();
            save->setParams(params);
        }
    });
    rebuild();
    ErrorHooks::guardDetached(load(false));
}

DecisionActionPage::~DecisionActionPage()
{
    // The field goes before the controller it shows.
    delete content_;
    content_ = nullptr;
}

void DecisionActionPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

bool DecisionActionPage::canManage() const
{
    return PermissionUtils::hasPermission(TeamContextSeam::currentTeam(), QStringLiteral("mandates_management"));
}

bool DecisionActionPage::canSave() const
{
    return canManage() && !saving_ && !prose_->text().trimmed().isEmpty() && decision_.has_value();
}

QString DecisionActionPage::importanceWord(double importance)
{
    if (importance >= 9)
        return QStringLiteral("Critical");
    if (importance >= 7)
        return QStringLiteral("Important");
    return QStringLiteral("Routine");
}

bool DecisionActionPage::asksFirstOf(const DecisionAction& action)
{
    return !(action.requiresApproval == std::optional<bool>(false) && !action.goAheadVoided);
}

void DecisionActionPage::setImportance(double importance)
{
    importance_ = qBound(1.0, importance, 10.0);
    rebuild();
}

void DecisionActionPage::close(bool saved)
{
    if (Router* router = Router::of(this))
        router->pop(saved);
}

QCoro::Task<> DecisionActionPage::load(bool keepEdits)
{
    const QPointer<DecisionActionPage> self(this);
    std::optional<Decision> decision;
    try {
        decision = co_await repository_->getDecision(id_);
    } catch (const std::exception& error) {
        qCDebug(lcDecisions).noquote() << QStringLiteral("[DecisionActionPage] Error loading decision: ") + QString::fromUtf8(error.what());
        if (self) {
            loading_ = false;
            rebuild();
        }
        co_return;
    }
    if (!self)
        co_return;
    std::optional<DecisionAction> action;
    if (decision && !isNew()) {
        for (const DecisionAction& each : decision->actions) {
            if (each.id == actionId_) {
                action = each;
                break;
            }
        }
    }
    decision_ = decision;
    action_ = action;
    loading_ = false;
    if (action) {
        if (keepEdits) {
            if (!touched_)
                asksFirst_ = asksFirstOf(*action);
        } else {
            prose_->setText(action->prose);
            importance_ = qBound(1, action->relevanceScore, 10);
            asksFirst_ = asksFirstOf(*action);
            bar_ = action->autoSendMinConfidence ? std::optional<int>(qBound(50, *action->autoSendMinConfidence, 100)) : std::nullopt;
            touched_ = false;
        }
    }
    rebuild();
}

DecisionAction DecisionActionPage::builtAction() const
{
    const QString prose = prose_->text().trimmed();
    const int score = qBound(1, int(std::lround(importance_)), 10);
    if (!action_) {
        DecisionAction action;
        action.prose = prose;
        action.relevanceScore = score;
        action.sortOrder = decision_ ? int(decision_->actions.size()) : 0;
        action.requiresApproval = asksFirst_;
        action.autoSendMinConfidence = asksFirst_ ? std::nullopt : bar_;
        action.stepsSource = RuleStepsSource::orlo;
        action.stepsPending = false;
        return action;
    }
    DecisionAction::Changes changes;
    if (prose != action_->prose)
        changes.prose = prose;
    changes.relevanceScore = score;
    if (touched_) {
        changes.requiresApproval = asksFirst_;
        if (!asksFirst_ && bar_)
            changes.autoSendMinConfidence = bar_;
        else
            changes.clearBar = true;
    }
    return action_->copyWith(changes);
}

QCoro::Task<> DecisionActionPage::save()
{
    if (!decision_ || !canSave())
        co_return;
    const QPointer<DecisionActionPage> self(this);
    saving_ = true;
    rebuild();
    const DecisionAction built = builtAction();
    QList<DecisionAction> actions = decision_->actions;
    if (action_) {
        for (DecisionAction& each : actions) {
            if (each.id == action_->id)
                each = built;
        }
    } else {
        actions.append(built);
    }
    std::optional<QString> reconfirm;
    if (action_ && touched_ && !asksFirst_ && action_->goAheadVoided)
        reconfirm = action_->id;
    DecisionActionsSave result;
    try {
        result = co_await repository_->updateDecisionActions(actions, id_, reconfirm);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionActionPage] Saving failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    saving_ = false;
    if (result.decision) {
        showSuccess(this, QStringLiteral("Saved"));
        close(true);
        co_return;
    }
    if (result.stale) {
        showInfo(this, QStringLiteral("This changed elsewhere — reloaded"));
        co_await load(true);
        co_return;
    }
    if (result.refusal) {
        autonomyError_ = result.refusal;
        co_await load(true);
        co_return;
    }
    showError(this, QStringLiteral("Couldn't save"), QStringLiteral("Please try again."));
    rebuild();
}

void DecisionActionPage::rebuild()
{
    if (content_) {
        // The prose field stays with the controller's text; the old widgets go once their events are done.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    autonomy_ = nullptr;
    saveButton_ = nullptr;
    proseField_ = nullptr;
    if (loading_) {
        content_ = new ShimmerListItem;
    } else if (!decision_ || (!isNew() && !action_)) {
        content_ = actionPageLabel(QStringLiteral("I couldn't find this action just now."),
                                   [](const QWidget*) { return AppTheme::bodyMedium(); },
                                   [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "actionPageNotFound");
        static_cast<QLabel*>(content_)->setAlignment(Qt::AlignCenter);
    } else {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        QWidget* form = buildForm();
        form->setAutoFillBackground(false);
        scroll->setWidget(form);
        content_ = scroll;
    }
    body_->addWidget(content_, 1);
}

QWidget* DecisionActionPage::buildForm()
{
    const bool manage = canManage();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(OrloSpacing::kXl, OrloSpacing::kMd, OrloSpacing::kXl, 32);
    column->setSpacing(OrloSpacing::kMd);
    auto* condition = actionPageLabel(decision_->condition, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "actionPageCondition");
    condition->setMaximumHeight(int(AppTheme::bodyMedium().lineHeight() * 2 + 2));
    column->addWidget(condition);

    auto* card = new ActionPageCard;
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl);
    inner->setSpacing(OrloSpacing::kMd);
    inner->addWidget(actionPageSectionLabel(QStringLiteral("What would you have me do?")));
    ElegantTextFieldParams field;
    field.controller = prose_;
    field.hint = QStringLiteral("e.g. draft a measured reply on X");
    field.minLines = 3;
    field.maxLines = 8;
    field.textCapitalization = ElegantCapitalization::sentences;
    field.autofocus = true;
    field.enabled = manage;
    auto* proseField = new ElegantTextField(field);
    proseField->setObjectName(QStringLiteral("actionPageProse"));
    proseField_ = proseField;
    inner->addWidget(proseField);

    auto* importanceRow = new QHBoxLayout;
    ThemedLabel* importanceLabel = actionPageSectionLabel(QStringLiteral("How important is this option?"));
    importanceLabel->setWordWrap(false);
    importanceRow->addWidget(importanceLabel);
    auto* chip = new ElegantToneChip(importanceWord(importance_), ElegantTone::neutral);
    chip->setObjectName(QStringLiteral("actionPageImportance"));
    importanceRow->addWidget(chip);
    importanceRow->addStretch(1);
    inner->addLayout(importanceRow);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("actionPageSlider"));
    slider->setAccessibleName(QStringLiteral("How important is this option?"));
    slider->setRange(1, 10);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(int(std::lround(importance_)));
    slider->setEnabled(manage);
    const QPointer<DecisionActionPage> self(this);
    QPointer<ElegantToneChip> shown(chip);
    connect(slider, &QSlider::valueChanged, this, [importanceRow, shown, self](int value) mutable {
        if (!self)
            return;
        self->importance_ = value;
        // The chip's word follows the slider; the slider itself stays under the pointer.
        if (!shown || shown->label() == importanceWord(value))
            return;
        auto* next = new ElegantToneChip(importanceWord(value), ElegantTone::neutral);
        next->setObjectName(QStringLiteral("actionPageImportance"));
        importanceRow->replaceWidget(shown, next);
        shown->hide();
        shown->setParent(nullptr);
        shown->deleteLater();
        shown = next;
    });
    inner->addWidget(slider);

    if (!action_ || !action_->onlyTellsOrIgnores) {
        RuleAutonomyControlsParams autonomy;
        autonomy.asks = asksFirst_;
        autonomy.bar = bar_;
        if (action_) {
            for (const RuleActionStep& step : action_->steps.value_or(QList<RuleActionStep> {}))
                autonomy.reachesOut = autonomy.reachesOut || step.reachesOut();
            if (!touched_)
                autonomy.reasonLine = rule_step_edits::autonomyReasonLine(&*action_);
            autonomy.reading = action_->stepsPending;
        }
        autonomy.error = autonomyError_;
        autonomy.enabled = manage;
        autonomy.onChanged = [self](bool asks, std::optional<int> bar) {
            if (!self)
                return;
            self->touched_ = true;
            self->autonomyError_.reset();
            self->asksFirst_ = asks;
            self->bar_ = asks ? std::nullopt : bar;
            self->rebuild();
        };
        autonomy_ = new RuleAutonomyControls(std::move(autonomy));
        inner->addWidget(autonomy_);
    } else {
        inner->addWidget(actionPageLabel(action_->ignoresOnly() ? QStringLiteral("Ignores it — nothing to approve.")
                                                                : QStringLiteral("Only tells you — nothing to approve."),
                                         [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "actionPageTellsOnly"));
    }
    column->addWidget(card);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TextActionButton({ .onPressed = [self] {
        if (self)
            self->close(false);
    } });
    cancel->setObjectName(QStringLiteral("actionPageCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    cancel->setChild(actionPageLabel(QStringLiteral("Cancel"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                     [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "actionPageCancelText"));
    buttons->addWidget(cancel);
    // Only someone who may change decisions gets a Save; the server stays the judge.
    if (manage) {
        auto* save = new PrimaryButton({ .text = QStringLiteral("Save"), .onPressed = canSave() ? std::function<void()>([self] {
            if (self)
                ErrorHooks::guardDetached(self->save());
        }) : std::function<void()>() });
        save->setObjectName(QStringLiteral("actionPageSave"));
        saveButton_ = save;
        buttons->addWidget(save);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    return form;
}
