#include "widgets/decisions/decision_rule_row.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/lists/page_table.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/decision_display_utils.h"
#include "view_models/decisions/decisions_list_model.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kFactSeparator = QStringLiteral("  \u00B7  ");
} // namespace

QStringList DecisionRuleRow::factsFor(const DecisionRuleRowParams& params)
{
    QStringList facts;
    if (params.leadFact && !params.leadFact->isEmpty())
        facts.append(*params.leadFact);
    facts.append(decisions_list::ruleFacts(params.decision, params.area));
    return facts;
}

DecisionRuleRow::DecisionRuleRow(DecisionRuleRowParams params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DecisionRuleRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(OrloSpacing::kXs);
    if (params.leading) {
        params.leading->setParent(this);
        outer->addWidget(params.leading, 0, Qt::AlignVCenter);
    }

    body_ = new QWidget;
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kMd);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    condition_ = new HighlightedText({ .text = params.decision.condition,
                                       .query = params.query,
                                       .style = AppTheme::bodyMedium(),
                                       .color = {},
                                       .maxLines = 2 });
    column->addWidget(condition_);
    const QStringList facts = factsFor(params);
    if (!facts.isEmpty()) {
        facts_ = new ThemedLabel(facts.join(kFactSeparator), [](const QWidget*) { return AppTheme::bodySmall(); },
                                 [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        facts_->setObjectName(QStringLiteral("ruleFacts"));
        facts_->setWordWrap(false);
        facts_->setMinimumWidth(0);
        facts_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        facts_->setToolTip(facts.join(kFactSeparator));
        column->addWidget(facts_);
    }
    row->addLayout(column, 1);
    if (!params.decision.filtersOut.value_or(false)) {
        const bool high = params.decision.relevanceScore >= 7;
        importance_ = new ThemedLabel(decisionImportanceWord(params.decision.relevanceScore),
                                      [](const QWidget*) { return AppTheme::labelMedium(); },
                                      [high](const QWidget* c) { return high ? AppTheme::txtPrimary(c) : AppTheme::txtTertiary(c); });
        importance_->setObjectName(QStringLiteral("ruleImportance"));
        row->addWidget(importance_, 0, Qt::AlignVCenter);
    }
    auto* chevron = new ElegantGlyphBox(QChar(ElegantPageTable::kChevronRight), ElegantPageTable::kChevronSize,
                                        QSize(ElegantPageTable::kChevronSize, ElegantPageTable::kChevronSize),
                                        [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    outer->addWidget(body_, 1);

    if (params.decision.status != DecisionStatus::ACTIVE) {
        auto* dim = new QGraphicsOpacityEffect(body_);
        dim->setOpacity(kInactiveOpacity);
        body_->setGraphicsEffect(dim);
    }
    setAccessibleName(params.decision.condition);
}

QString DecisionRuleRow::factsText() const
{
    return facts_ ? facts_->text() : QString();
}

QString DecisionRuleRow::importanceText() const
{
    return importance_ ? importance_->text() : QString();
}

bool DecisionRuleRow::isDimmed() const
{
    return body_->graphicsEffect() != nullptr;
}
