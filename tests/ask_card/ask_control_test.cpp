#include "test_registry.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "theme/ui/elegant/ask/ask_control.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject controlJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

AskField controlField(const char* json) { return *AskField::fromJson(controlJson(json)); }

AskV2 controlAsk(const char* json)
{
    const auto ask = AskV2::fromJson(controlJson(json));
    if (!ask)
        qFatal("unreadable ask %s", json);
    return *ask;
}

AskAnswer controlAnswer(const char* json) { return *AskAnswer::fromJson(controlJson(json)); }

} // namespace

class AskControlTest : public QObject {
    Q_OBJECT
private slots:
    void picksAControlForAChoice_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("control");
        const char* three = "[{'value': 'a', 'label': 'Red'}, {'value': 'b', 'label': 'Green'}, {'value': 'c', 'label': 'Blue'}]";
        const auto with = [](const char* head, const char* options) {
            return QByteArray(head) + QByteArray(options) + "}";
        };
        QTest::newRow("segmented") << with("{'kind': 'choice', 'presentation': 'segmented', 'options': ", three) << int(AskControl::segmented);
        QTest::newRow("segmented in many mode") << with("{'kind': 'choice', 'mode': 'many', 'presentation': 'segmented', 'options': ", three) << int(AskControl::chips);
        QTest::newRow("segmented with two words")
            << QByteArray("{'kind': 'choice', 'presentation': 'segmented', 'options': [{'value': 'a', 'label': 'Dark red'}, {'value': 'b', 'label': 'Blue'}]}")
            << int(AskControl::chips);
        QTest::newRow("segmented with a tab is one word")
            << QByteArray("{'kind': 'choice', 'presentation': 'segmented', 'options': [{'value': 'a', 'label': 'Dark\\tred'}, {'value': 'b', 'label': 'Blue'}]}")
            << int(AskControl::segmented);
        QTest::newRow("a description makes a list")
            << QByteArray("{'kind': 'choice', 'presentation': 'segmented', 'options': [{'value': 'a', 'label': 'Red', 'description': 'warm'}, {'value': 'b', 'label': 'Blue'}]}")
            << int(AskControl::list);
        const char* six = "[{'value': '1', 'label': 'a'}, {'value': '2', 'label': 'b'}, {'value': '3', 'label': 'c'},"
                          " {'value': '4', 'label': 'd'}, {'value': '5', 'label': 'e'}, {'value': '6', 'label': 'f'}]";
        QTest::newRow("six in one mode") << with("{'kind': 'choice', 'options': ", six) << int(AskControl::dropdown);
        QTest::newRow("six in many mode") << with("{'kind': 'choice', 'mode': 'many', 'options': ", six) << int(AskControl::list);
        QTest::newRow("five short") << QByteArray("{'kind': 'choice', 'options': [{'value': '1', 'label': 'a'}, {'value': '2', 'label': 'b'}, {'value': '3', 'label': 'c'}, {'value': '4', 'label': 'd'}, {'value': '5', 'label': 'e'}]}")
                                    << int(AskControl::chips);
        QTest::newRow("a 29-character label") << QByteArray("{'kind': 'choice', 'options': [{'value': '1', 'label': 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaa'}, {'value': '2', 'label': 'b'}]}")
                                              << int(AskControl::list);
        QTest::newRow("an image wins over dropdown")
            << QByteArray("{'kind': 'choice', 'presentation': 'dropdown', 'options': [{'value': '1', 'label': 'a', 'image': {'url': 'u'}}, {'value': '2', 'label': 'b'}]}")
            << int(AskControl::tiles);
        QTest::newRow("a review") << QByteArray("{'kind': 'review', 'preview': {'body': 'b'}}") << int(AskControl::review);
    }
    void picksAControlForAChoice()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, control);
        QCOMPARE(int(*askControlFor(controlField(field.constData()))), control);
    }

    void followsShowIfChains()
    {
        const AskV2 ask = controlAsk(
            "{'title': 'T', 'steps': ["
            "{'id': 'go', 'prompt': '', 'field': {'kind': 'yesno'}},"
            "{'id': 'pick', 'prompt': '', 'showIf': {'step': 'go', 'anyOf': ['yes']}, 'field': {'kind': 'choice', 'options': [{'value': 'a', 'label': 'A'}, {'value': 'b', 'label': 'B'}]}},"
            "{'id': 'why', 'prompt': '', 'showIf': {'step': 'pick', 'anyOf': ['b']}, 'field': {'kind': 'text'}},"
            "{'id': 'no', 'prompt': '', 'showIf': {'step': 'go', 'anyOf': ['no']}, 'field': {'kind': 'text'}},"
            "{'id': 'ok', 'prompt': '', 'showIf': {'step': 'check', 'anyOf': ['approve']}, 'field': {'kind': 'text'}}]}");
        AskAnswers answers{{"go", controlAnswer("{'yes': true}")}, {"pick", controlAnswer("{'values': ['b']}")}};
        const auto visible = [&](int i) { return askStepVisible(ask.steps.at(i), answers, ask.steps); };
        QVERIFY(visible(1) && visible(2) && !visible(3));
        answers.set(QStringLiteral("go"), controlAnswer("{'yes': false}"));
        QVERIFY(!visible(1));
        QVERIFY(!visible(2)); // its step is hidden, though the old answer matches
        QVERIFY(visible(3));
        QVERIFY(!visible(4)); // no step "check", no answer
        answers.set(QStringLiteral("check"), controlAnswer("{'decision': 'approve'}"));
        QVERIFY(visible(4)); // judged on the stored answer alone
    }

    void cyclesEndAfterFiveLevels()
    {
        const AskV2 ask = controlAsk(
            "{'title': 'T', 'steps': ["
            "{'id': 'a', 'prompt': '', 'showIf': {'step': 'b', 'anyOf': ['yes']}, 'field': {'kind': 'yesno'}},"
            "{'id': 'b', 'prompt': '', 'showIf': {'step': 'a', 'anyOf': ['yes']}, 'field': {'kind': 'yesno'}}]}");
        AskAnswers answers{{"a", controlAnswer("{'yes': true}")}, {"b", controlAnswer("{'yes': true}")}};
        QVERIFY(askStepVisible(ask.steps.at(0), answers, ask.steps));
        answers.set(QStringLiteral("b"), controlAnswer("{'yes': false}"));
        QVERIFY(!askStepVisible(ask.steps.at(0), answers, ask.steps));
        QVERIFY(!askStepVisible(ask.steps.at(1), answers, ask.steps));
    }

    void judgesAnswers_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("answered");
        const QByteArray many("{'kind': 'choice', 'mode': 'many', 'min': 2, 'max': 2, 'options': [{'value': 'a', 'label': 'A'}]}");
        const QByteArray manyOther("{'kind': 'choice', 'mode': 'many', 'min': 2, 'allowOther': true, 'options': [{'value': 'a', 'label': 'A'}]}");
        const QByteArray number("{'kind': 'number', 'min': 0, 'max': 100}");
        QTest::newRow("many below min") << many << QByteArray("{'values': ['a']}") << false;
        QTest::newRow("many above max") << many << QByteArray("{'values': ['a', 'b', 'c']}") << true;
        QTest::newRow("many with other") << manyOther << QByteArray("{'values': ['a'], 'other': ' x '}") << true;
        QTest::newRow("many with blank other") << manyOther << QByteArray("{'values': ['a'], 'other': '  '}") << false;
        QTest::newRow("one with two") << QByteArray("{'kind': 'choice', 'options': [{'value': 'a', 'label': 'A'}]}") << QByteArray("{'values': ['a', 'b']}") << false;
        QTest::newRow("number in bounds") << number << QByteArray("{'number': 100}") << true;
        QTest::newRow("number above max") << number << QByteArray("{'number': 150}") << false;
        QTest::newRow("review edits only") << QByteArray("{'kind': 'review', 'preview': {'body': 'b'}}") << QByteArray("{'edits': {'a': 'b'}}") << false;
        QTest::newRow("review decided") << QByteArray("{'kind': 'review', 'preview': {'body': 'b'}}") << QByteArray("{'decision': 'decline'}") << true;
        QTest::newRow("yes false") << QByteArray("{'kind': 'yesno'}") << QByteArray("{'yes': false}") << true;
        QTest::newRow("blank text") << QByteArray("{'kind': 'text'}") << QByteArray("{'text': '  '}") << false;
    }
    void judgesAnswers()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, answer);
        QFETCH(bool, answered);
        const AskStep step{QStringLiteral("s"), QString(), controlField(field.constData())};
        const AskAnswer a = controlAnswer(answer.constData());
        QCOMPARE(askStepAnswered(step, &a), answered);
        QVERIFY(!askStepAnswered(step, nullptr));
    }

    void optionalStepsBlockOnlyOnceStarted()
    {
        const AskV2 ask = controlAsk("{'title': 'T', 'steps': [{'id': 'n', 'prompt': '', 'optional': true, 'field': {'kind': 'number', 'max': 100}},"
                                     " {'id': 'hidden', 'prompt': '', 'showIf': {'step': 'n', 'anyOf': ['x']}, 'field': {'kind': 'text'}}]}");
        QVERIFY(askCanSubmit(ask, {}));
        QVERIFY(!askCanSubmit(ask, {{"n", controlAnswer("{'number': 150}")}}));
        QVERIFY(askCanSubmit(ask, {{"n", controlAnswer("{'number': 50}")}}));
    }

    void wordsTheSubmitButton_data()
    {
        QTest::addColumn<QByteArray>("ask");
        QTest::addColumn<QString>("label");
        const QByteArray review("{'id': 'r', 'prompt': '', 'field': {'kind': 'review', 'preview': {'body': 'b'}}}");
        const QByteArray review2("{'id': 'r2', 'prompt': '', 'field': {'kind': 'review', 'preview': {'body': 'b'}}}");
        const QByteArray text("{'id': 't', 'prompt': '', 'field': {'kind': 'text'}}");
        QTest::newRow("review with money") << "{'title': 'T', 'stakes': 'money', 'steps': [" + review + "," + text + "]}" << "Approve and spend";
        QTest::newRow("irreversible review") << "{'title': 'T', 'stakes': 'irreversible', 'steps': [" + review + "]}" << "Approve, cannot be undone";
        QTest::newRow("time review") << "{'title': 'T', 'stakes': 'time', 'steps': [" + review + "]}" << "Approve";
        QTest::newRow("two reviews") << "{'title': 'T', 'stakes': 'money', 'steps': [" + review + "," + review2 + "]}" << "Send decisions";
        QTest::newRow("one text") << "{'title': 'T', 'steps': [" + text + "]}" << "Send answer";
        QTest::newRow("irreversible texts") << "{'title': 'T', 'stakes': 'irreversible', 'steps': [" + text + ",{'id': 'u', 'prompt': '', 'field': {'kind': 'yesno'}}]}" << "Send answers";
        QTest::newRow("override") << "{'title': 'T', 'submit': {'label': '  Book  '}, 'steps': [" + review + "]}" << "Book";
    }
    void wordsTheSubmitButton()
    {
        QFETCH(QByteArray, ask);
        QFETCH(QString, label);
        QCOMPARE(askSubmitLabel(controlAsk(ask.constData())), label);
    }

    void readsMetaDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");
        QTest::newRow("timestamp") << "2025-03-05T10:00:00Z" << "2025-03-05";
        QTest::newRow("day month year") << " 5 March 2025 " << "2025-03-05";
        QTest::newRow("month day year") << "Mar. 5, 2025" << "2025-03-05";
        QTest::newRow("sept") << "5 sept 2025" << "2025-09-05";
        QTest::newRow("septembre by three letters") << "5 Septembre 2025" << "2025-09-05";
        QTest::newRow("31 April") << "31 April 2025" << "";
        QTest::newRow("29 February of a common year") << "2025-02-29" << "";
        QTest::newRow("29 February of a leap year") << "29 Feb 2024" << "2024-02-29";
        QTest::newRow("unknown month") << "5 Foo 2025" << "";
        QTest::newRow("slashes") << "2025/03/05" << "";
    }
    void readsMetaDays()
    {
        QFETCH(QString, text);
        QFETCH(QString, day);
        QCOMPARE(askMetaDay(text).value_or(QString()), day);
    }

    void readsAndWritesMetaNumbers()
    {
        QCOMPARE(askMetaNumber(QStringLiteral("About $1,250.50 a month")), 1250.5);
        QCOMPARE(askMetaNumber(QStringLiteral("-3 items")), -3.0);
        QCOMPARE(askMetaNumber(QStringLiteral("none")), std::nullopt);
        QCOMPARE(askMetaNumberText(12.0), QStringLiteral("12"));
        QCOMPARE(askMetaNumberText(0.5), QStringLiteral("0.5"));
        QCOMPARE(askMetaNumberText(1e-7), QStringLiteral("1e-7"));
        QCOMPARE(askMetaNumberText(-42.25), QStringLiteral("-42.25"));
        QCOMPARE(askMetaNumberText(1e15), QString());
        QCOMPARE(askMetaNumberText(999999999999999.0), QStringLiteral("999999999999999"));
        QCOMPARE(askMetaNumberText(std::nullopt), QString());
        QCOMPARE(askMetaNumberText(std::numeric_limits<double>::infinity()), QString());
        QVERIFY(askMetaNumberValid(5, 5, 5));
        QVERIFY(!askMetaNumberValid(6, std::nullopt, 5));
        QVERIFY(!askMetaNumberValid(std::nullopt, std::nullopt, std::nullopt));
    }
};

QUENBY_TEST(AskControlTest)
#include "ask_control_test.moc"
