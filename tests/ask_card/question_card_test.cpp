// The older-style question views: the question card through the ask card (with the caller's result passed
// through), the shell's button states and the prose question.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/ask/ask_answers.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "toolkit/completer.h"

#include <QLabel>
#include <QTest>

class QuestionCardTest : public QObject {
    Q_OBJECT
private slots:
    void aFailedSaveLeavesTheCardOpen()
    {
        QList<QuestionResponse> responses;
        QList<Completer<bool>> results;
        QuestionCardArgs args;
        args.kind = QuestionCardKind::radio;
        args.question = QStringLiteral("Which day?");
        args.options = {{"mon", "Monday", std::nullopt}, {"thu", "Thursday", std::nullopt}};
        args.initialValue = QStringLiteral("thu");
        args.rationale = QStringLiteral("   ");
        args.onSubmit = [&](QuestionResponse response) {
            responses.append(response);
            results.append(Completer<bool>());
            return results.last().wait();
        };
        QuestionCard card(args);
        QVERIFY(card.askCard());
        QVERIFY(!card.askCard()->args().ask.intro); // a blank rationale is no intro
        QVERIFY(card.askCard()->submitButton()->isEnabledAction());
        card.askCard()->submit();
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses.first().selectedValues, QStringList {"thu"});
        QVERIFY(card.askCard()->isSubmitting());

        results.first().complete(false);
        QTRY_VERIFY(!card.askCard()->isSubmitting());
        QVERIFY(card.askCard()->submitButton()->isEnabledAction());
        card.askCard()->submit();
        QCOMPARE(responses.size(), 2);
        results.last().complete(true);
        testing_kit::drainEvents();
        QVERIFY(card.askCard()->isSubmitting());
    }

    void aMultiSelectWithMinZeroIsOptional()
    {
        QuestionCardArgs args;
        args.kind = QuestionCardKind::multiSelect;
        args.options = {{"a", "A", std::nullopt}};
        args.minSelections = 0;
        args.onSubmit = [](QuestionResponse) -> QCoro::Task<bool> { co_return true; };
        QuestionCard card(args);
        QVERIFY(card.askCard()->args().ask.steps.first().optional);
        QVERIFY(card.askCard()->submitButton()->isEnabledAction());
    }

    void aDateTimeQuestionOnlySaysSo()
    {
        QuestionCardArgs args;
        args.kind = QuestionCardKind::datetime;
        args.question = QStringLiteral("When?");
        QuestionCard card(args);
        QVERIFY(!card.askCard());
        QVERIFY(!card.findChild<PrimaryButton*>());
        auto* text = card.findChild<QLabel*>(QStringLiteral("questionCardNoTime"));
        QVERIFY(text);
        QCOMPARE(text->text(), QLatin1String(QuestionCard::kNoTimeText));
    }

    void theShellShowsWhatItIsGiven()
    {
        QuestionCardShell empty({QString(), QStringLiteral("Why"), new QLabel(QStringLiteral("body")), {}, QStringLiteral("Continue"), false, true});
        QVERIFY(!empty.findChild<QLabel*>(QStringLiteral("questionCardQuestion")));
        QVERIFY(!empty.findChild<QLabel*>(QStringLiteral("questionCardRationale")));
        QVERIFY(!empty.submitButton()->isEnabledButton());

        int pressed = 0;
        QuestionCardShell busy({QStringLiteral("Q"), QStringLiteral("Why"), nullptr, [&] { ++pressed; }, QStringLiteral("Continue"), true, true});
        QVERIFY(busy.findChild<QLabel*>(QStringLiteral("questionCardRationale")));
        QCOMPARE(busy.submitButton()->params().text, QStringLiteral("Saving\u2026"));
        QVERIFY(!busy.submitButton()->isEnabledButton());
        busy.setSubmit([&] { ++pressed; }, false);
        QCOMPARE(busy.submitButton()->params().text, QStringLiteral("Continue"));
        busy.submitButton()->click();
        QCOMPARE(pressed, 1);
    }

    void proseReportsTheTrimmedText()
    {
        QList<QuestionResponse> responses;
        ProseQuestion prose({QStringLiteral("Describe the shop"), [&](const QuestionResponse& r) { responses.append(r); }, std::nullopt,
                             QStringLiteral("A sentence"), QStringLiteral("   "), 3, 6});
        PrimaryButton* button = prose.shell()->submitButton();
        QVERIFY(!button->isEnabledButton());
        prose.controller()->setText(QStringLiteral("  A flower shop "));
        QVERIFY(button->isEnabledButton());
        button->click();
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses.first().freeText, QStringLiteral("A flower shop"));
        QVERIFY(responses.first().selectedValues.isEmpty() && !responses.first().confirmed && !responses.first().dateTime);
    }
};

QUENBY_TEST(QuestionCardTest)
#include "question_card_test.moc"
