#include "widgets/decisions/decision_group_card.h"

#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

ThemedLabel* decisionCardLabel(const QString& text, bool secondary, int weight = 0, qreal size = 0)
{
    auto* label = new ThemedLabel(
        text,
        [weight, size](const QWidget*) {
            TextStyle style = size > 0 ? AppTheme::bodySmall() : AppTheme::bodyMedium();
            if (weight > 0)
                style = style.withWeight(weight);
            return style;
        },
        [secondary](const QWidget* context) { return secondary ? AppTheme::txtSecondary(context) : AppTheme::txtPrimary(context); });
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* decisionCardChips(const QList<QWidget*>& chips)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* chip : chips)
        layout->addWidget(chip);
    layout->addStretch(1);
    return box;
}

} // namespace

DecisionGroupCard::DecisionGroupCard(DecisionGroupCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const DecisionGroupDto& group = params_.group;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.bordered = true;
    cardParams.elevation = ElegantElevation::flat;
    auto* card = new ElegantCard(cardParams);
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    card->setChild(body);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    ThemedLabel* title = decisionCardLabel(group.title, false, 600);
    title->setObjectName(QStringLiteral("decisionGroupTitle"));
    head->addWidget(title, 1);
    ThemedLabel* count = decisionCardLabel(QStringLiteral("%1 of %2").arg(group.tickedCount()).arg(group.rows.size()), true);
    count->setWordWrap(false);
    count->setObjectName(QStringLiteral("decisionGroupCount"));
    head->addWidget(count, 0, Qt::AlignTop);
    layout->addLayout(head);

    if (group.rows.isEmpty()) {
        layout->addWidget(decisionCardLabel(QStringLiteral("Nothing here yet."), true));
        return;
    }
    const bool allExisting = std::all_of(group.rows.begin(), group.rows.end(), [](const DecisionRowDto& row) { return row.existing; });
    if (allExisting)
        layout->addWidget(decisionCardLabel(QStringLiteral("Untick any you want me to turn off."), true));

    const int shown = params_.expanded ? int(group.rows.size()) : std::min<int>(kFirstRows, int(group.rows.size()));
    for (int i = 0; i < shown; ++i)
        layout->addWidget(rowWidget(i));

    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    if (const int more = int(group.rows.size()) - shown; more > 0) {
        CleanButtonParams moreParams;
        moreParams.variant = CleanButtonVariant::ghost;
        moreParams.text = QStringLiteral("%1 more %2").arg(more).arg(more == 1 ? QStringLiteral("decision") : QStringLiteral("decisions"));
        moreParams.onPressed = params_.onExpand;
        foot->addWidget(new CleanButton(moreParams));
    }
    foot->addStretch(1);
    if (!params_.readOnly) {
        CleanButtonParams accept;
        accept.variant = CleanButtonVariant::ghost;
        accept.text = QStringLiteral("These look right");
        accept.onPressed = params_.onAcceptAll;
        foot->addWidget(new CleanButton(accept));
    }
    if (foot->count() > 1)
        layout->addLayout(foot);
    else
        delete foot;
}

QWidget* DecisionGroupCard::rowWidget(int index)
{
    const DecisionRowDto& row = params_.group.rows.at(index);
    std::function<void()> toggle;
    if (!params_.readOnly && params_.onToggle)
        toggle = [callback = params_.onToggle, index] { callback(index); };

    ElegantCardParams rowParams;
    rowParams.elevation = ElegantElevation::flat;
    rowParams.padding = QMargins(4, 4, 8, 4);
    rowParams.onTap = toggle;
    auto* rowCard = new ElegantCard(rowParams);
    rowCard->setAccessibleName(row.condition);
    rowCard->setObjectName(QStringLiteral("decisionRow"));
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    ElegantCheckboxParams box;
    box.value = row.ticked;
    box.semanticLabel = row.condition;
    if (toggle)
        box.onChanged = [toggle](bool) { toggle(); };
    line->addWidget(new ElegantCheckbox(box), 0, Qt::AlignTop);

    auto* text = new QWidget;
    auto* lines = new QVBoxLayout(text);
    lines->setContentsMargins(0, 8, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(decisionCardLabel(row.condition, false, 500));
    QList<QWidget*> chips;
    const QString severity = row.severity.toLower();
    chips << new ElegantToneChip(severityWords(row.severity),
        severity == QLatin1String("critical") ? ElegantTone::critical : severity == QLatin1String("important") ? ElegantTone::warning : ElegantTone::neutral);
    if (row.existing)
        chips << new ElegantTagChip(QStringLiteral("Already on"));
    if (row.merged)
        chips << new ElegantTagChip(QStringLiteral("Added to an existing decision"));
    if (const QString posture = postureWords(row.posture.value_or(QString())); !posture.isEmpty())
        chips << new ElegantTagChip(posture);
    if (!params_.group.key.startsWith(QLatin1String("stream:")))
        for (const QString& stream : row.streams)
            chips << new ElegantTagChip(stream);
    lines->addWidget(decisionCardChips(chips));
    for (const QString& action : row.actions)
        lines->addWidget(decisionCardLabel(QStringLiteral("→ ") + action, true, 0, 1));
    line->addWidget(text, 1);
    rowCard->setChild(content);
    return rowCard;
}

QString DecisionGroupCard::severityWords(const QString& severity)
{
    const QString key = severity.toLower();
    if (key == QLatin1String("critical"))
        return QStringLiteral("Critical");
    if (key == QLatin1String("important"))
        return QStringLiteral("Important");
    return QStringLiteral("Routine");
}

QString DecisionGroupCard::postureWords(const QString& posture)
{
    if (posture == QLatin1String("asks"))
        return QStringLiteral("Asks you first");
    if (posture == QLatin1String("acts"))
        return QStringLiteral("Runs on its own when sure");
    if (posture == QLatin1String("mixed"))
        return QStringLiteral("Asks first for some");
    return {};
}
