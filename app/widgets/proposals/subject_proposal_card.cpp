#include "widgets/proposals/subject_proposal_card.h"

#include "theme/app_icons.h"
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

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace subject_proposal {

QStringList splitAliases(const QString& text)
{
    QStringList aliases;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return aliases;
    for (const QString& piece : trimmed.split(QLatin1Char(','))) {
        const QString alias = piece.trimmed();
        if (!alias.isEmpty())
            aliases.append(alias);
    }
    return aliases;
}

} // namespace subject_proposal

namespace {

// The badge of a matched subject: an icon and the sentence.
QWidget* subjectMatchBadge(const std::optional<QString>& matchedName)
{
    const QString name = matchedName.value_or(QString()).trimmed();
    const QString sentence = name.isEmpty()
        ? QStringLiteral("I already know this \u2014 using the existing entry. Confirm to proceed.")
        : QStringLiteral("I already know \"%1\" \u2014 using the existing entry. Confirm to proceed.").arg(name);
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("subjectMatchBadge"));
    auto* line = new QHBoxLayout(badge);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(OrloSpacing::kSm);
    auto* icon = new ThemedLabel(QString(AppIcons::forActionIconKey(QStringLiteral("done"))),
                                 [](const QWidget*) { TextStyle style; style.family = AppIcons::glyphFont(14).family(); style.size = 14; return style; },
                                 [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new ThemedLabel(sentence, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    text->setObjectName(QStringLiteral("subjectMatchSentence"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    line->addWidget(text, 1);
    return badge;
}

QWidget* subjectNeutralChip(const QString& label, const char* name = nullptr)
{
    auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
    if (name)
        chip->setObjectName(QLatin1String(name));
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(chip);
    line->addStretch(1);
    return holder;
}

} // namespace

SubjectProposalCard::SubjectProposalCard(SubjectEnvelope envelope, QString heading, QWidget* parent)
    : QWidget(parent)
    , envelope_(std::move(envelope))
    , edited_(SubjectSpec::fromJson(envelope_.blueprint))
    , heading_(std::move(heading))
    , name_(new TextEditingController(edited_.name, this))
    , aliases_(new TextEditingController(edited_.aliases.join(QStringLiteral(", ")), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("subjectProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

SubjectProposalCard::~SubjectProposalCard() = default;

QWidget* SubjectProposalCard::forItem(const SubjectEnvelope& envelope, const QString& heading, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<SubjectProposalCard>())
            return live;
    auto* card = new SubjectProposalCard(envelope, heading);
    if (key)
        key->attach(card);
    return card;
}

SubjectSpec SubjectProposalCard::composeEditedSpec() const
{
    return edited_.copyWith(name_->text().trimmed(), subject_proposal::splitAliases(aliases_->text()));
}

void SubjectProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void SubjectProposalCard::pickCategory(SubjectSpecCategory category)
{
    edited_.category = category;
    picked_ = true;
    rebuild();
}

void SubjectProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<SubjectProposalCard> self(this);
    const bool match = envelope_.disposition == SubjectProposalDisposition::matchExisting;
    InteractiveProposalCardParams params;
    params.heading = match ? QStringLiteral("I already track this \u2014 confirm to keep using it") : heading_;
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("subjectEditToggle"));
    const QString name = name_->text().trimmed();
    if (!editing_ && !name.isEmpty())
        params.heroTitle = name;
    if (match)
        params.header = subjectMatchBadge(envelope_.matchesExistingSubjectName);

    const auto textField = [](TextEditingController* controller, const char* placeholder, const char* objectName) {
        return [controller, placeholder, objectName](QWidget*) -> QWidget* {
            ProposalTextFieldParams field;
            field.controller = controller;
            field.hint = QString::fromUtf8(placeholder);
            QWidget* input = proposal_controls::textField(field);
            input->setObjectName(QLatin1String(objectName));
            return input;
        };
    };
    if (editing_)
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Who or what"), QStringLiteral("The entity I will watch."),
                               textField(name_, "e.g. \"Harbour Street Bakery\"", "subjectNameField") });

    if (editing_) {
        // A proposed category the picker does not offer (AREA) shows no chip chosen until one is picked.
        const SubjectSpecCategory current = edited_.category;
        params.fields.append({ QStringLiteral("category"), QStringLiteral("Kind"), std::nullopt, [self, current](QWidget*) -> QWidget* {
                                  QList<QWidget*> chips;
                                  for (const SubjectSpecCategory category : subject_spec_category::offered()) {
                                      ElegantChoiceChip::Params chip;
                                      chip.look.label = subject_spec_category::label(category);
                                      chip.selected = category == current;
                                      chip.compact = true;
                                      chip.onTap = [self, category] {
                                          if (self)
                                              self->pickCategory(category);
                                      };
                                      auto* widget = new ElegantChoiceChip(chip);
                                      widget->setObjectName(QStringLiteral("subjectCategory_") + subject_spec_category::wire(category));
                                      chips.append(widget);
                                  }
                                  return proposal_shared_views::wrapRow(chips, OrloSpacing::kSm);
                              } });
    } else {
        params.fields.append({ QStringLiteral("category"), QStringLiteral("Kind"), std::nullopt,
                               [label = subject_spec_category::label(edited_.category)](QWidget*) {
                                   return subjectNeutralChip(label, "subjectCategoryChip");
                               } });
    }

    if (editing_) {
        params.fields.append({ QStringLiteral("aliases"), QStringLiteral("Also known as"), QStringLiteral("Comma-separated."),
                               textField(aliases_, "e.g. \"@harbourbakes, Harbour Bakery\"", "subjectAliasesField") });
    } else {
        // The aliases as proposed; edits show in the edit form and go back on confirm.
        const QStringList proposed = SubjectSpec::fromJson(envelope_.blueprint).aliases;
        params.fields.append({ QStringLiteral("aliases"), QStringLiteral("Also known as"), std::nullopt, [proposed](QWidget*) -> QWidget* {
                                  if (proposed.isEmpty())
                                      return proposal_controls::readOnlyValue(QString());
                                  QList<QWidget*> chips;
                                  for (const QString& alias : proposed)
                                      chips.append(new ElegantToneChip(alias, ElegantTone::neutral));
                                  return proposal_shared_views::wrapRow(chips, OrloSpacing::kXs);
                              } });
    }

    const QString canonical = edited_.canonicalId.value_or(QString()).trimmed();
    if (!canonical.isEmpty())
        params.fields.append({ QStringLiteral("canonicalId"), QStringLiteral("Reference"), std::nullopt,
                               [id = *edited_.canonicalId](QWidget*) -> QWidget* {
                                   auto* label = new ThemedLabel(QStringLiteral("matched: ") + id,
                                                                 [](const QWidget*) {
                                                                     TextStyle style = AppTheme::bodySmall();
                                                                     style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
                                                                     return style;
                                                                 },
                                                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); });
                                   label->setObjectName(QStringLiteral("subjectReference"));
                                   label->setTextFormat(Qt::PlainText);
                                   return label;
                               } });

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
