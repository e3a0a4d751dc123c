#include "widgets/proposals/subject_create_prerequisite_card.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/json_writer.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/proposal_field_controls.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString subjectCreateStartCategory(const QJsonObject& payload)
{
    const QJsonValue value = payload.value(QStringLiteral("category"));
    const QString upper = value.isString() ? value.toString().toUpper() : QString();
    return SubjectCreatePrerequisiteCard::categories().contains(upper) ? upper : QStringLiteral("OTHER");
}

QString subjectCreateProposedName(const QJsonObject& payload)
{
    const QJsonValue value = payload.value(QStringLiteral("proposedName"));
    return value.isString() ? value.toString() : QString();
}

ThemedLabel* subjectCreateHintLabel(const QString& text, bool name)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, [name](const QWidget* context) {
        return name ? AppTheme::txtTertiary(context) : AppTheme::txtPrimary(context);
    });
    label->setObjectName(name ? QStringLiteral("subjectCreateHintName") : QStringLiteral("subjectCreateHintValue"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SubjectCreatePrerequisiteCard::SubjectCreatePrerequisiteCard(QJsonObject payload, QWidget* parent)
    : PrerequisiteCardFrame(std::move(payload), QStringLiteral("subjectCreatePrerequisiteCard"), parent)
    , name_(new TextEditingController(subjectCreateProposedName(this->payload()), this))
    , category_(subjectCreateStartCategory(this->payload()))
{
    rebuild();
}

SubjectCreatePrerequisiteCard::~SubjectCreatePrerequisiteCard() = default;

QWidget* SubjectCreatePrerequisiteCard::forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key)
{
    return liveOrNew<SubjectCreatePrerequisiteCard>(payload, key);
}

const QStringList& SubjectCreatePrerequisiteCard::categories()
{
    static const QStringList values { "PERSON", "ORGANIZATION", "PHENOMENON", "EVENT", "REGION", "TOPIC",
                                      "MEDIA_OUTLET", "SELF", "COHORT", "WORKFLOW", "OTHER" };
    return values;
}

QString SubjectCreatePrerequisiteCard::categoryLabel(const QString& category)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("PERSON"), QStringLiteral("Person") },
        { QStringLiteral("ORGANIZATION"), QStringLiteral("Organisation") },
        { QStringLiteral("PHENOMENON"), QStringLiteral("Phenomenon") },
        { QStringLiteral("EVENT"), QStringLiteral("Event") },
        { QStringLiteral("REGION"), QStringLiteral("Region") },
        { QStringLiteral("TOPIC"), QStringLiteral("Topic") },
        { QStringLiteral("MEDIA_OUTLET"), QStringLiteral("Media outlet") },
        { QStringLiteral("SELF"), QStringLiteral("You / your org") },
        { QStringLiteral("COHORT"), QStringLiteral("Cohort") },
        { QStringLiteral("WORKFLOW"), QStringLiteral("Workflow") },
        { QStringLiteral("OTHER"), QStringLiteral("Other") },
    };
    if (category.isEmpty())
        return QString();
    const auto known = labels.constFind(category.toUpper());
    if (known != labels.constEnd())
        return *known;
    return prerequisite_cards::capitalisedPieces(category.toLower());
}

QString SubjectCreatePrerequisiteCard::hintValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QString(QChar(0x2014));
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::fromUtf8(json::formatNumber(value.toDouble()));
    case QJsonValue::Array:
    case QJsonValue::Object: return QString::fromUtf8(json::serialize(value));
    case QJsonValue::Undefined: break;
    }
    return QString();
}

QString SubjectCreatePrerequisiteCard::reason() const
{
    return trimmedText("reason");
}

std::optional<QJsonObject> SubjectCreatePrerequisiteCard::hintFields() const
{
    const QJsonValue value = payload().value(QStringLiteral("hintFields"));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QJsonObject SubjectCreatePrerequisiteCard::composeEditedPayload() const
{
    QJsonObject edited { { QStringLiteral("category"), category_ }, { QStringLiteral("proposedName"), name_->text().trimmed() } };
    if (const auto hints = hintFields())
        edited.insert(QStringLiteral("hintFields"), *hints);
    return edited;
}

void SubjectCreatePrerequisiteCard::chooseCategory(const QString& category)
{
    if (category == category_ || !categories().contains(category))
        return;
    category_ = category;
    rebuild();
}

void SubjectCreatePrerequisiteCard::fillCard(QVBoxLayout* layout)
{
    layout->addWidget(prerequisite_cards::headline(categoryLabel(category_), QStringLiteral("I'd like to add this to your Subjects")));

    layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("Name")));
    ProposalTextFieldParams field;
    field.controller = name_;
    field.hint = QStringLiteral("Subject name");
    QWidget* nameField = proposal_controls::textField(field);
    nameField->setObjectName(QStringLiteral("subjectCreateNameField"));
    layout->addWidget(nameField);

    layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("Kind")));
    ElegantSelectParams<QString> picker;
    for (const QString& value : categories())
        picker.options.append({ value, categoryLabel(value) });
    picker.value = category_;
    const QPointer<SubjectCreatePrerequisiteCard> self(this);
    picker.onChanged = [self](const QString& value) {
        if (self)
            self->chooseCategory(value);
    };
    auto* select = new ElegantSelect<QString>(std::move(picker));
    select->setObjectName(QStringLiteral("subjectCreateKindPicker"));
    layout->addWidget(select);

    if (const QString why = reason(); !why.isEmpty()) {
        layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("Why")));
        layout->addWidget(prerequisite_cards::bodyLine(why, "subjectCreateReason"));
    }

    const std::optional<QJsonObject> hints = hintFields();
    if (hints && !hints->isEmpty()) {
        layout->addWidget(prerequisite_cards::sectionLabel(QStringLiteral("What I picked up")));
        for (auto entry = hints->constBegin(); entry != hints->constEnd(); ++entry) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("subjectCreateHintRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(OrloSpacing::kSm);
            ThemedLabel* name = subjectCreateHintLabel(entry.key(), true);
            name->setFixedWidth(kHintNameWidth);
            line->addWidget(name, 0, Qt::AlignTop);
            line->addWidget(subjectCreateHintLabel(hintValueText(entry.value()), false), 1, Qt::AlignTop);
            layout->addWidget(row);
        }
    }
}
