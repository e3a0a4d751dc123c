#include "widgets/proposals/goal_proposal_card.h"

#include "models/interrupts/entity_proposal_items.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "utils/figure_wording.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kGoalUnitWidth = 110;
constexpr qint64 kGoalDayMs = 24LL * 60 * 60 * 1000;

QString goalMonthName(int month)
{
    static const char* const names[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QWidget* goalTextField(TextEditingController* controller, const QString& placeholder, int maxLines, const char* name,
                       std::optional<ElegantKeyboardType> keyboard = std::nullopt)
{
    ProposalTextFieldParams params;
    params.controller = controller;
    params.hint = placeholder;
    params.maxLines = maxLines;
    params.keyboard = keyboard;
    QWidget* field = proposal_controls::textField(params);
    field->setObjectName(QLatin1String(name));
    return field;
}

QWidget* goalColumn(std::initializer_list<QWidget*> parts)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return column;
}

} // namespace

GoalProposalCard::GoalProposalCard(GoalSpec blueprint, std::optional<QString> existingGoalName, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , editedSpec_(std::move(blueprint))
    , existingGoalName_(std::move(existingGoalName))
    , name_(new TextEditingController(editedSpec_.name, this))
    , metricName_(new TextEditingController(editedSpec_.metricName, this))
    , metricUnit_(new TextEditingController(editedSpec_.metricUnit.value_or(QString()), this))
    , targetValue_(new TextEditingController(targetValueText(editedSpec_.targetValue), this))
    , targetDesc_(new TextEditingController(editedSpec_.targetDescription.value_or(QString()), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("goalProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (key)
        key->attach(this);
    rebuild();
}

GoalProposalCard::~GoalProposalCard() = default;

QWidget* GoalProposalCard::forItem(const GoalProposalItem& item, const QString&, const ProposalCardKeyPtr& key)
{
    // A card still alive under this key keeps the user's edits.
    if (key)
        if (auto* live = key->live<GoalProposalCard>())
            return live;
    return new GoalProposalCard(GoalSpec::fromJson(item.blueprint), item.existingGoalName, key);
}

QString GoalProposalCard::heading() const
{
    return editedSpec_.isUpdate() ? QStringLiteral("Here's the update I drafted") : QStringLiteral("Here's what I drafted for you");
}

QString GoalProposalCard::targetValueText(const std::optional<double>& value)
{
    if (!value)
        return {};
    QString text = QString::number(*value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(*value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString GoalProposalCard::formatNumberWithCommas(double value)
{
    if (std::isfinite(value) && std::trunc(value) == value)
        return formatCountExact(value);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString GoalProposalCard::metricSummary(const GoalSpec& blueprint)
{
    QString head = blueprint.metricName.trimmed();
    if (head.isEmpty())
        head = blueprint.metricUnit.value_or(QString()).trimmed();
    if (head.isEmpty())
        return {};
    const QString direction = blueprint.metricDirection == GoalMetricDirection::lowerIsBetter ? QStringLiteral("Lower is better")
                                                                                        : QStringLiteral("Higher is better");
    return head + QLatin1Char('\n') + direction;
}

QString GoalProposalCard::targetSummary(const GoalSpec& blueprint)
{
    if (blueprint.targetKind == GoalTargetKind::qualitative)
        return blueprint.targetDescription.value_or(QString()).trimmed();
    if (!blueprint.targetValue)
        return {};
    QString text = formatNumberWithCommas(*blueprint.targetValue);
    const QString unit = blueprint.metricUnit.value_or(QString()).trimmed();
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

QString GoalProposalCard::formatDate(const std::optional<QDateTime>& time)
{
    if (!time)
        return QStringLiteral("?");
    const QDate date = time->date();
    return QString::number(date.day()) + QLatin1Char(' ') + goalMonthName(date.month()) + QLatin1Char(' ') + QString::number(date.year());
}

bool GoalProposalCard::isRecentOrToday(const QDateTime& start, const QDate& today)
{
    const QDateTime midnight(today, QTime(0, 0), Qt::LocalTime);
    // Whole days, cut towards zero: noon eight days ago is still seven days back.
    const qint64 days = midnight.msecsTo(start) / kGoalDayMs;
    return days >= -7 && days <= 0;
}

QString GoalProposalCard::horizonSummary(const GoalSpec& blueprint, const QDate& today)
{
    switch (blueprint.horizonKind) {
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("For this anchor's lifespan");
    case GoalHorizonKind::ongoing:
        return QStringLiteral("Ongoing");
    case GoalHorizonKind::window:
        break;
    }
    if (!blueprint.horizonStart && !blueprint.horizonEnd)
        return {};
    const QString start = blueprint.horizonStart && isRecentOrToday(*blueprint.horizonStart, today) ? QStringLiteral("Today")
                                                                                          : formatDate(blueprint.horizonStart);
    return start + QStringLiteral("  \u2192  ") + formatDate(blueprint.horizonEnd);
}

GoalSpec GoalProposalCard::composeEditedSpec() const
{
    GoalSpec::Changes changes;
    changes.name = name_->text().trimmed();
    if (const QString metric = metricName_->text().trimmed(); !metric.isEmpty())
        changes.metricName = metric;
    if (const QString unit = metricUnit_->text().trimmed(); !unit.isEmpty())
        changes.metricUnit = unit;
    bool number = false;
    const double value = targetValue_->text().trimmed().toDouble(&number);
    if (number && std::isfinite(value))
        changes.targetValue = value;
    if (const QString desc = targetDesc_->text().trimmed(); !desc.isEmpty())
        changes.targetDescription = desc;
    return editedSpec_.copyWith(changes);
}

QJsonObject GoalProposalCard::editedJson() const
{
    return composeEditedSpec().toJson();
}

void GoalProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void GoalProposalCard::chooseMetricDirection(GoalMetricDirection direction)
{
    editedSpec_.metricDirection = direction;
    rebuild();
}

void GoalProposalCard::chooseTargetKind(GoalTargetKind kind)
{
    editedSpec_.targetKind = kind;
    rebuild();
}

void GoalProposalCard::chooseHorizonKind(GoalHorizonKind kind)
{
    editedSpec_.horizonKind = kind;
    rebuild();
}

void GoalProposalCard::rebuild()
{
    // A chip press happens inside the old frame: it goes once that event is over.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<GoalProposalCard> self(this);
    using Builder = std::function<QWidget*(QWidget*)>;
    using proposal_controls::ChoiceChipEntry;

    InteractiveProposalCardParams params;
    params.heading = heading();
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("goalEditToggle"));
    if (!editing_) {
        const QString hero = name_->text().trimmed();
        if (!hero.isEmpty())
            params.heroTitle = hero;
    }
    if (editedSpec_.isUpdate())
        params.header = proposal_controls::updateBadge(existingGoalName_, QStringLiteral("I found this goal already \u2014 I'll update it in place."));

    if (editing_) {
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Goal name"), QStringLiteral("A short, memorable label."),
                               [this](QWidget*) {
                                   return goalTextField(name_, QStringLiteral("e.g. \"168 eggs per bird this FY\""), 1, "goalNameField");
                               } });
        const GoalMetricDirection direction = editedSpec_.metricDirection;
        params.fields.append({ QStringLiteral("metric"), QStringLiteral("What I will measure"), std::nullopt,
                               [this, self, direction](QWidget*) -> QWidget* {
                                   auto* line = new QWidget;
                                   auto* row = new QHBoxLayout(line);
                                   row->setContentsMargins(0, 0, 0, 0);
                                   row->setSpacing(OrloSpacing::kSm);
                                   row->addWidget(goalTextField(metricName_, QStringLiteral("Metric name"), 1, "goalMetricNameField"), 1);
                                   QWidget* unit = goalTextField(metricUnit_, QStringLiteral("Unit"), 1, "goalMetricUnitField");
                                   unit->setFixedWidth(kGoalUnitWidth);
                                   row->addWidget(unit);
                                   const auto choose = [self](GoalMetricDirection value) {
                                       return [self, value] {
                                           if (self)
                                               self->chooseMetricDirection(value);
                                       };
                                   };
                                   return goalColumn({ line, proposal_controls::choiceChipRow({
                                                                 ChoiceChipEntry { QStringLiteral("higher is better"), direction == GoalMetricDirection::higherIsBetter,
                                                                                   choose(GoalMetricDirection::higherIsBetter) },
                                                                 ChoiceChipEntry { QStringLiteral("lower is better"), direction == GoalMetricDirection::lowerIsBetter,
                                                                                   choose(GoalMetricDirection::lowerIsBetter) },
                                                             }) });
                               } });
        const GoalTargetKind kind = editedSpec_.targetKind;
        params.fields.append({ QStringLiteral("target"), QStringLiteral("Where we want to land"), std::nullopt,
                               [this, self, kind](QWidget*) -> QWidget* {
                                   const auto choose = [self](GoalTargetKind value) {
                                       return [self, value] {
                                           if (self)
                                               self->chooseTargetKind(value);
                                       };
                                   };
                                   QWidget* chips = proposal_controls::choiceChipRow({
                                       ChoiceChipEntry { QStringLiteral("Numeric"), kind == GoalTargetKind::numeric, choose(GoalTargetKind::numeric) },
                                       ChoiceChipEntry { QStringLiteral("Qualitative"), kind == GoalTargetKind::qualitative, choose(GoalTargetKind::qualitative) },
                                   });
                                   QWidget* input = kind == GoalTargetKind::numeric
                                       ? goalTextField(targetValue_, QStringLiteral("e.g. 168"), 1, "goalTargetValueField", ElegantKeyboardType::decimalNumber)
                                       : goalTextField(targetDesc_, QStringLiteral("Describe the outcome"), 3, "goalTargetDescField");
                                   return goalColumn({ chips, input });
                               } });
        const GoalHorizonKind horizon = editedSpec_.horizonKind;
        params.fields.append({ QStringLiteral("horizon"), QStringLiteral("Over what time"), std::nullopt,
                               [self, horizon](QWidget*) -> QWidget* {
                                   const auto choose = [self](GoalHorizonKind value) {
                                       return [self, value] {
                                           if (self)
                                               self->chooseHorizonKind(value);
                                       };
                                   };
                                   return proposal_controls::choiceChipRow({
                                       ChoiceChipEntry { QStringLiteral("Window"), horizon == GoalHorizonKind::window, choose(GoalHorizonKind::window) },
                                       ChoiceChipEntry { QStringLiteral("Ongoing"), horizon == GoalHorizonKind::ongoing, choose(GoalHorizonKind::ongoing) },
                                       ChoiceChipEntry { QStringLiteral("Lifespan of anchor"), horizon == GoalHorizonKind::lifespanOfAnchor,
                                                         choose(GoalHorizonKind::lifespanOfAnchor) },
                                   });
                               } });
    } else {
        const auto readOnly = [](const QString& text, bool multiLine = false) -> Builder {
            return [text, multiLine](QWidget*) { return proposal_controls::readOnlyValue(text, multiLine); };
        };
        params.fields.append({ QStringLiteral("metric"), QStringLiteral("What I will measure"), std::nullopt, readOnly(metricSummary(editedSpec_), true) });
        params.fields.append({ QStringLiteral("target"), QStringLiteral("Where we want to land"), std::nullopt, readOnly(targetSummary(editedSpec_)) });
        params.fields.append({ QStringLiteral("horizon"), QStringLiteral("Over what time"), std::nullopt,
                               readOnly(horizonSummary(editedSpec_, QDate::currentDate())) });
    }

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
