#include "widgets/pending_action/card_list_field.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/pending_action/card_field_editors.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kListLineGap = 6;

} // namespace

CardListField::CardListField(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , values_(inputs_.values)
{
    // Chosen entries that are not options, in the order given.
    QSet<QString> optionValues;
    for (const CardOptionV1& option : inputs_.field.options)
        optionValues.insert(option.value.toLower());
    for (const QString& value : values_)
        if (!optionValues.contains(value.toLower()) && !extra_.contains(value))
            extra_.append(value);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chips_ = new ElegantChoiceChips<QString>({}, this);
    chips_->setObjectName(QStringLiteral("cardListChips"));
    column->addWidget(chips_);
    limitGap_ = new QWidget(this);
    limitGap_->setFixedHeight(kListLineGap);
    column->addWidget(limitGap_);
    limit_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                             [](const QWidget* c) { return AppTheme::txtSecondary(c); }, this);
    limit_->setObjectName(QStringLiteral("cardListLimit"));
    limit_->setWordWrap(true);
    column->addWidget(limit_);
    refresh();
}

QString CardListField::searchHint() const
{
    const CardFieldV1& field = inputs_.field;
    if (field.kind == CardFieldKind::choice)
        return QStringLiteral("Search");
    if (field.allowNew)
        return field.keyedBy == QStringLiteral("phone") ? QStringLiteral("Find someone or type a number")
                                                        : QStringLiteral("Find someone or type an email");
    return QStringLiteral("Find someone");
}

QString CardListField::limitText() const
{
    if (!refused_ && card_field_checks::listFits(values_ + QStringList { QString() }))
        return {};
    if (values_.size() < card_field_checks::kListMaxEntries)
        return QStringLiteral("That is as many as can be sent.");
    return inputs_.field.kind == CardFieldKind::choice ? QStringLiteral("Up to 80.") : QStringLiteral("Up to 80 people.");
}

QString CardListField::chipValueOf(const QString& value) const
{
    const QString lower = value.toLower();
    for (const CardOptionV1& option : inputs_.field.options)
        if (option.value.toLower() == lower)
            return option.value;
    return value;
}

void CardListField::choose(const QSet<QString>& chosen)
{
    if (!inputs_.enabled)
        return;
    QStringList next;
    QSet<QString> given;
    for (const QString& value : values_) {
        const QString chip = chipValueOf(value);
        given.insert(chip);
        if (chosen.contains(chip))
            next.append(value);
    }
    for (const QString& value : chosen)
        if (!given.contains(value))
            next.append(value);
    if (next.size() > values_.size() && !card_field_checks::listFits(next)) {
        refused_ = true;
        refresh(); // the chips show the list as it was
        return;
    }
    report(next);
}

bool CardListField::canAdd(const QString& typed) const
{
    const QString text = typed.trimmed();
    const CardFieldV1& field = inputs_.field;
    if (!inputs_.enabled || !field.allowNew || text.isEmpty() || text.size() > card_field_checks::kTypedEntryMaxChars)
        return false;
    if (!card_field_checks::listFits(values_ + QStringList { text }))
        return false;
    if (field.keyedBy == QStringLiteral("phone"))
        return card_field_checks::isPhone(text);
    if (field.keyedBy == QStringLiteral("email"))
        return card_field_checks::isListEmail(text);
    return false;
}

bool CardListField::addTyped(const QString& typed)
{
    if (!canAdd(typed))
        return false;
    const QString text = typed.trimmed();
    if (!extra_.contains(text))
        extra_.append(text);
    report(values_ + QStringList { text });
    return true;
}

void CardListField::report(const QStringList& values)
{
    values_ = values;
    refused_ = false;
    const QPointer<CardListField> self(this);
    if (inputs_.onChanged)
        inputs_.onChanged(values);
    if (self)
        refresh();
}

void CardListField::refresh()
{
    const CardFieldV1& field = inputs_.field;
    const QPointer<CardListField> self(this);
    ElegantChoiceChipsParams<QString> params;
    for (const CardOptionV1& option : field.options) {
        std::optional<QString> detail = option.hint;
        if (!detail && option.value.startsWith(QLatin1String("list:")))
            detail = QStringLiteral("Group");
        params.options.append({ .value = option.value, .label = option.label, .detail = detail });
    }
    for (const QString& entry : extra_)
        params.options.append({ .value = entry, .label = entry });
    QSet<QString> chosen;
    for (const QString& value : values_)
        chosen.insert(chipValueOf(value));
    params.values = chosen;
    params.onChangedMulti = [self](const QSet<QString>& next) {
        if (self)
            self->choose(next);
    };
    params.placeholder = QStringLiteral("Choose");
    params.searchable = true;
    params.inlineSearch = card_field_checks::isPeopleList(field);
    params.searchHint = searchHint();
    params.enabled = inputs_.enabled;
    if (field.allowNew) {
        params.canAdd = [self](const QString& text) { return self && self->canAdd(text); };
        params.onAdd = [self](const QString& text) {
            if (self)
                self->addTyped(text);
        };
    }
    chips_->setParams(std::move(params));

    const QString limit = limitText();
    limit_->setText(limit);
    limit_->setVisible(!limit.isEmpty());
    limitGap_->setVisible(!limit.isEmpty());
}
