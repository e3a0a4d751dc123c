#include "widgets/proposals/presentation_edit_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kDeckEditPositionMaxWidth = 140;

QString deckEditPositionText(std::optional<qint64> position)
{
    return position ? QString::number(*position + 1) : QString();
}

// Keeps only edits that leave digits.
TextEditingValue deckEditDigitsOnly(const TextEditingValue& oldValue, const TextEditingValue& newValue)
{
    for (const QChar c : newValue.text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return oldValue;
    return newValue;
}

} // namespace

PresentationEditProposalCard::PresentationEditProposalCard(PresentationEditProposalPayloadV1 payload, QString heading, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , heading_(std::move(heading))
    , slideIndex_(payload_.slideIndex)
    , toIndex_(payload_.toIndex)
    , slideIndexController_(new TextEditingController(deckEditPositionText(payload_.slideIndex), this))
    , toIndexController_(new TextEditingController(deckEditPositionText(payload_.toIndex), this))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(slideIndexController_, &TextEditingController::changed, this, &PresentationEditProposalCard::positionEdited);
    connect(toIndexController_, &TextEditingController::changed, this, &PresentationEditProposalCard::positionEdited);
    build();
}

PresentationEditProposalCard::PositionField PresentationEditProposalCard::positionFieldFor(PresentationEditOperation operation)
{
    switch (operation) {
    case PresentationEditOperation::add:
        return {QStringLiteral("slideIndex"), QStringLiteral("Position"), QStringLiteral("Leave blank to add it at the end of the deck."),
                QStringLiteral("End of deck")};
    case PresentationEditOperation::replace:
    case PresentationEditOperation::remove:
        return {QStringLiteral("slideIndex"), QStringLiteral("Slide position"), std::nullopt, QStringLiteral("Slide number")};
    case PresentationEditOperation::reorder:
        return {QStringLiteral("toIndex"), QStringLiteral("Move to position"), std::nullopt, QStringLiteral("Slide number")};
    }
    return {};
}

PresentationEditProposalPayloadV1 PresentationEditProposalCard::composeEditedSpec() const
{
    PresentationEditProposalPayloadV1 edited = payload_;
    edited.slideIndex = slideIndex_;
    edited.toIndex = toIndex_;
    return edited;
}

QJsonObject PresentationEditProposalCard::editedJson() const
{
    return composeEditedSpec().toJson();
}

void PresentationEditProposalCard::positionEdited()
{
    // Only an added slide may go "to the end"; elsewhere an unreadable entry keeps the proposed position.
    switch (payload_.operation) {
    case PresentationEditOperation::add: slideIndex_ = presentation_edit::parsePosition(slideIndexController_->text()); break;
    case PresentationEditOperation::replace:
    case PresentationEditOperation::remove:
        slideIndex_ = presentation_edit::parsePosition(slideIndexController_->text());
        if (!slideIndex_)
            slideIndex_ = payload_.slideIndex;
        break;
    case PresentationEditOperation::reorder:
        toIndex_ = presentation_edit::parsePosition(toIndexController_->text());
        if (!toIndex_)
            toIndex_ = payload_.toIndex;
        break;
    }
    // The sentence is the only part that follows the typing; the field keeps its focus.
    if (change_)
        change_->setText(presentation_edit::changeDescription(payload_, slideIndex_, toIndex_));
}

void PresentationEditProposalCard::build()
{
    const PositionField position = positionFieldFor(payload_.operation);
    TextEditingController* controller = payload_.operation == PresentationEditOperation::reorder ? toIndexController_ : slideIndexController_;
    InteractiveProposalCardParams params;
    params.heading = heading_;
    params.heroTitle = presentation_edit::heroTitle(payload_);
    params.fields.append({QStringLiteral("change"), QStringLiteral("What's changing"), std::nullopt, [this](QWidget* context) -> QWidget* {
                              auto* sentence = new ThemedLabel(presentation_edit::changeDescription(payload_, slideIndex_, toIndex_),
                                                               [](const QWidget*) { return AppTheme::bodyMedium(); },
                                                               [](const QWidget* c) { return AppTheme::txtPrimary(c); }, context);
                              sentence->setObjectName(QStringLiteral("deckEditChange"));
                              sentence->setWordWrap(true);
                              change_ = sentence;
                              return sentence;
                          }});
    params.fields.append({position.key, position.label, position.hint, [controller, position](QWidget* context) -> QWidget* {
                              ElegantTextField* field = proposal_controls::textField(
                                  {.controller = controller, .hint = position.placeholder, .maxLines = 1, .keyboard = ElegantKeyboardType::number});
                              ElegantTextFieldParams fieldParams = field->params();
                              fieldParams.inputFormatters.append(&deckEditDigitsOnly);
                              field->setParams(fieldParams);
                              // The field keeps to the start of its line, at most 140 wide.
                              auto* line = new QWidget(context);
                              auto* row = new QHBoxLayout(line);
                              row->setContentsMargins(0, 0, 0, 0);
                              field->setObjectName(QStringLiteral("deckEditPosition"));
                              field->setMaximumWidth(kDeckEditPositionMaxWidth);
                              field->setAccessibleName(position.label);
                              row->addWidget(field);
                              row->addStretch(1);
                              return line;
                          }});
    layout_->addWidget(new InteractiveProposalCard(std::move(params), this));
}
