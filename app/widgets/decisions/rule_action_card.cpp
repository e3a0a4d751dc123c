#include "widgets/decisions/rule_action_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/decision_display_utils.h"
#include "widgets/decisions/how_orlo_reads_this.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kActionCardChevronUp = 0xE070;

// The round number badge of a card.
class ActionNumberBadge : public QWidget {
public:
    explicit ActionNumberBadge(int number) : number_(number) { setFixedSize(24, 24); }
    void setNumber(int number)
    {
        number_ = number;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::bgTertiary(this));
        p.drawEllipse(QRectF(rect()));
        p.setPen(AppTheme::txtSecondary(this));
        p.setFont(AppTheme::labelMedium().withWeight(600).font());
        p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

ThemedLabel* actionCardLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

RuleActionCard::RuleActionCard(RuleActionCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , controller_(new TextEditingController(params_.action.prose, this))
    , badge_(new ActionNumberBadge(params_.index + 1))
    , dynamic_(new QVBoxLayout)
    , readsHolder_(new QWidget)
{
    setObjectName(params_.isNew ? QStringLiteral("ruleActionDraft") : QStringLiteral("ruleActionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kSm);
    auto* row = new QHBoxLayout;
    row->setSpacing(OrloSpacing::kMd);
    row->addWidget(badge_, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setSpacing(OrloSpacing::kSm);
    if (params_.canManage) {
        ElegantTextFieldParams field;
        field.controller = controller_;
        field.hint = QStringLiteral("What should Orlo do?");
        field.minLines = 1;
        field.maxLines = 6;
        field.textCapitalization = ElegantCapitalization::sentences;
        field.autofocus = params_.isNew;
        field_ = new ElegantTextField(field);
        field_->setObjectName(QStringLiteral("actionSentence"));
        body->addWidget(field_);
        connect(controller_, &TextEditingController::changed, this, [this] { refresh(); });
    } else {
        prose_ = actionCardLabel(params_.action.prose, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "actionProse");
        body->addWidget(prose_);
    }
    dynamic_->setSpacing(OrloSpacing::kSm);
    body->addLayout(dynamic_);
    row->addLayout(body, 1);
    if (params_.onMenu) {
        QPointer<RuleActionCard> self(this);
        auto* menu = new ElegantIconButton({ .icon = AppIcons::forActionIconKey(QStringLiteral("adjust")).unicode(),
                                             .tooltip = QStringLiteral("Reorder or remove"),
                                             .onPressed = [self] {
                                                 if (self && self->params_.onMenu)
                                                     self->params_.onMenu(self->menuButton_);
                                             },
                                             .size = 18, .filled = false, .compact = true });
        menu->setObjectName(QStringLiteral("actionMenu"));
        menuButton_ = menu;
        row->addWidget(menu, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    auto* readsRow = new QHBoxLayout(readsHolder_);
    readsRow->setContentsMargins(24 + OrloSpacing::kMd, 0, 0, 0);
    column->addWidget(readsHolder_);
    readsHolder_->hide();
    refresh();
}

RuleActionCard::~RuleActionCard()
{
    // The field goes first: it must not outlive the controller it shows.
    delete field_;
    field_ = nullptr;
}

void RuleActionCard::setParams(RuleActionCardParams params)
{
    const QString oldProse = params_.action.prose;
    params_ = std::move(params);
    static_cast<ActionNumberBadge*>(badge_)->setNumber(params_.index + 1);
    if (params_.action.prose != oldProse) {
        // An unsaved rewrite stays.
        if (controller_->text().trimmed() == oldProse)
            controller_->setText(params_.action.prose);
        if (prose_)
            prose_->setText(params_.action.prose);
    }
    refresh();
}

bool RuleActionCard::isDirty() const
{
    return controller_->text().trimmed() != params_.action.prose;
}

QString RuleActionCard::sentence() const
{
    return controller_->text();
}

void RuleActionCard::setExpanded(bool expanded)
{
    expanded_ = expanded;
    refresh();
}

void RuleActionCard::refresh()
{
    while (QLayoutItem* item = dynamic_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    if (field_ && field_->params().enabled == params_.busy) {
        ElegantTextFieldParams field = field_->params();
        field.enabled = !params_.busy;
        field_->setParams(field);
    }
    const QPointer<RuleActionCard> self(this);
    if (params_.canManage && (params_.isNew || isDirty())) {
        auto* buttons = new QWidget;
        buttons->setObjectName(QStringLiteral("actionSaveRow"));
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        auto* save = ElegantRowAction::primary({ .label = QStringLiteral("Save"),
                                                 .onPressed = [self] {
                                                     if (!self || self->params_.busy || self->sentence().trimmed().isEmpty())
                                                         return;
                                                     if (const auto onSave = self->params_.onSaveSentence)
                                                         onSave(self->sentence());
                                                 },
                                                 .busy = params_.busy });
        save->setObjectName(QStringLiteral("actionSave"));
        auto* cancel = ElegantRowAction::quiet({ .label = QStringLiteral("Cancel"), .onPressed = [self] {
            if (!self || self->params_.busy)
                return;
            if (self->params_.isNew) {
                if (const auto onCancel = self->params_.onCancel)
                    onCancel();
            } else {
                self->controller_->setText(self->params_.action.prose);
            }
        } });
        cancel->setObjectName(QStringLiteral("actionCancel"));
        row->addWidget(save);
        row->addWidget(cancel);
        row->addStretch(1);
        dynamic_->addWidget(buttons);
    }
    if (!params_.isNew) {
        if (const std::optional<QString> outcome = decisionActionOutcomeLine(params_.action.outcomes)) {
            dynamic_->addWidget(actionCardLabel(*outcome, [](const QWidget*) { return AppTheme::bodySmall(); },
                                                [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "actionOutcome"));
        }
        dynamic_->addWidget(buildTagRow());
    }

    const bool showReads = expanded_ && !params_.isNew;
    if (showReads) {
        HowOrloReadsThisParams reads { .action = params_.action, .canManage = params_.canManage, .refusal = params_.refusal,
                                       .reading = params_.reading, .onSteps = params_.onSteps,
                                       .onAutonomy = params_.onAutonomy, .busy = params_.busy };
        if (reads_) {
            reads_->setParams(std::move(reads));
        } else {
            reads_ = new HowOrloReadsThis(std::move(reads));
            readsHolder_->layout()->addWidget(reads_);
        }
    }
    readsHolder_->setVisible(showReads);
}

QWidget* RuleActionCard::buildTagRow()
{
    auto* tags = new QWidget;
    tags->setObjectName(QStringLiteral("actionTags"));
    auto* row = new QHBoxLayout(tags);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    QStringList words;
    if (const std::optional<QString> exception = decisionActionAutonomyException(params_.action))
        words.append(*exception);
    if (params_.action.stepsSource == RuleStepsSource::operator_)
        words.append(QStringLiteral("You adjusted how Orlo reads this"));
    if (!words.isEmpty()) {
        auto* tagText = actionCardLabel(words.join(QStringLiteral("  ·  ")), [](const QWidget*) { return AppTheme::bodySmall(); },
                                        [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "actionTagText");
        tagText->setWordWrap(false);
        row->addWidget(tagText);
    }
    const bool needsSteps = params_.canManage && params_.action.stepsPending && !params_.reading;
    const QString text = expanded_ ? QStringLiteral("Hide details")
                                   : needsSteps ? QStringLiteral("Pick the steps") : QStringLiteral("How Orlo reads this");
    const QPointer<RuleActionCard> self(this);
    auto* toggle = new TextActionButton({ .onPressed = [self] {
        if (self)
            self->setExpanded(!self->expanded_);
    } });
    toggle->setObjectName(QStringLiteral("actionDetailsToggle"));
    toggle->setAccessibleName(text);
    const char16_t glyph = expanded_ ? kActionCardChevronUp : AppIcons::kChevronDown;
    auto* child = new QWidget;
    auto* childRow = new QHBoxLayout(child);
    childRow->setContentsMargins(0, 0, 0, 0);
    childRow->setSpacing(4);
    const ThemedLabel::ColorToken color = needsSteps && !expanded_
        ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::actionTextClr(c); })
        : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); });
    childRow->addWidget(actionCardLabel(text, [](const QWidget*) { return AppTheme::labelMedium(); }, color, "actionDetailsText"));
    auto* icon = new ThemedLabel(QString(QChar(glyph)), [](const QWidget*) {
        TextStyle style;
        style.family = AppIcons::glyphFont(14).family();
        style.size = 14;
        return style;
    }, color);
    childRow->addWidget(icon);
    toggle->setChild(child);
    row->addWidget(toggle);
    row->addStretch(1);
    return tags;
}
