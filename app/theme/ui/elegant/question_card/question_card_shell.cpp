#include "theme/ui/elegant/question_card/question_card_shell.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QuestionCardShell::QuestionCardShell(QuestionCardShellArgs args, QWidget* parent)
    : QWidget(parent)
    , args_(std::move(args))
{
    setObjectName(QStringLiteral("questionCardShell"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    if (!args_.question.isEmpty()) {
        auto* question = new ThemedLabel(args_.question, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                         [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        question->setObjectName(QStringLiteral("questionCardQuestion"));
        question->setTextFormat(Qt::PlainText);
        question->setWordWrap(true);
        column->addWidget(question);
        if (args_.rationale && !args_.rationale->isEmpty()) {
            auto* rationale = new ThemedLabel(*args_.rationale, [](const QWidget*) { return AppTheme::bodySmall(); },
                                              [](const QWidget* c) { return AppTheme::txtTertiary(c); });
            rationale->setObjectName(QStringLiteral("questionCardRationale"));
            rationale->setTextFormat(Qt::PlainText);
            rationale->setWordWrap(true);
            column->addWidget(rationale);
        }
    }
    if (args_.body)
        column->addWidget(args_.body);
    if (args_.showSubmit) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        button_ = new PrimaryButton(PrimaryButtonParams {});
        button_->setObjectName(QStringLiteral("questionCardSubmit"));
        row->addWidget(button_);
        column->addLayout(row);
        refreshButton();
    }
    outer->addWidget(new ElegantHitlCard(content, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg), this));
}

void QuestionCardShell::setSubmit(std::function<void()> onSubmit, bool busy)
{
    args_.onSubmit = std::move(onSubmit);
    args_.busy = busy;
    refreshButton();
}

void QuestionCardShell::refreshButton()
{
    if (!button_)
        return;
    PrimaryButtonParams params;
    params.text = args_.busy ? QStringLiteral("Saving\u2026") : args_.submitLabel;
    if (!args_.busy)
        params.onPressed = args_.onSubmit;
    button_->setParams(params);
    button_->setAccessibleName(params.text);
}
