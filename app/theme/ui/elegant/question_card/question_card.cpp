#include "theme/ui/elegant/question_card/question_card.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QVBoxLayout>

QuestionCard::QuestionCard(QuestionCardArgs args, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("questionCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (args.kind == QuestionCardKind::datetime) {
        auto* text = new ThemedLabel(QLatin1String(kNoTimeText), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                     [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("questionCardNoTime"));
        layout->addWidget(new QuestionCardShell({args.question, args.rationale, text, {}, QStringLiteral("Continue"), false, false}));
        return;
    }
    QuestionCardPayloadV1 payload;
    payload.question = args.question;
    payload.kind = args.kind;
    payload.options = args.options;
    payload.minSelections = args.minSelections;
    payload.maxSelections = args.maxSelections;
    std::optional<QString> rationale;
    if (args.rationale && !args.rationale->trimmed().isEmpty())
        rationale = args.rationale;
    const AskV2 ask = AskV2::fromQuestionCardV1(payload, rationale);

    AskAnswers initial;
    const QString start = args.initialValue.value_or(QString());
    if (!start.isEmpty() && args.kind == QuestionCardKind::radio) {
        AskAnswer answer;
        answer.values = QStringList {start};
        initial.set(QStringLiteral("answer"), answer);
    } else if (!start.isEmpty() && args.kind == QuestionCardKind::prose) {
        AskAnswer answer;
        answer.text = start;
        initial.set(QStringLiteral("answer"), answer);
    }

    AskCardArgs card;
    card.ask = ask;
    card.initial = initial;
    if (args.onSubmit) {
        auto onSubmit = args.onSubmit;
        // The caller's result goes through: a failed save leaves the card open for another try.
        card.onSubmit = [onSubmit, ask](AskAnswers answers) { return onSubmit(answers.legacyV1Fields(ask)); };
    }
    askCard_ = new AskCard(std::move(card));
    layout->addWidget(askCard_);
}
