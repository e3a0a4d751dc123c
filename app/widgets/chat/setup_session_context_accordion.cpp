#include "widgets/chat/setup_session_context_accordion.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "widgets/chat/context_accordion_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr char16_t kSetupGlyph = 0xE245; // sliders of a setup
constexpr int kSetupKeyWidth = 110;
constexpr int kSetupRowGap = OrloSpacing::kSm - 2; // 6 between rows

TextStyle setupKeyStyle()
{
    return AppTheme::bodyMedium().withSize(12).withWeight(500);
}

TextStyle setupValueStyle()
{
    return AppTheme::bodyMedium().withSize(12.5).withHeight(1.35);
}

QColor setupValueColor(const QWidget* context)
{
    QColor color = AppTheme::txtPrimary(context);
    color.setAlphaF(color.alphaF() * 0.9);
    return color;
}

} // namespace

SetupSessionContextAccordion::SetupSessionContextAccordion(SetupSessionContext context, QWidget* parent)
    : QWidget(parent)
    , context_(std::move(context))
{
    setObjectName(QStringLiteral("setupSessionContextAccordion"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kSm);
    outer->setSpacing(0);
    ElegantCardParams params;
    params.padding = QMargins();
    card_ = new ElegantCard(params);
    outer->addWidget(card_);
    rebuild();
}

void SetupSessionContextAccordion::setContext(SetupSessionContext context)
{
    context_ = std::move(context);
    rebuild();
}

void SetupSessionContextAccordion::toggle()
{
    expanded_ = !expanded_;
    header_->setOpen(expanded_);
    body_->setVisible(expanded_);
}

QString SetupSessionContextAccordion::summaryLine(const SetupSessionContext& context)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    QString line = context.originLabel() + separator + context.kindLabel();
    const QString goal = context.goalName.value_or(QString()).trimmed();
    if (!goal.isEmpty())
        line += separator + goal;
    return line;
}

QList<QPair<QString, QString>> SetupSessionContextAccordion::rows(const SetupSessionContext& context)
{
    QList<QPair<QString, QString>> list {
        { QStringLiteral("Kind"), context.kindLabel() },
        { QStringLiteral("Origin"), context.originLabel() },
    };
    if (context.goalName)
        list.append({ QStringLiteral("Goal"), *context.goalName });
    return list;
}

void SetupSessionContextAccordion::rebuild()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new ContextAccordionHeader(QChar(kSetupGlyph), 16, summaryLine(context_),
        AppTheme::bodyMedium().withSize(13).withWeight(500), [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        [this] { toggle(); });
    header_->setObjectName(QStringLiteral("setupSessionHeader"));
    column->addWidget(header_);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("setupSessionBody"));
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(new ElegantDivider);
    auto* rowsHolder = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rowsHolder);
    rowsColumn->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kMd);
    rowsColumn->setSpacing(kSetupRowGap);
    for (const auto& [key, value] : rows(context_)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        auto* keyLabel = new ContextText(key, setupKeyStyle(), [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        keyLabel->setFixedWidth(kSetupKeyWidth);
        keyLabel->setWordWrap(false);
        auto* valueLabel = new ContextText(value, setupValueStyle(), setupValueColor);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        row->addWidget(keyLabel, 0, Qt::AlignTop);
        row->addWidget(valueLabel, 1, Qt::AlignTop);
        rowsColumn->addLayout(row);
    }
    bodyColumn->addWidget(rowsHolder);
    column->addWidget(body_);

    header_->setOpen(expanded_, false);
    body_->setVisible(expanded_);
    card_->setChild(content); // deletes the previous content
    content->show();          // at once, not on the next turn of the event loop
    content_ = content;
}
