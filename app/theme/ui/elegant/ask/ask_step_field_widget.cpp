#include "theme/ui/elegant/ask/ask_step_field_widget.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QVBoxLayout>

AskStepFieldWidget::AskStepFieldWidget(AskStep step, std::optional<AskAnswer> answer, OnChanged onChanged, AskStakes stakes,
                                       bool enabled, bool multiStep, std::optional<QString> submitLabel, QWidget* parent)
    : QWidget(parent)
    , step_(std::move(step))
    , answer_(std::move(answer))
    , onChanged_(std::move(onChanged))
    , stakes_(stakes)
    , enabled_(enabled)
    , multiStep_(multiStep)
    , submitLabel_(std::move(submitLabel))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(OrloSpacing::kXs);

    const QString prompt = step_.prompt.trimmed();
    QString promptText = prompt.toHtmlEscaped();
    if (step_.optional)
        promptText += QStringLiteral("<span style=\"font-size:small\">&nbsp;&nbsp;optional</span>");
    prompt_ = new ThemedLabel(promptText, [](const QWidget*) { return AppTheme::bodyLarge().withWeight(600); },
                              &AppTheme::txtPrimary, this);
    prompt_->setTextFormat(Qt::RichText);
    prompt_->setWordWrap(true);
    prompt_->setVisible(!prompt.isEmpty());
    column_->addWidget(prompt_);

    const QString help = step_.help.value_or(QString()).trimmed();
    help_ = new ThemedLabel(help, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, this);
    help_->setTextFormat(Qt::PlainText);
    help_->setWordWrap(true);
    help_->setVisible(!help.isEmpty());
    column_->addWidget(help_);
    if (!prompt.isEmpty() || !help.isEmpty())
        column_->addSpacing(OrloSpacing::kSm);
    refresh();
}

AskStepFieldWidget::~AskStepFieldWidget() = default;

void AskStepFieldWidget::setAnswer(std::optional<AskAnswer> answer)
{
    answer_ = std::move(answer);
    refresh();
}

void AskStepFieldWidget::setCardEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    refresh();
}

void AskStepFieldWidget::refresh()
{
}

void AskStepFieldWidget::report(const AskAnswer& answer)
{
    if (onChanged_)
        onChanged_(answer);
}
