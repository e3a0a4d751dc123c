#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_questions.h"
#include "widget_helpers.h"

#include "services/questions/question_answer_api.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "widgets/questions/inline_question_answers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject answersPayload(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object();
}

QJsonObject sheetPayload()
{
    return pendingDetailRow(QStringLiteral("pa-q-sheet"))->value("payload").toObject();
}

ElegantRowAction* answerNamed(InlineQuestionAnswers* answers, const QString& label)
{
    for (ElegantRowAction* button : answers->buttons())
        if (button->params().label == label)
            return button;
    return nullptr;
}

QStringList answerLabels(InlineQuestionAnswers* answers)
{
    QStringList labels;
    for (ElegantRowAction* button : answers->buttons())
        labels << button->params().label;
    return labels;
}

// What the operator reads once the rebuilt content has been shown.
QStringList answersShownTexts(QWidget* root)
{
    testing_kit::drainEvents();
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

} // namespace

class InlineQuestionAnswersTest : public QObject {
    Q_OBJECT

    std::optional<ApiSessionFixture> fx_;
    QList<QuestionAnswerResult> results_;

    std::unique_ptr<InlineQuestionAnswers> show(InlineQuestionAnswersParams params, int width = 520)
    {
        if (!params.onResult)
            params.onResult = [this](const QuestionAnswerResult& result) { results_.append(result); };
        auto answers = std::make_unique<InlineQuestionAnswers>(params);
        testing_kit::showAt(answers.get(), QSize(width, 160));
        return answers;
    }

    InlineQuestionAnswersParams sheetParams()
    {
        InlineQuestionAnswersParams params;
        params.answerPath = sheetPayload().value("answerPath").toString();
        params.payload = sheetPayload();
        return params;
    }

private slots:
    void init()
    {
        fx_.emplace(false);
        detail_testing::signIn(*fx_);
        seedQuestions(fx_->service, LocalHost::General);
        results_.clear();
    }
    void cleanup()
    {
        clearPendingDetailRows();
        fx_.reset();
    }

    void showsNothingWithoutAUsableOption_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("no options") << QByteArray("{'kind': 'confirm_values'}");
        QTest::newRow("options not a list") << QByteArray("{'options': {'id': 'a', 'label': 'A'}}");
        QTest::newRow("entries without id or label") << QByteArray("{'options': [{'id': 'a'}, {'label': 'B'}, {'id': '', 'label': 'C'}, 'd']}");
    }
    void showsNothingWithoutAUsableOption()
    {
        QFETCH(QByteArray, payload);
        InlineQuestionAnswersParams params;
        params.answerPath = QStringLiteral("/memory/conflicts/pa-q-conflict/answer");
        params.payload = answersPayload(payload.constData());
        QVERIFY(!InlineQuestionAnswers::create(params));
        const auto answers = show(params);
        QVERIFY(answers->buttons().isEmpty());
        QVERIFY(answersShownTexts(answers.get()).isEmpty());
    }

    void answerButtonsFollowTheOptions()
    {
        auto answers = show(sheetParams());
        QCOMPARE(answerLabels(answers.get()), (QStringList { "Pick its meaning", "Ask me later", "Stop asking" }));
        QCOMPARE(answerNamed(answers.get(), "Stop asking")->accessibleDescription(), QStringLiteral("Cannot be undone"));
        QCOMPARE(answerNamed(answers.get(), "Ask me later")->accessibleDescription(), QString());
        for (ElegantRowAction* button : answers->buttons())
            QVERIFY(button->isEnabledAction());

        // "remember" without known words is shown but cannot be pressed; "destructive" counts only as true.
        QJsonObject payload = sheetPayload();
        payload.insert("knownWords", QJsonArray { " ", "" });
        QJsonArray options = payload.value("options").toArray();
        QJsonObject never = options[2].toObject();
        never.insert("destructive", "true");
        options[2] = never;
        payload.insert("options", options);
        InlineQuestionAnswersParams params = sheetParams();
        params.payload = payload;
        answers = show(params);
        QVERIFY(!answerNamed(answers.get(), "Pick its meaning")->isEnabledAction());
        QCOMPARE(answerNamed(answers.get(), "Stop asking")->accessibleDescription(), QString());
        testing_kit::click(answerNamed(answers.get(), "Pick its meaning"));
        QVERIFY(!answers->isPickerOpen());
    }

    void narrowRowsWrapAndKeepTheirEnd()
    {
        InlineQuestionAnswersParams params = sheetParams();
        params.alignEnd = true;
        const auto answers = show(params, 520);
        QTRY_VERIFY(answers->buttons().constLast()->isVisible());
        QVERIFY(testing_kit::drainEvents());
        const int right = answers->buttons().constLast()->geometry().right();
        QVERIFY2(right >= answers->width() - 2, qPrintable(QString::number(right)));
        QCOMPARE(answers->buttons().constFirst()->y(), answers->buttons().constLast()->y());
        answers->resize(answers->buttons().constLast()->width() + 4, 200);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(answers->buttons().constFirst()->y() < answers->buttons().constLast()->y());
    }

    void confirmValuesAreAnsweredOnTheirPage()
    {
        InlineQuestionAnswersParams params;
        params.answerPath = QStringLiteral("/memory/conflicts/pa-q-conflict/answer");
        params.payload = answersPayload("{'kind': 'confirm_values', 'options': [{'id': 'ok', 'label': 'Looks right'}]}");
        QVERIFY(InlineQuestionAnswers::answeredOnItsPage(params.payload));
        auto answers = show(params);
        QVERIFY(answers->buttons().isEmpty());
        QVERIFY(answersShownTexts(answers.get()).contains("Open this one to check the figures."));

        int opened = 0;
        params.openAction = [&opened] { ++opened; };
        answers = show(params);
        QVERIFY(!answersShownTexts(answers.get()).contains("Open this one to check the figures."));
        auto* check = answers->findChild<ElegantRowAction*>("questionCheckFigures");
        QVERIFY(check);
        QCOMPARE(check->params().label, QStringLiteral("Check the figures"));
        testing_kit::click(check);
        QCOMPARE(opened, 1);

        params.extraAnswerFields = [](const QString&) { return std::optional<QJsonObject>(); };
        answers = show(params);
        QCOMPARE(answerLabels(answers.get()), QStringList { "Looks right" });
    }

    void oneAnswerIsSentAtATimeAndEveryResultReported()
    {
        InlineQuestionAnswersParams params;
        params.answerPath = *QuestionAnswerApi::pathFor("MEMORY_CONFLICT", "pa-q-conflict");
        params.payload = pendingDetailRow("pa-q-conflict")->value("payload").toObject();
        QStringList asked;
        params.extraAnswerFields = [&asked](const QString& id) {
            asked << id;
            return std::optional<QJsonObject>(QJsonObject { { "withId", "d2" } });
        };
        const auto answers = show(params);
        testing_kit::click(answerNamed(answers.get(), "Wednesdays (newer)"));
        QCOMPARE(answers->sendingId(), std::optional<QString>("newer"));
        QVERIFY(answerNamed(answers.get(), "Wednesdays (newer)")->params().busy);
        QVERIFY(!answerNamed(answers.get(), "Tuesdays")->isEnabledAction());
        testing_kit::click(answerNamed(answers.get(), "Tuesdays"));
        QTRY_COMPARE(results_.size(), 1);
        QVERIFY(results_[0].ok);
        QCOMPARE(results_[0].message, QStringLiteral("Noted, I'll go with that."));
        QCOMPARE(asked, QStringList { "newer" });
        QCOMPARE(fx_->service.requestsTo("POST", "/memory/conflicts/pa-q-conflict/answer").size(), 1);
        QCOMPARE(fx_->service.lastRequest("POST", "/memory/conflicts/pa-q-conflict/answer")->json(),
                 (QJsonObject { { "answer", "newer" }, { "withId", "d2" } }));
        QVERIFY(!answers->isAnswering());

        // The question is closed now: the refusal is worded, and the operator may answer anew.
        testing_kit::click(answerNamed(answers.get(), "Tuesdays"));
        QTRY_COMPARE(results_.size(), 2);
        QVERIFY(!results_[1].ok && results_[1].gone);
        QCOMPARE(results_[1].message, QString::fromUtf16(QuestionAnswerApi::kDefaultFailure));
        QVERIFY(answerNamed(answers.get(), "Tuesdays")->isEnabledAction());
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void aRefusalInsideASuccessfulAnswerIsWorded()
    {
        const auto answers = show(sheetParams());
        testing_kit::click(answerNamed(answers.get(), "Stop asking"));
        QTRY_COMPARE(results_.size(), 1);
        QVERIFY(!results_[0].ok && results_[0].notAllowed);
        QCOMPARE(results_[0].message, QStringLiteral("Only the owner can turn this off."));

        testing_kit::click(answerNamed(answers.get(), "Ask me later"));
        QTRY_COMPARE(results_.size(), 2);
        QVERIFY(results_[1].ok && results_[1].stillOpen);
    }

    void theWordPickerSendsTheChosenWord()
    {
        const auto answers = show(sheetParams());
        testing_kit::click(answerNamed(answers.get(), "Pick its meaning"));
        QVERIFY(answers->isPickerOpen());
        QVERIFY(answers->buttons().isEmpty());
        QVERIFY(!fx_->service.lastRequest("POST", "/sheets/questions/pa-q-sheet/answer"));
        QVERIFY(answersShownTexts(answers.get()).contains("\"PD\" means"));
        auto* select = dynamic_cast<ElegantSelect<QString>*>(answers->wordChoice());
        QVERIFY(select);
        QCOMPARE(select->params().options.size(), 5);
        QCOMPARE(select->params().placeholder, QStringLiteral("Choose a word"));
        QCOMPARE(select->params().menuWidth, 240.0);
        QVERIFY(!select->params().value);
        QVERIFY(!answers->rememberAction()->isEnabledAction());

        // A word the server refuses leaves the picker open with that word.
        answers->chooseWord("Void");
        QVERIFY(answers->rememberAction()->isEnabledAction());
        testing_kit::click(answers->rememberAction());
        QVERIFY(answers->rememberAction()->params().busy);
        QVERIFY(!answers->backAction()->isEnabledAction());
        QTRY_COMPARE(results_.size(), 1);
        QVERIFY(!results_[0].ok && results_[0].cellChanged);
        QCOMPARE(results_[0].message, QStringLiteral("That cell changed since I asked."));
        QVERIFY(answers->isPickerOpen());
        QCOMPARE(answers->templateWord(), std::optional<QString>("Void"));
        QCOMPARE(dynamic_cast<ElegantSelect<QString>*>(answers->wordChoice())->params().value, std::optional<QString>("Void"));

        answers->chooseWord("Paid");
        testing_kit::click(answers->rememberAction());
        QTRY_COMPARE(results_.size(), 2);
        QVERIFY(results_[1].ok);
        QCOMPARE(results_[1].message, QStringLiteral("Got it: \"PD\" means Paid."));
        QCOMPARE(fx_->service.lastRequest("POST", "/sheets/questions/pa-q-sheet/answer")->json(),
                 (QJsonObject { { "answer", "remember" }, { "templateWord", "Paid" }, { "shownCell", "PD" } }));
        QVERIFY(!answers->isPickerOpen());
    }

    void backClosesThePickerAndForgetsTheWord()
    {
        const auto answers = show(sheetParams());
        testing_kit::click(answerNamed(answers.get(), "Pick its meaning"));
        answers->chooseWord("Pending");
        answers->chooseWord("Not a known word");
        QCOMPARE(answers->templateWord(), std::optional<QString>("Pending"));
        testing_kit::click(answers->backAction());
        QVERIFY(!answers->isPickerOpen());
        QVERIFY(!answers->templateWord());
        QCOMPARE(answers->buttons().size(), 3);
        QVERIFY(!fx_->service.lastRequest("POST", "/sheets/questions/pa-q-sheet/answer"));
    }

    void theKeyboardFocusStaysInsideAcrossRebuilds()
    {
        const auto answers = show(sheetParams());
        ElegantRowAction* pick = answerNamed(answers.get(), "Pick its meaning");
        pick->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), pick);
        QTest::keyClick(pick, Qt::Key_Space);
        QVERIFY(answers->isPickerOpen());
        QTRY_VERIFY(QApplication::focusWidget() && answers->wordChoice()->isAncestorOf(QApplication::focusWidget()));
        answers->backAction()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(answers->backAction()));
        QTest::keyClick(answers->backAction(), Qt::Key_Return);
        QVERIFY(!answers->isPickerOpen());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(answers->buttons().constFirst()));
    }

    void fewWordsUseSegments_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("segments");
        QTest::newRow("four words") << 4 << true;
        QTest::newRow("five words") << 5 << false;
    }
    void fewWordsUseSegments()
    {
        QFETCH(int, words);
        QFETCH(bool, segments);
        QJsonObject payload = sheetPayload();
        payload.remove("cell");
        QJsonArray known;
        for (int i = 0; i < words; ++i)
            known.append(QStringLiteral("Word %1").arg(i + 1));
        payload.insert("knownWords", known);
        InlineQuestionAnswersParams params = sheetParams();
        params.payload = payload;
        const auto answers = show(params);
        testing_kit::click(answerNamed(answers.get(), "Pick its meaning"));
        QVERIFY(answersShownTexts(answers.get()).contains("It means"));
        auto* control = qobject_cast<ElegantSegmentedControl*>(answers->wordChoice());
        QCOMPARE(control != nullptr, segments);
        if (!segments)
            return;
        QCOMPARE(control->params().options.size(), 4);
        QCOMPARE(control->selectedIndex(), -1);
        testing_kit::click(control->segmentWidget(2));
        QTRY_COMPARE(answers->templateWord(), std::optional<QString>("Word 3"));
        QCOMPARE(qobject_cast<ElegantSegmentedControl*>(answers->wordChoice())->selectedIndex(), 2);
        QVERIFY(answers->rememberAction()->isEnabledAction());
    }

    void theHostHearsTheResultAfterTheViewHasGone()
    {
        auto answers = show(sheetParams());
        testing_kit::click(answerNamed(answers.get(), "Ask me later"));
        answers.reset();
        QTRY_COMPARE(results_.size(), 1);
        QVERIFY(results_[0].ok);
    }
};

QUENBY_TEST(InlineQuestionAnswersTest)
#include "inline_question_answers_test.moc"
