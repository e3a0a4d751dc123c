// The spreadsheet connector's set-up questions: strict reading, what counts as answered, the chips and
// switch, and the day question that fills in today and can be put off.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/sheets/sheet_question.h"
#include "widgets/sheets/sheet_question_control.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject sheetJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(); }

// The page's side: stores what the control reports and shows it the new map.
struct SheetPage {
    QVariantMap answers;
    QList<std::pair<QString, QVariant>> reports;
    SheetQuestionControl* control = nullptr;
    SheetQuestionControl::OnChanged onChanged()
    {
        return [this](const QString& key, const QVariant& value) {
            reports.append({key, value});
            if (value.isValid())
                answers.insert(key, value);
            else
                answers.remove(key);
            if (control)
                control->setAnswers(answers);
        };
    }
};

} // namespace

class SheetQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void readsStrictly()
    {
        const auto question = SheetQuestion::fromJson(sheetJson("{'id': 'q1', 'question': 'Which subject?', 'answerKey': 'subject',"
                                                                 " 'choices': [3, {'value': 'maths', 'label': 'Maths'}]}"));
        QVERIFY(question);
        QCOMPARE(question->control, QStringLiteral("radio"));
        QCOMPARE(question->choices, (QList<SheetChoice> {{"maths", "Maths"}}));
        QString error;
        QVERIFY(!SheetQuestion::fromJson(sheetJson("{'question': 5}"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!SheetQuestion::fromJson(sheetJson("{'choices': {}}")));
        QVERIFY(!SheetQuestion::fromJson(sheetJson("{'choices': [{'value': 1}]}")));
        QVERIFY(SheetQuestion::fromJson(sheetJson("{'control': null, 'choices': null}")));
    }

    void judgesAnswers()
    {
        SheetQuestion choice;
        choice.answerKey = QStringLiteral("k");
        QVERIFY(!SheetQuestionControl::isAnswered(choice, {{"k", QString()}}));
        QVERIFY(SheetQuestionControl::isAnswered(choice, {{"k", 3}}));
        SheetQuestion day = choice;
        day.control = QStringLiteral("date");
        QVERIFY(SheetQuestionControl::isAnswered(day, {{"k", QString()}}));
        QVERIFY(SheetQuestionControl::isAnswered(day, {{"placementLater", true}}));
        QVERIFY(!SheetQuestionControl::isAnswered(day, {}));
    }

    void choicesAreChipsOrASwitch()
    {
        SheetPage page;
        SheetQuestion question;
        question.answerKey = QStringLiteral("subject");
        question.control = QStringLiteral("dropdown");
        question.choices = {{"maths", "Maths"}, {"art", "Art"}, {"music", "Music"}};
        page.answers = {{"subject", 7}};
        SheetQuestionControl control(question, page.answers, page.onChanged(), false);
        page.control = &control;
        auto* chips = control.findChild<ElegantChoiceChips<QString>*>(QStringLiteral("sheetQuestionChips"));
        QVERIFY(chips);
        QCOMPARE(chips->params().value, std::nullopt); // a number is not shown as picked
        chips->params().onChanged(QStringLiteral("art"));
        QCOMPARE(page.answers.value("subject"), QVariant(QStringLiteral("art")));
        chips = control.findChild<ElegantChoiceChips<QString>*>(QStringLiteral("sheetQuestionChips"));
        chips->params().onChanged(QStringLiteral("art")); // the picked chip does nothing
        QCOMPARE(page.reports.size(), 1);

        question.control = QStringLiteral("segmented");
        SheetQuestionControl segments(question, {{"subject", QStringLiteral("music")}}, page.onChanged(), false);
        auto* bar = segments.findChild<ElegantSegmentedControl*>(QStringLiteral("sheetQuestionSegments"));
        QVERIFY(bar);
        QCOMPARE(bar->params().value, QVariant(QStringLiteral("music")));
    }

    void aFreshDayFillsInTodayAndCanBePutOff()
    {
        SheetPage page;
        SheetQuestion question;
        question.answerKey = QStringLiteral("placedOn");
        question.control = QStringLiteral("date");
        auto control = std::make_unique<SheetQuestionControl>(question, page.answers, page.onChanged(), true);
        page.control = control.get();
        QVERIFY(testing_kit::showAt(control.get(), QSize(480, 400)));
        QTRY_COMPARE(page.answers.value("placedOn"), QVariant(SheetQuestionControl::today()));
        QVERIFY(SheetQuestionControl::isAnswered(question, page.answers));
        QVERIFY(control->dayView());

        auto* later = control->findChild<TextActionButton*>(QStringLiteral("sheetQuestionLater"));
        QVERIFY(later);
        QCOMPARE(later->accessibleName(), QStringLiteral("I don't know yet"));
        later->click();
        QVERIFY(!page.answers.contains("placedOn"));
        QCOMPARE(page.answers.value("placementLater"), QVariant(true));
        QVERIFY(SheetQuestionControl::isAnswered(question, page.answers));
        QVERIFY(!control->dayView());
        QVERIFY(control->findChild<QLabel*>(QStringLiteral("sheetQuestionLaterLine")));

        later = control->findChild<TextActionButton*>(QStringLiteral("sheetQuestionLater"));
        QCOMPARE(later->accessibleName(), QStringLiteral("Pick the day"));
        later->click();
        QVERIFY(!page.answers.contains("placementLater"));
        QVERIFY(control->dayView());
        QTRY_COMPARE(page.answers.value("placedOn"), QVariant(SheetQuestionControl::today()));
    }
};

QUENBY_TEST(SheetQuestionTest)
#include "sheet_question_test.moc"
