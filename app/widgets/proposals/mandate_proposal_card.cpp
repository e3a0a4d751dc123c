#include "widgets/proposals/mandate_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget* mandateTextField(TextEditingController* controller, const QString& placeholder, int maxLines, const char* name)
{
    ProposalTextFieldParams params;
    params.controller = controller;
    params.hint = placeholder;
    params.maxLines = maxLines;
    QWidget* field = proposal_controls::textField(params);
    field->setObjectName(QLatin1String(name));
    return field;
}

ElegantTone mandatePriorityTone(MandateSpecPriority priority)
{
    switch (priority) {
    case MandateSpecPriority::LOW:
        return ElegantTone::info;
    case MandateSpecPriority::HIGH:
        return ElegantTone::warning;
    case MandateSpecPriority::URGENT:
        return ElegantTone::critical;
    case MandateSpecPriority::MEDIUM:
        break;
    }
    return ElegantTone::neutral;
}

// The places the rule applies to: "Anywhere" when none, else one neutral chip per place.
QWidget* mandateBoundToStrip(const QStringList& boundTo)
{
    QWidget* strip = nullptr;
    if (boundTo.isEmpty()) {
        strip = new ThemedLabel(QStringLiteral("Anywhere"), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    } else {
        QList<QWidget*> chips;
        for (const QString& place : boundTo)
            chips.append(new ElegantToneChip(mandate_wording::humanReadableBoundTo(place), ElegantTone::neutral));
        strip = proposal_controls::toneChipRow(chips);
    }
    strip->setObjectName(QStringLiteral("mandateBoundTo"));
    return strip;
}

// The "add" glyph, the sentence, and a chip per added place when there are any.
QWidget* mandateExtendBadge(const std::optional<QString>& extendedName, const QStringList& places)
{
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("mandateExtendBadge"));
    auto* column = new QVBoxLayout(badge);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    auto* line = new QHBoxLayout;
    line->setSpacing(OrloSpacing::kSm);
    auto* glyph = new ThemedLabel(QString(AppIcons::forActionIconKey(QStringLiteral("add"))), [](const QWidget*) {
        TextStyle style;
        style.family = AppIcons::glyphFont(14).family();
        style.size = 14;
        return style;
    }, [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    line->addWidget(glyph, 0, Qt::AlignTop);
    auto* sentence = new ThemedLabel(mandate_wording::extendSentence(extendedName, places),
                                     [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                     [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    sentence->setObjectName(QStringLiteral("mandateExtendSentence"));
    sentence->setWordWrap(true);
    line->addWidget(sentence, 1);
    column->addLayout(line);
    if (!places.isEmpty()) {
        QList<QWidget*> chips;
        for (const QString& place : places)
            chips.append(new ElegantToneChip(mandate_wording::humanReadableBoundTo(place), ElegantTone::info));
        column->addWidget(proposal_controls::toneChipRow(chips));
    }
    return badge;
}

} // namespace

MandateProposalCard::MandateProposalCard(MandateProposalCardInputs inputs, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , editedSpec_(inputs_.blueprint)
    , name_(new TextEditingController(editedSpec_.name, this))
    , condition_(new TextEditingController(editedSpec_.condition, this))
    , action_(new TextEditingController(editedSpec_.action, this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("mandateProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (key)
        key->attach(this);
    rebuild();
}

MandateProposalCard::~MandateProposalCard() = default;

QWidget* MandateProposalCard::forItem(const MandateProposalEnvelope& item, const QString&, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<MandateProposalCard>())
            return live;
    return new MandateProposalCard({ MandateSpec::fromJson(item.blueprint), item.disposition, item.existingMandateName, item.extendsMandateName,
                                     item.boundToAddenda },
                                   key);
}

QString MandateProposalCard::heading() const
{
    switch (inputs_.disposition) {
    case MandateProposalDisposition::update:
        return QStringLiteral("Here's the update I drafted");
    case MandateProposalDisposition::extend:
        return QStringLiteral("Here's what I'd add to the decision");
    case MandateProposalDisposition::create:
        break;
    }
    return QStringLiteral("Here's the decision I drafted");
}

MandateSpec MandateProposalCard::composeEditedSpec() const
{
    MandateSpec::Changes changes;
    changes.name = name_->text().trimmed();
    changes.condition = condition_->text().trimmed();
    changes.action = action_->text().trimmed();
    return editedSpec_.copyWith(changes);
}

QJsonObject MandateProposalCard::editedJson() const
{
    return composeEditedSpec().toJson();
}

void MandateProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void MandateProposalCard::choosePriority(MandateSpecPriority priority)
{
    editedSpec_.priority = priority;
    rebuild();
}

void MandateProposalCard::chooseActionType(MandateActionType type)
{
    editedSpec_.actionType = type;
    rebuild();
}

void MandateProposalCard::chooseRequiresApproval(bool required)
{
    editedSpec_.requiresApproval = required;
    rebuild();
}

void MandateProposalCard::rebuild()
{
    // A chip press happens inside the old frame: it goes once that event is over.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<MandateProposalCard> self(this);
    using proposal_controls::ChoiceChipEntry;
    const MandateSpec blueprint = editedSpec_;

    InteractiveProposalCardParams params;
    params.heading = heading();
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("mandateEditToggle"));
    if (!editing_) {
        const QString hero = name_->text().trimmed();
        if (!hero.isEmpty())
            params.heroTitle = hero;
    }
    if (inputs_.disposition == MandateProposalDisposition::update)
        params.header = proposal_controls::updateBadge(inputs_.existingMandateName,
                                                       QStringLiteral("I found this decision already \u2014 I'll update it in place."));
    else if (inputs_.disposition == MandateProposalDisposition::extend)
        params.header = mandateExtendBadge(inputs_.extendsMandateName, inputs_.boundToAddenda);

    if (editing_) {
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Decision name"), QStringLiteral("A short, memorable label."),
                               [this](QWidget*) {
                                   return mandateTextField(name_, QStringLiteral("e.g. \"Alert me on competitor launches\""), 1, "mandateNameField");
                               } });
        params.fields.append({ QStringLiteral("condition"), QStringLiteral("What I will watch for"), std::nullopt,
                               [this](QWidget*) { return mandateTextField(condition_, QStringLiteral("Describe the trigger"), 3, "mandateConditionField"); } });
        params.fields.append({ QStringLiteral("action"), QStringLiteral("What I will do"), std::nullopt, [this](QWidget*) {
                                  return mandateTextField(action_, QStringLiteral("Describe the action \u2014 leave blank to observe only"), 3,
                                                          "mandateActionField");
                              } });
    } else {
        const QString condition = condition_->text();
        params.fields.append({ QStringLiteral("condition"), QStringLiteral("What I will watch for"), std::nullopt,
                               [condition](QWidget*) { return proposal_controls::readOnlyValue(condition); } });
        const QString action = action_->text().trimmed();
        params.fields.append({ QStringLiteral("action"), QStringLiteral("What I will do"), std::nullopt, [action](QWidget*) -> QWidget* {
                                  if (action.isEmpty())
                                      return proposal_controls::italicNote(QStringLiteral("(observe only)"), true, "mandateObserveOnly");
                                  return proposal_controls::readOnlyValue(action);
                              } });
    }
    params.fields.append({ QStringLiteral("boundTo"), QStringLiteral("Where"), std::nullopt,
                           [blueprint](QWidget*) { return mandateBoundToStrip(blueprint.boundTo); } });

    if (editing_) {
        params.fields.append({ QStringLiteral("priority"), QStringLiteral("How urgent"), std::nullopt, [self, blueprint](QWidget*) {
                                  QList<ChoiceChipEntry> chips;
                                  for (const MandateSpecPriority value : { MandateSpecPriority::LOW, MandateSpecPriority::MEDIUM, MandateSpecPriority::HIGH,
                                                                           MandateSpecPriority::URGENT })
                                      chips.append({ label(value).toLower(), blueprint.priority == value, [self, value] {
                                                        if (self)
                                                            self->choosePriority(value);
                                                    } });
                                  return proposal_controls::choiceChipRow(chips);
                              } });
        params.fields.append({ QStringLiteral("actionType"), QStringLiteral("How I should act"), std::nullopt, [self, blueprint](QWidget*) {
                                  // Six chips do not fit one line of a narrow card: two rows of three.
                                  auto* rows = new QWidget;
                                  auto* column = new QVBoxLayout(rows);
                                  column->setContentsMargins(0, 0, 0, 0);
                                  column->setSpacing(OrloSpacing::kXs);
                                  QList<ChoiceChipEntry> chips;
                                  for (int i = 0; i < 6; ++i) {
                                      const auto value = static_cast<MandateActionType>(i);
                                      chips.append({ label(value), blueprint.actionType == value, [self, value] {
                                                        if (self)
                                                            self->chooseActionType(value);
                                                    } });
                                      if (chips.size() == 3) {
                                          column->addWidget(proposal_controls::choiceChipRow(chips));
                                          chips.clear();
                                      }
                                  }
                                  return rows;
                              } });
        params.fields.append({ QStringLiteral("requiresApproval"), QStringLiteral("Ask before acting?"), std::nullopt, [self, blueprint](QWidget*) {
                                  const auto choose = [self](bool required) {
                                      return [self, required] {
                                          if (self)
                                              self->chooseRequiresApproval(required);
                                      };
                                  };
                                  return proposal_controls::choiceChipRow({
                                      ChoiceChipEntry { QStringLiteral("Auto"), !blueprint.requiresApproval, choose(false) },
                                      ChoiceChipEntry { QStringLiteral("Ask first"), blueprint.requiresApproval, choose(true) },
                                  });
                              } });
    } else {
        params.fields.append({ QStringLiteral("priority"), QStringLiteral("How urgent"), std::nullopt, [blueprint](QWidget*) {
                                  return proposal_controls::toneChipRow(
                                      { new ElegantToneChip(label(blueprint.priority).toLower(), mandatePriorityTone(blueprint.priority)) });
                              } });
        params.fields.append({ QStringLiteral("actionType"), QStringLiteral("How I should act"), std::nullopt, [blueprint](QWidget*) {
                                  return proposal_controls::toneChipRow(
                                      { new ElegantToneChip(mandate_wording::deriveActionLabel(blueprint.action, blueprint.actionType), ElegantTone::neutral) });
                              } });
        params.fields.append({ QStringLiteral("requiresApproval"), QStringLiteral("Ask before acting?"), std::nullopt, [blueprint](QWidget*) {
                                  return proposal_controls::toneChipRow({ blueprint.requiresApproval
                                                                              ? new ElegantToneChip(QStringLiteral("Ask first"), ElegantTone::warning)
                                                                              : new ElegantToneChip(QStringLiteral("Auto"), ElegantTone::success) });
                              } });
    }

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
