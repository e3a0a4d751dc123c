#include "test_registry.h"

#include "models/ask/ask_v2.h"
#include "models/ask/question_card_payload_v1.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject questionJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

class QuestionCardV1Test : public QObject {
    Q_OBJECT
private slots:
    void readsOrRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("unknownKind");
        QTest::newRow("multi_select") << QByteArray("{'question': 'Q', 'kind': 'multi_select', 'options': [{'value': 'a', 'label': 'A'}]}") << true << false;
        QTest::newRow("multiSelect is no kind") << QByteArray("{'question': 'Q', 'kind': 'multiSelect', 'options': [{'value': 'a', 'label': 'A'}]}") << false << true;
        QTest::newRow("datetime without its settings") << QByteArray("{'question': 'Q', 'kind': 'datetime'}") << false << false;
        QTest::newRow("datetime settings without zone") << QByteArray("{'question': 'Q', 'kind': 'datetime', 'dateTime': {'value': '2025-03-05'}}") << false << false;
        QTest::newRow("numeric kind") << QByteArray("{'question': 'Q', 'kind': 3}") << false << false;
        QTest::newRow("no question") << QByteArray("{'kind': 'prose'}") << false << false;
        QTest::newRow("empty question") << QByteArray("{'question': '', 'kind': 'prose'}") << true << false;
        QTest::newRow("radio with nothing to pick") << QByteArray("{'question': 'Q', 'kind': 'radio', 'options': [{'value': 'a'}]}") << false << false;
        QTest::newRow("multi_select with no options") << QByteArray("{'question': 'Q', 'kind': 'multi_select'}") << false << false;
        QTest::newRow("radio with free text only") << QByteArray("{'question': 'Q', 'kind': 'radio', 'allowFreeText': true}") << true << false;
    }
    void readsOrRejects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(bool, unknownKind);
        const QJsonObject payload = questionJson(json.constData());
        QCOMPARE(bool(QuestionCardPayloadV1::fromJson(payload)), reads);
        QCOMPARE(QuestionCardPayloadV1::hasUnknownKind(payload), unknownKind);
    }

    void convertsToAOneStepAsk_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("optional");
        QTest::newRow("multi_select min 0 is optional")
            << QByteArray("{'question': 'Q', 'kind': 'multi_select', 'minSelections': 0, 'options': [{'value': 'a', 'label': 'A'}]}")
            << int(AskFieldKind::choice) << true;
        QTest::newRow("multi_select without min is required")
            << QByteArray("{'question': 'Q', 'kind': 'multi_select', 'options': [{'value': 'a', 'label': 'A'}]}")
            << int(AskFieldKind::choice) << false;
        QTest::newRow("prose allowEmpty is optional") << QByteArray("{'question': 'Q', 'kind': 'prose', 'allowEmpty': true}")
                                                      << int(AskFieldKind::text) << true;
        QTest::newRow("allowEmpty does nothing on radio")
            << QByteArray("{'question': 'Q', 'kind': 'radio', 'allowEmpty': true, 'options': [{'value': 'a', 'label': 'A'}]}")
            << int(AskFieldKind::choice) << false;
        QTest::newRow("confirmation") << QByteArray("{'question': 'Q', 'kind': 'confirmation', 'allowEmpty': 'true'}")
                                      << int(AskFieldKind::yesno) << false;
    }
    void convertsToAOneStepAsk()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(bool, optional);
        const auto payload = QuestionCardPayloadV1::fromJson(questionJson(json.constData()));
        QVERIFY(payload);
        const AskV2 ask = AskV2::fromQuestionCardV1(*payload);
        QCOMPARE(ask.title, QStringLiteral("Q"));
        QCOMPARE(ask.steps.size(), 1);
        QCOMPARE(ask.steps.at(0).id, QStringLiteral("answer"));
        QCOMPARE(ask.steps.at(0).prompt, QString());
        QCOMPARE(int(ask.steps.at(0).field.kind()), kind);
        QCOMPARE(ask.steps.at(0).optional, optional);
        QCOMPARE(ask.stakes, AskStakes::normal);
        QVERIFY(!ask.submitLabel && !ask.intro && !ask.about && !ask.rule && !ask.eyebrow);
    }

    void choicesKeepTheirOptionsAndSettings()
    {
        const auto payload = QuestionCardPayloadV1::fromJson(questionJson(
            "{'question': 'Pick', 'kind': 'radio', 'allowFreeText': true, 'minSelections': 2, 'options': ["
            "{'value': 'a', 'label': 'A', 'description': ''}, {'value': 'b'}, {'value': 'c', 'label': ' C '}, 7]}"));
        QVERIFY(payload);
        const AskV2 ask = AskV2::fromQuestionCardV1(*payload, QStringLiteral("Because"));
        QCOMPARE(ask.intro, QStringLiteral("Because"));
        const auto* choice = ask.steps.at(0).field.as<AskChoiceField>();
        QVERIFY(choice);
        QCOMPARE(choice->mode, AskChoiceMode::one);
        QVERIFY(choice->allowOther);
        QCOMPARE(choice->min, std::nullopt); // only a multiple choice carries bounds
        QCOMPARE(choice->options.size(), 2);
        QCOMPARE(choice->options.at(0).description, QString()); // copied unchanged
        QCOMPARE(choice->options.at(1).label, QStringLiteral(" C "));
        QVERIFY(!choice->options.at(1).isDefault);

        const auto many = QuestionCardPayloadV1::fromJson(questionJson(
            "{'question': 'Pick', 'kind': 'multi_select', 'minSelections': 1.7, 'maxSelections': 3, 'options': [{'value': 'a', 'label': 'A'}]}"));
        const AskV2 manyAsk = AskV2::fromQuestionCardV1(*many);
        const auto* manyChoice = manyAsk.steps.at(0).field.as<AskChoiceField>();
        QCOMPARE(manyChoice->mode, AskChoiceMode::many);
        QCOMPARE(manyChoice->min, 1);
        QCOMPARE(manyChoice->max, 3);
    }

    void dateTimeQuestionsTakeTheConfirmLabel()
    {
        const auto payload = QuestionCardPayloadV1::fromJson(questionJson(
            "{'question': 'When?', 'kind': 'datetime', 'dateTime': {'value': '2025-03-05T15:07', 'timeZone': 'Europe/Paris', 'confirmLabel': '  Book it '}}"));
        QVERIFY(payload);
        const AskV2 ask = AskV2::fromQuestionCardV1(*payload);
        QCOMPARE(ask.submitLabel, QStringLiteral("Book it"));
        QCOMPARE(ask.steps.at(0).field.as<AskDateTimeField>()->settings.timeZone, QStringLiteral("Europe/Paris"));
        const auto blank = QuestionCardPayloadV1::fromJson(questionJson(
            "{'question': 'When?', 'kind': 'datetime', 'dateTime': {'value': 'x', 'timeZone': 'UTC', 'confirmLabel': '   '}}"));
        QCOMPARE(AskV2::fromQuestionCardV1(*blank).submitLabel, std::nullopt);
    }

    void readsResolutions()
    {
        const auto resolution = QuestionCardResolutionPayload::fromJson(
            questionJson("{'selectedValues': ['a', 3, 'b'], 'freeText': 5, 'confirmed': true, 'dateTime': '2025'}"));
        QCOMPARE(resolution.selectedValues, (QStringList{"a", "b"}));
        QCOMPARE(resolution.freeText, std::nullopt);
        QCOMPARE(resolution.confirmed, true);
        QCOMPARE(resolution.dateTime, QStringLiteral("2025"));
        QVERIFY(QuestionCardResolutionPayload::fromJson({}).selectedValues.isEmpty());
    }
};

QUENBY_TEST(QuestionCardV1Test)
#include "question_card_v1_test.moc"
