#include "api_session_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/questions/question_answer_api.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/questions/inline_question_answers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kQuestionsGallerySheet =
    "{'cell': 'PD', 'knownWords': ['Paid', 'Pending', 'Overdue', 'Refunded', 'Void'], "
    "'options': [{'id': 'remember', 'label': 'Pick its meaning'}, {'id': 'skip', 'label': 'Ask me later'}, "
    "{'id': 'never', 'label': 'Stop asking', 'destructive': true}]}";

const char* const kQuestionsGalleryConflict =
    "{'options': [{'id': 'newer', 'label': 'Wednesdays (newer)'}, {'id': 'older', 'label': 'Tuesdays'}, {'id': 'both', 'label': 'Keep both notes'}]}";

// A question as a host shows it: its words above the answers.
QWidget* questionsGalleryQuestion(const QString& title, QWidget* answers, const QString& note = QString())
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ThemedLabel(title, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    column->addWidget(answers);
    if (!note.isEmpty()) {
        auto* line = new ThemedLabel(note, [](const QWidget*) { return AppTheme::bodySmall(); },
                                     [](const QWidget* c) { return AppTheme::errorTextClr(c); });
        line->setWordWrap(true);
        column->addWidget(line);
    }
    return box;
}

InlineQuestionAnswers* questionsGalleryAnswers(const char* payload, bool alignEnd = false)
{
    InlineQuestionAnswersParams params;
    params.answerPath = QStringLiteral("/sheets/questions/q1/answer");
    params.payload = card_gallery::json(payload);
    params.alignEnd = alignEnd;
    return new InlineQuestionAnswers(params);
}

} // namespace

// The answers of a parked question: the answer row (start and end aligned), the word picker with a
// segmented choice and with a drop-down, the picker kept open after a refusal, and the figures line.
class QuestionAnswersGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void answersRow()
    {
        card_gallery::saveInBothThemes({ QStringLiteral("question_answers_row"), 330, [] {
                                            auto* box = new QWidget;
                                            auto* column = new QVBoxLayout(box);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            column->setSpacing(28);
                                            column->addWidget(questionsGalleryQuestion(QStringLiteral("What does \"PD\" mean in your invoices sheet?"),
                                                                                       questionsGalleryAnswers(kQuestionsGallerySheet)));
                                            column->addWidget(questionsGalleryQuestion(QStringLiteral("Which delivery day is right?"),
                                                                                       questionsGalleryAnswers(kQuestionsGalleryConflict, true)));
                                            InlineQuestionAnswersParams figures;
                                            figures.payload = card_gallery::json("{'kind': 'confirm_values', 'options': [{'id': 'ok', 'label': 'Right'}]}");
                                            column->addWidget(questionsGalleryQuestion(QStringLiteral("Are these totals right?"), new InlineQuestionAnswers(figures)));
                                            figures.openAction = [] {};
                                            column->addWidget(new InlineQuestionAnswers(figures));
                                            return box;
                                        } });
    }

    void wordPicker()
    {
        const auto picker = [](const char* payload, const QString& word) {
            InlineQuestionAnswers* answers = questionsGalleryAnswers(payload);
            answers->buttons().constFirst()->activate();
            answers->chooseWord(word);
            return answers;
        };
        card_gallery::saveInBothThemes({ QStringLiteral("question_word_picker"), 330, [picker] {
                                            auto* box = new QWidget;
                                            auto* column = new QVBoxLayout(box);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            column->setSpacing(28);
                                            column->addWidget(questionsGalleryQuestion(QStringLiteral("What does \"PD\" mean in your invoices sheet?"),
                                                                                       picker(kQuestionsGallerySheet, QStringLiteral("Paid"))));
                                            column->addWidget(questionsGalleryQuestion(
                                                QStringLiteral("What does \"OD\" mean?"),
                                                picker("{'knownWords': ['Paid', 'Pending', 'Overdue'], 'options': [{'id': 'remember', 'label': 'Pick'}]}",
                                                       QString())));
                                            return box;
                                        } });
    }

    // A refused answer keeps the picker open with its word; the host words the failure beneath it.
    void failureLine()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        fx.service.route("POST", "/sheets/questions/:id/answer", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(409, "That cell changed since I asked.", { { "reason", "cell_changed" } });
        });
        card_gallery::saveInBothThemes({ QStringLiteral("question_answer_failure"), 220, [] {
                                            auto* holder = new QWidget;
                                            auto* column = new QVBoxLayout(holder);
                                            column->setContentsMargins(0, 0, 0, 0);
                                            InlineQuestionAnswersParams params;
                                            params.answerPath = QStringLiteral("/sheets/questions/q1/answer");
                                            params.payload = card_gallery::json(kQuestionsGallerySheet);
                                            auto* note = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                                                                         [](const QWidget* c) { return AppTheme::errorTextClr(c); });
                                            QPointer<QLabel> noteLine(note);
                                            params.onResult = [noteLine](const QuestionAnswerResult& result) {
                                                if (noteLine)
                                                    noteLine->setText(result.message);
                                            };
                                            auto* answers = new InlineQuestionAnswers(params);
                                            answers->buttons().constFirst()->activate();
                                            answers->chooseWord(QStringLiteral("Void"));
                                            answers->rememberAction()->activate();
                                            if (!QTest::qWaitFor([answers] { return !answers->isAnswering(); }, 5000))
                                                qWarning("the refused answer did not come back");
                                            column->addWidget(questionsGalleryQuestion(QStringLiteral("What does \"PD\" mean in your invoices sheet?"), answers));
                                            column->addWidget(note);
                                            return holder;
                                        } });
    }
};

QUENBY_TEST(QuestionAnswersGalleryTest)
#include "question_answers_gallery.moc"
