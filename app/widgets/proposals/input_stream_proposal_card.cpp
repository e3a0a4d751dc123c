#include "widgets/proposals/input_stream_proposal_card.h"

#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget* inputStreamTextField(TextEditingController* controller, const QString& placeholder, bool numeric, const char* name)
{
    ProposalTextFieldParams params;
    params.controller = controller;
    params.hint = placeholder;
    params.maxLines = 1;
    params.keyboard = numeric ? ElegantKeyboardType::number : ElegantKeyboardType::text;
    QWidget* field = proposal_controls::textField(params);
    field->setObjectName(QLatin1String(name));
    return field;
}

} // namespace

InputStreamProposalCard::InputStreamProposalCard(InputStreamSpec blueprint, InputStreamProposalDisposition disposition,
                                                 std::optional<QString> existingStreamName, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , editedSpec_(std::move(blueprint))
    , disposition_(disposition)
    , existingStreamName_(std::move(existingStreamName))
    , name_(new TextEditingController(editedSpec_.name, this))
    , source_(new TextEditingController(editedSpec_.source, this))
    , cadence_(new TextEditingController(editedSpec_.cadenceMinutes ? QString::number(*editedSpec_.cadenceMinutes) : QString(), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("inputStreamProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (key)
        key->attach(this);
    rebuild();
}

InputStreamProposalCard::~InputStreamProposalCard() = default;

QWidget* InputStreamProposalCard::forItem(const InputStreamEnvelope& item, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<InputStreamProposalCard>())
            return live;
    return new InputStreamProposalCard(InputStreamSpec::fromJson(item.blueprint), item.disposition, item.existingStreamName, key);
}

QString InputStreamProposalCard::heading() const
{
    return disposition_ == InputStreamProposalDisposition::update ? QStringLiteral("Here's the update I drafted")
                                                                  : QStringLiteral("Here's the stream I drafted");
}

QString InputStreamProposalCard::aggregationText(const InputStreamSpec& blueprint)
{
    if (blueprint.webhookMode == InputStreamWebhookMode::realtime)
        return QStringLiteral("Real-time \u2014 every event evaluated the moment it lands.");
    const qint64 window = blueprint.aggregationWindowMinutes.value_or(10);
    if (window == 10)
        return QStringLiteral("Batched every 10 min (Orlo default).");
    return QStringLiteral("Batched every ") + QString::number(window) + QStringLiteral(" min.");
}

std::optional<qint64> InputStreamProposalCard::typedCadence() const
{
    const QString text = cadence_->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool whole = false;
    const qint64 minutes = text.toLongLong(&whole);
    return whole ? std::optional<qint64>(minutes) : std::nullopt;
}

InputStreamSpec InputStreamProposalCard::composeEditedSpec() const
{
    std::optional<qint64> cadence = typedCadence();
    // Only a polled stream has a cadence the user can change.
    if (editedSpec_.kind != InputStreamKind::poll)
        cadence.reset();
    return editedSpec_.copyWith(name_->text().trimmed(), source_->text().trimmed(), cadence);
}

QJsonObject InputStreamProposalCard::editedJson() const
{
    return composeEditedSpec().toJson();
}

void InputStreamProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void InputStreamProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<InputStreamProposalCard> self(this);
    const InputStreamSpec blueprint = editedSpec_;

    InteractiveProposalCardParams params;
    params.heading = heading();
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("inputStreamEditToggle"));
    if (!editing_) {
        const QString hero = name_->text().trimmed();
        if (!hero.isEmpty())
            params.heroTitle = hero;
    }
    if (disposition_ == InputStreamProposalDisposition::update)
        params.header = proposal_controls::updateBadge(existingStreamName_,
                                                       QStringLiteral("I found this stream already \u2014 I'll update it in place."));

    if (editing_) {
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Stream name"), QStringLiteral("A short, memorable label."),
                               [this](QWidget*) {
                                   return inputStreamTextField(name_, QStringLiteral("e.g. \"@orlo_hq on X\""), false, "inputStreamNameField");
                               } });
        params.fields.append({ QStringLiteral("source"), QStringLiteral("What I will watch"), sourceNoun(blueprint.provider), [this](QWidget*) {
                                  return inputStreamTextField(source_, QStringLiteral("e.g. @orlo_hq (X handle)"), false, "inputStreamSourceField");
                              } });
    } else {
        const QString source = source_->text().trimmed();
        params.fields.append({ QStringLiteral("source"), QStringLiteral("What I will watch"), std::nullopt, [blueprint, source](QWidget*) -> QWidget* {
                                  auto* row = new QWidget;
                                  auto* layout = new QHBoxLayout(row);
                                  layout->setContentsMargins(0, 0, 0, 0);
                                  layout->setSpacing(OrloSpacing::kSm);
                                  layout->addWidget(new ElegantToneChip(label(blueprint.provider), ElegantTone::neutral), 0, Qt::AlignVCenter);
                                  layout->addWidget(proposal_controls::readOnlyValue(source), 1);
                                  return row;
                              } });
    }
    const QString kindText = describeWithCadence(blueprint.kind, typedCadence());
    params.fields.append({ QStringLiteral("kind"), QStringLiteral("How I will get it"), std::nullopt, [kindText](QWidget*) {
                              return proposal_controls::toneChipRow({ new ElegantToneChip(kindText, ElegantTone::neutral) });
                          } });
    if (blueprint.kind == InputStreamKind::poll && editing_)
        params.fields.append({ QStringLiteral("cadenceMinutes"), QStringLiteral("How often"), QStringLiteral("Minutes between checks (5\u20131440)."),
                               [this](QWidget*) { return inputStreamTextField(cadence_, QStringLiteral("60"), true, "inputStreamCadenceField"); } });
    if (blueprint.kind == InputStreamKind::webhook)
        params.fields.append({ QStringLiteral("aggregation"), QStringLiteral("How I will handle bursts"), std::nullopt, [blueprint](QWidget*) {
                                  return proposal_controls::italicNote(aggregationText(blueprint), false, "inputStreamAggregation");
                              } });
    if (!blueprint.subjectId || blueprint.subjectId->isEmpty())
        params.fields.append({ QStringLiteral("subjectId"), QStringLiteral("What it tracks"), std::nullopt, [](QWidget*) {
                                  return proposal_controls::italicNote(QStringLiteral("Not yet tied to a subject"), false, "inputStreamNoSubject");
                              } });

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
