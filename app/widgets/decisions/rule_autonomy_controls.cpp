#include "widgets/decisions/rule_autonomy_controls.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/decision_display_utils.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr const char* kAutonomyLockedTooltip = "Pick the steps first — then it can run on its own";

ThemedLabel* autonomyLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color,
                           const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

RuleAutonomyControls::RuleAutonomyControls(RuleAutonomyControlsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(OrloSpacing::kSm);
    rebuild();
}

void RuleAutonomyControls::setParams(RuleAutonomyControlsParams params)
{
    params_ = std::move(params);
    rebuild();
}

QString RuleAutonomyControls::subLine(const RuleAutonomyControlsParams& params)
{
    if (params.reading)
        return QStringLiteral("Orlo is reading this…");
    if (params.needsSteps)
        return QStringLiteral("Pick the steps first");
    if (params.reasonLine)
        return *params.reasonLine;
    if (params.asks)
        return QStringLiteral("You approve each one before it happens.");
    if (params.reachesOut)
        return QStringLiteral("This reaches other people without you seeing it first.");
    return QStringLiteral("Only changes your own records.");
}

QString RuleAutonomyControls::switchTooltip() const
{
    return params_.needsSteps ? QString::fromUtf8(kAutonomyLockedTooltip) : QString();
}

void RuleAutonomyControls::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once (lookups see only the new parts), deleted once its own events are done.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    switch_ = nullptr;

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("autonomyRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(OrloSpacing::kMd);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(autonomyLabel(QString::fromUtf8(kTitle),
                                  [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "autonomyTitle"));
    const bool needsSteps = params_.needsSteps && !params_.reading;
    text->addWidget(autonomyLabel(subLine(params_), [](const QWidget*) { return AppTheme::bodySmall().withWeight(400); },
                                  needsSteps ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::actionTextClr(c); })
                                             : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtTertiary(c); }),
                                  "autonomySubLine"));
    rowLayout->addLayout(text, 1);

    ElegantSwitchParams switchParams;
    switchParams.value = params_.asks;
    switchParams.enabled = params_.enabled && !locked();
    switchParams.onChanged = [this](bool value) {
        // Read the params now: the host may rebuild this control from inside the call.
        const auto changed = params_.onChanged;
        const std::optional<int> bar = value ? std::nullopt : params_.bar;
        if (changed)
            changed(value, bar);
    };
    switch_ = new ElegantSwitch(switchParams);
    switch_->setObjectName(QStringLiteral("autonomySwitch"));
    switch_->setAccessibleName(QString::fromUtf8(kTitle));
    if (params_.needsSteps)
        new ElegantDelayedTooltip(switch_, [](QPoint) { return QString::fromUtf8(kAutonomyLockedTooltip); });
    rowLayout->addWidget(switch_, 0, Qt::AlignVCenter);
    column_->addWidget(row);

    if (params_.error) {
        column_->addWidget(autonomyLabel(*params_.error, [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* c) { return AppTheme::errorTextClr(c); }, "autonomyError"));
    }

    if (!params_.asks && !params_.reasonLine && !locked()) {
        column_->addWidget(autonomyLabel(QStringLiteral("Run on its own when Orlo is at least this sure the item calls for it"),
                                         [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "autonomyBarLine"));
        ElegantChoiceChipsParams<int> chips;
        for (const int value : autonomyBarOptions(params_.bar))
            chips.options.append({ .value = value, .label = QString::number(value) + QLatin1Char('%') });
        chips.value = params_.bar;
        chips.enabled = params_.enabled;
        chips.onChanged = [this](const int& value) {
            const auto changed = params_.onChanged;
            if (changed)
                changed(false, value);
        };
        auto* bars = new ElegantChoiceChips<int>(chips);
        bars->setObjectName(QStringLiteral("autonomyBars"));
        column_->addWidget(bars);
        if (!params_.bar) {
            column_->addWidget(autonomyLabel(QStringLiteral("Orlo uses its usual bar until you pick one."),
                                             [](const QWidget*) { return AppTheme::caption(); },
                                             [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "autonomyUsualBar"));
        }
    }
}
