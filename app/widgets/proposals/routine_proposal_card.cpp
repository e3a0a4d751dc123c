#include "widgets/proposals/routine_proposal_card.h"

#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"
#include "widgets/proposals/proposal_shared_views.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString routineSpecText(const QJsonObject& blueprint, const char* key)
{
    const QJsonValue value = blueprint.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

RoutineProposalCard::RoutineProposalCard(RoutineProposalItem item, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , name_(new TextEditingController(item_.name(), this))
    , action_(new TextEditingController(routineSpecText(item_.blueprint, "action"), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("routineProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

RoutineProposalCard::~RoutineProposalCard() = default;

QWidget* RoutineProposalCard::forItem(const RoutineProposalItem& item, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<RoutineProposalCard>())
            return live;
    auto* card = new RoutineProposalCard(item);
    if (key)
        key->attach(card);
    return card;
}

QString RoutineProposalCard::nameText() const
{
    return name_->text();
}

QString RoutineProposalCard::actionText() const
{
    // The action of an adjustment cannot be edited: the proposal's goes back.
    return item_.adjustsExisting ? routineSpecText(item_.blueprint, "action") : action_->text();
}

void RoutineProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

QString RoutineProposalCard::heroTitle() const
{
    const QString name = name_->text().trimmed();
    if (!item_.adjustsExisting)
        return name;
    const QString shown = name.isEmpty() ? item_.existingRoutineName.value_or(QString()).trimmed() : name;
    return shown.isEmpty() ? QString() : QStringLiteral("Adjusting: ") + shown;
}

void RoutineProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<RoutineProposalCard> self(this);
    const bool adjust = item_.adjustsExisting;
    InteractiveProposalCardParams params;
    params.heading = adjust ? QStringLiteral("I'd rather adjust a check-in you already have running")
                            : QStringLiteral("Here's a check-in I'd schedule for you");
    auto* toggle = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    toggle->setObjectName(QStringLiteral("routineEditToggle"));
    if (adjust) {
        auto* trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(OrloSpacing::kSm);
        auto* chip = new ElegantToneChip(QStringLiteral("Adjustment"), ElegantTone::info);
        chip->setObjectName(QStringLiteral("routineAdjustmentChip"));
        line->addWidget(chip, 0, Qt::AlignVCenter);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        params.headingTrailing = trailing;
    } else {
        params.headingTrailing = toggle;
    }
    if (!editing_) {
        const QString hero = heroTitle();
        if (!hero.isEmpty())
            params.heroTitle = hero;
    } else {
        params.heardText = item_.reasoning;
    }
    const auto hint = [this](const char* text) { return editing_ ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt; };
    const auto readOnly = [](const QString& text) { return [text](QWidget*) { return proposal_controls::readOnlyValue(text); }; };
    const auto textField = [](TextEditingController* controller, const char* placeholder, int lines, const char* name) {
        return [controller, placeholder, lines, name](QWidget*) -> QWidget* {
            ProposalTextFieldParams field;
            field.controller = controller;
            field.hint = QString::fromUtf8(placeholder);
            field.maxLines = lines;
            QWidget* input = proposal_controls::textField(field);
            input->setObjectName(QLatin1String(name));
            return input;
        };
    };

    // In read mode the name is the hero title, so its field is left out.
    if (editing_)
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Name"), hint("What I call this check-in."),
                               textField(name_, "e.g. \"Morning news round-up\"", 1, "routineNameField") });
    const QString cadence = item_.cadenceLabel();
    if (!adjust) {
        params.fields.append({ QStringLiteral("action"), QStringLiteral("What I will do"), hint("The work I do each time this runs."),
                               editing_ ? std::function<QWidget*(QWidget*)>(textField(
                                   action_, "e.g. \"Pull the overnight mentions and send me a short summary\"", 4, "routineActionField"))
                                        : readOnly(action_->text()) });
        if (!cadence.trimmed().isEmpty())
            params.fields.append({ QStringLiteral("cadenceLabel"), QStringLiteral("When"), std::nullopt, readOnly(cadence) });
        const QString intent = routineSpecText(item_.blueprint, "intent");
        if (!intent.trimmed().isEmpty())
            params.fields.append({ QStringLiteral("intent"), QStringLiteral("Why"), std::nullopt,
                                   [intent](QWidget*) { return proposal_controls::supportingValue(intent, false); } });
    } else {
        const QString note = item_.adjustmentNote.value_or(QString());
        const bool hasNote = !note.trimmed().isEmpty();
        const bool hasCadence = !cadence.trimmed().isEmpty();
        if (hasNote)
            params.fields.append({ QStringLiteral("adjustmentNote"), QStringLiteral("What's changing"), std::nullopt,
                                   [note](QWidget*) { return proposal_controls::supportingValue(note, false); } });
        if (hasCadence)
            params.fields.append({ QStringLiteral("cadenceLabel"), QStringLiteral("New schedule"), std::nullopt, readOnly(cadence.trimmed()) });
        if (!hasNote && !hasCadence)
            params.fields.append({ QStringLiteral("adjustmentNote"), QStringLiteral("What's changing"), std::nullopt,
                                   readOnly(QStringLiteral("I'm adjusting this check-in's schedule.")) });
    }
    params.footer = proposal_shared_views::clarifyBlock(project_proposal::ambiguityQuestions(item_.ambiguities), "routineClarify");

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
