#include "widgets/proposals/widget_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"
#include "widgets/proposals/proposal_shared_views.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget* widgetNeutralChip(const QString& label, const char* name)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
    chip->setObjectName(QLatin1String(name));
    line->addWidget(chip);
    line->addStretch(1);
    return holder;
}

std::optional<QString> widgetTrimmed(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

WidgetProposalCard::WidgetProposalCard(WidgetEnvelope envelope, QWidget* parent)
    : QWidget(parent)
    , envelope_(std::move(envelope))
    , edited_(WidgetSpec::fromJson(envelope_.blueprint))
    , focus_(new TextEditingController(edited_.synthesisFocus, this))
    , policy_(new TextEditingController(edited_.actionPolicy, this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("widgetProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

WidgetProposalCard::~WidgetProposalCard() = default;

QWidget* WidgetProposalCard::forItem(const WidgetEnvelope& envelope, const QString&, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<WidgetProposalCard>())
            return live;
    auto* card = new WidgetProposalCard(envelope);
    if (key)
        key->attach(card);
    return card;
}

WidgetSpec WidgetProposalCard::composeEditedSpec() const
{
    return edited_.copyWith(focus_->text().trimmed(), policy_->text().trimmed());
}

QString WidgetProposalCard::focusText() const
{
    return focus_->text();
}

QString WidgetProposalCard::policyText() const
{
    return policy_->text();
}

void WidgetProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void WidgetProposalCard::pickSize(WidgetSize size)
{
    edited_.size = size;
    rebuild();
}

void WidgetProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<WidgetProposalCard> self(this);
    const bool update = envelope_.disposition == WidgetProposalDisposition::update;
    InteractiveProposalCardParams params;
    params.heading = update ? QStringLiteral("Here's the refresh I drafted") : QStringLiteral("Here's the widget I drafted");
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("widgetEditToggle"));
    const auto headline = widgetTrimmed(envelope_.headline);
    if (!editing_) {
        if (headline)
            params.heroTitle = *headline;
        else if (const auto existing = widgetTrimmed(envelope_.existingWidgetName))
            params.heroTitle = *existing;
    }
    if (update)
        params.header = proposal_controls::updateBadge(envelope_.existingWidgetName,
                                                        QStringLiteral("I found this widget already \u2014 I'll refresh it in place."),
                                                        QStringLiteral("refresh"));

    const bool hasSubject = !edited_.subjectId.isEmpty();
    params.fields.append({ QStringLiteral("subjectId"), QStringLiteral("What I'll watch"), std::nullopt,
                           [headline, hasSubject](QWidget*) -> QWidget* {
                               if (headline)
                                   return widgetNeutralChip(*headline, "widgetSubject");
                               auto* label = new ThemedLabel(hasSubject ? QStringLiteral("(unknown Subject)")
                                                                        : QStringLiteral("(new \u2014 will create on confirm)"),
                                                             [](const QWidget*) {
                                                                 TextStyle style = AppTheme::bodyMedium();
                                                                 return style;
                                                             },
                                                             [](const QWidget* context) { return AppTheme::txtSecondary(context); });
                               // Rich text keeps the italics across theme changes (the wordings are fixed).
                               label->setTextFormat(Qt::RichText);
                               label->setText(QStringLiteral("<i>%1</i>").arg(label->text().toHtmlEscaped()));
                               label->setAccessibleName(hasSubject ? QStringLiteral("(unknown Subject)")
                                                                   : QStringLiteral("(new \u2014 will create on confirm)"));
                               label->setObjectName(QStringLiteral("widgetSubject"));
                               return label;
                           } });
    const auto textField = [](TextEditingController* controller, const char* placeholder, const char* objectName) {
        return [controller, placeholder, objectName](QWidget*) -> QWidget* {
            ProposalTextFieldParams field;
            field.controller = controller;
            field.hint = QString::fromUtf8(placeholder);
            field.maxLines = 3;
            QWidget* input = proposal_controls::textField(field);
            input->setObjectName(QLatin1String(objectName));
            return input;
        };
    };
    const auto readOnly = [](TextEditingController* controller) {
        return [text = controller->text()](QWidget*) { return proposal_controls::readOnlyValue(text); };
    };
    const auto hint = [this](const char* text) { return editing_ ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt; };
    params.fields.append({ QStringLiteral("synthesisFocus"), QStringLiteral("What to pay attention to"),
                           hint("Keep it concise \u2014 the EA reads this as your editorial brief."),
                           editing_ ? std::function<QWidget*(QWidget*)>(textField(focus_, "e.g. \"Pay attention to pricing announcements and PR moves.\"", "widgetFocusField"))
                                    : readOnly(focus_) });
    params.fields.append({ QStringLiteral("actionPolicy"), QStringLiteral("How I should advise"),
                           hint("What kinds of recommendations to surface \u2014 and which to suppress."),
                           editing_ ? std::function<QWidget*(QWidget*)>(textField(
                               policy_, "e.g. \"Recommend pricing-response moves; never suggest marketing pivots.\"", "widgetPolicyField"))
                                    : readOnly(policy_) });
    params.fields.append({ QStringLiteral("shapeId"), QStringLiteral("Tile shape"), std::nullopt,
                           [label = WidgetSpec::shapeLabel(edited_.shapeId)](QWidget*) { return widgetNeutralChip(label, "widgetShapeChip"); } });
    const WidgetSize current = currentSize();
    if (editing_) {
        params.fields.append({ QStringLiteral("size"), QStringLiteral("Tile size"), std::nullopt, [self, current](QWidget*) -> QWidget* {
                                  QList<QWidget*> chips;
                                  for (const WidgetSize size : widget_size::all()) {
                                      ElegantChoiceChip::Params chip;
                                      chip.look.label = widget_size::wire(size);
                                      chip.selected = size == current;
                                      chip.compact = true;
                                      chip.onTap = [self, size] {
                                          if (self)
                                              self->pickSize(size);
                                      };
                                      auto* widget = new ElegantChoiceChip(chip);
                                      widget->setObjectName(QStringLiteral("widgetSize_") + widget_size::wire(size));
                                      chips.append(widget);
                                  }
                                  return proposal_shared_views::wrapRow(chips, OrloSpacing::kSm);
                              } });
    } else {
        params.fields.append({ QStringLiteral("size"), QStringLiteral("Tile size"), std::nullopt,
                               [word = widget_size::wire(current)](QWidget*) { return widgetNeutralChip(word, "widgetSizeChip"); } });
    }

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
