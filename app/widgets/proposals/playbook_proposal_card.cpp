#include "widgets/proposals/playbook_proposal_card.h"

#include "models/proposals/blueprint_key.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/json_writer.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"
#include "widgets/proposals/proposal_shared_views.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget* playbookChipLine(const QString& label, ElegantTone tone, const char* name)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ElegantToneChip(label, tone);
    chip->setObjectName(QLatin1String(name));
    line->addWidget(chip);
    line->addStretch(1);
    return holder;
}

ThemedLabel* playbookText(const QString& text, bool secondary = false)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [secondary](const QWidget* context) { return secondary ? AppTheme::txtSecondary(context) : AppTheme::txtPrimary(context); });
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A lightly tinted panel in a tone's colour holding some widgets.
class PlaybookPanel : public QWidget {
public:
    PlaybookPanel(ElegantTone tone) : tone_(tone)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        column->setSpacing(OrloSpacing::kXs);
    }
    void add(QWidget* widget) { static_cast<QVBoxLayout*>(layout())->addWidget(widget); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = ElegantToneColors::resolve(this, tone_);
        fill.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }

private:
    ElegantTone tone_;
};

QWidget* playbookPanel(const QString& text, ElegantTone tone, const char* name)
{
    auto* panel = new PlaybookPanel(tone);
    panel->setObjectName(QLatin1String(name));
    const QString trimmed = text.trimmed();
    panel->add(playbookText(trimmed.isEmpty() ? QStringLiteral("\u2014") : trimmed));
    return panel;
}

// The header sentence with its icon; the conflict's icon in the warning colour.
QWidget* playbookBanner(const QString& sentence, bool warning)
{
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("playbookBanner"));
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(OrloSpacing::kSm);
    auto* icon = new ThemedLabel(QString(QChar(warning ? AppIcons::kAlert : AppIcons::kInfo)),
                                 [](const QWidget*) { TextStyle style; style.family = AppIcons::glyphFont(14).family(); style.size = 14; return style; },
                                 [warning](const QWidget* context) { return warning ? AppTheme::warningClr(context) : AppTheme::txtPrimary(context); });
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new ThemedLabel(sentence, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    text->setObjectName(QStringLiteral("playbookBannerText"));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    return banner;
}

} // namespace

PlaybookProposalCard::PlaybookProposalCard(PlaybookEnvelope envelope, QWidget* parent)
    : QWidget(parent)
    , envelope_(std::move(envelope))
    , edited_(PlaybookSpec::fromJson(envelope_.blueprint))
    , content_(new TextEditingController(edited_.content, this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("playbookProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& conflict : envelope_.conflictsWith)
        conflicts_.append(PlaybookConflict::fromJson(conflict));
    rebuild();
}

PlaybookProposalCard::~PlaybookProposalCard() = default;

QWidget* PlaybookProposalCard::forItem(const PlaybookEnvelope& envelope, const QString&, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<PlaybookProposalCard>())
            return live;
    auto* card = new PlaybookProposalCard(envelope);
    if (key)
        key->attach(card);
    return card;
}

OrderedJsonObject PlaybookProposalCard::composeEditedOrderedPayload() const
{
    OrderedJsonObject payload { { blueprintKey(), edited_.copyWith(content_->text().trimmed()).toOrderedJson() } };
    if (envelope_.disposition == PlaybookProposalDisposition::conflictsWithExisting)
        payload.insert(QStringLiteral("conflictResolution"), playbook_resolution::wire(resolution_));
    return payload;
}

QJsonObject PlaybookProposalCard::composeEditedPayload() const
{
    return QJsonDocument::fromJson(composeEditedOrderedPayload().toJson()).object();
}

QString PlaybookProposalCard::anchorText(const std::optional<QString>& subjectId)
{
    const QString id = subjectId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return QStringLiteral("Generic (applies broadly)");
    return QStringLiteral("Subject ") + subjectId->left(8) + QStringLiteral("\u2026");
}

void PlaybookProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void PlaybookProposalCard::pickScope(PlaybookScope scope)
{
    edited_.scope = scope;
    rebuild();
}

void PlaybookProposalCard::pickResolution(PlaybookConflictResolution resolution)
{
    resolution_ = resolution;
    rebuild();
}

void PlaybookProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<PlaybookProposalCard> self(this);
    const bool merge = envelope_.disposition == PlaybookProposalDisposition::mergeIntoExisting;
    const bool conflict = envelope_.disposition == PlaybookProposalDisposition::conflictsWithExisting;
    InteractiveProposalCardParams params;
    params.heading = merge ? QStringLiteral("Here's the merge I drafted")
        : conflict         ? QStringLiteral("This contradicts a rule you already have")
                           : QStringLiteral("Here's the rule I'm capturing");
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("playbookEditToggle"));
    if (merge)
        params.header = playbookBanner(QStringLiteral("I found a related rule already \u2014 this expands it. Confirm to merge."), false);
    else if (conflict)
        params.header = playbookBanner(QStringLiteral("This contradicts an existing rule. Pick which is canonical."), true);

    if (editing_) {
        TextEditingController* controller = content_;
        params.fields.append({ QStringLiteral("content"), QStringLiteral("The rule"), QStringLiteral("Keep it short and durable."),
                               [controller](QWidget*) -> QWidget* {
                                   ProposalTextFieldParams field;
                                   field.controller = controller;
                                   field.hint = QStringLiteral("e.g. \"Never schedule meetings before 10 AM\"");
                                   field.maxLines = 4;
                                   QWidget* input = proposal_controls::textField(field);
                                   input->setObjectName(QStringLiteral("playbookContentField"));
                                   return input;
                               } });
        const PlaybookScope current = edited_.scope;
        params.fields.append({ QStringLiteral("scope"), QStringLiteral("Scope"), std::nullopt, [self, current](QWidget*) -> QWidget* {
                                  QList<QWidget*> chips;
                                  for (const PlaybookScope scope : playbook_scope::all()) {
                                      ElegantChoiceChip::Params chip;
                                      chip.look.label = playbook_scope::label(scope);
                                      chip.selected = scope == current;
                                      chip.compact = true;
                                      chip.onTap = [self, scope] {
                                          if (self)
                                              self->pickScope(scope);
                                      };
                                      auto* widget = new ElegantChoiceChip(chip);
                                      widget->setObjectName(QStringLiteral("playbookScope_") + playbook_scope::wire(scope));
                                      chips.append(widget);
                                  }
                                  return proposal_shared_views::wrapRow(chips, OrloSpacing::kSm);
                              } });
    } else {
        params.fields.append({ QStringLiteral("content"), QStringLiteral("The rule"), std::nullopt,
                               [text = content_->text()](QWidget*) { return proposal_controls::readOnlyValue(text); } });
        const QString tag = edited_.customTag.value_or(QString()).trimmed();
        const QString scopeLabel = edited_.scope == PlaybookScope::custom && !tag.isEmpty()
            ? QStringLiteral("Custom: ") + *edited_.customTag
            : playbook_scope::label(edited_.scope);
        params.fields.append({ QStringLiteral("scope"), QStringLiteral("Scope"), std::nullopt,
                               [scopeLabel](QWidget*) { return playbookChipLine(scopeLabel, ElegantTone::info, "playbookScopeChip"); } });
    }

    const bool anchored = !edited_.subjectId.value_or(QString()).trimmed().isEmpty();
    params.fields.append({ QStringLiteral("subjectId"), QStringLiteral("Anchored to"), std::nullopt,
                           [anchored, text = anchorText(edited_.subjectId)](QWidget*) -> QWidget* {
                               if (anchored)
                                   return playbookChipLine(text, ElegantTone::neutral, "playbookAnchor");
                               auto* label = playbookText(text, true);
                               label->setObjectName(QStringLiteral("playbookAnchor"));
                               return label;
                           } });
    if (edited_.scope == PlaybookScope::temporary) {
        const QString validity = edited_.validity.value_or(PlaybookValidity {}).describe();
        params.fields.append({ QStringLiteral("validity"), QStringLiteral("Valid until"), std::nullopt, [validity](QWidget*) -> QWidget* {
                                  auto* label = playbookText(validity);
                                  label->setObjectName(QStringLiteral("playbookValidity"));
                                  return label;
                              } });
    }

    if (merge) {
        const QString before = envelope_.existingNoteContent.value_or(QString()).trimmed();
        if (!before.isEmpty()) {
            auto* footer = new QWidget;
            auto* column = new QVBoxLayout(footer);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(OrloSpacing::kSm);
            column->addWidget(new ElegantSectionLabel(QStringLiteral("What was there before")));
            column->addWidget(playbookPanel(before, ElegantTone::neutral, "playbookMergeBefore"));
            column->addWidget(new ElegantSectionLabel(QStringLiteral("What it becomes after the merge")));
            column->addWidget(playbookPanel(content_->text(), ElegantTone::info, "playbookMergeAfter"));
            params.footer = footer;
        }
    } else if (conflict && !conflicts_.isEmpty()) {
        auto* footer = new QWidget;
        auto* column = new QVBoxLayout(footer);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(OrloSpacing::kSm);
        column->addWidget(new ElegantSectionLabel(QStringLiteral("The rules you already have")));
        for (int i = 0; i < conflicts_.size(); ++i) {
            const PlaybookConflict& existing = conflicts_.at(i);
            auto* panel = new PlaybookPanel(ElegantTone::warning);
            panel->setObjectName(QStringLiteral("playbookConflict_%1").arg(i));
            const QString content = existing.content.trimmed();
            panel->add(playbookText(content.isEmpty() ? QStringLiteral("\u2014") : content));
            if (!existing.reason.trimmed().isEmpty()) {
                auto* reason = playbookText(existing.reason.trimmed(), true);
                // Rich text keeps the italics across theme changes; the reason is escaped.
                reason->setTextFormat(Qt::RichText);
                reason->setText(QStringLiteral("<i>%1</i>").arg(existing.reason.trimmed().toHtmlEscaped()));
                reason->setObjectName(QStringLiteral("playbookConflictReason"));
                panel->add(reason);
            }
            column->addWidget(panel);
        }
        column->addWidget(new ElegantSectionLabel(QStringLiteral("How should I resolve this?")));
        for (const PlaybookConflictResolution resolution : playbook_resolution::all()) {
            ElegantRadioRowParams row;
            row.label = playbook_resolution::label(resolution);
            row.selected = resolution == resolution_;
            row.onTap = [self, resolution] {
                if (self)
                    self->pickResolution(resolution);
            };
            auto* radio = new ElegantRadioRow(row);
            radio->setObjectName(QStringLiteral("playbookResolution_") + playbook_resolution::wire(resolution));
            radio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            column->addWidget(radio);
        }
        params.footer = footer;
    }

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
