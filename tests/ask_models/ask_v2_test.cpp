#include "test_registry.h"

#include "models/ask/ask_v2.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject askFixture(const char* name)
{
    QFile file(qEnvironmentVariable("QUENBY_TEST_SOURCE_DIR") + QStringLiteral("/tests/ask_models/fixtures/")
               + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject askJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(); }

QJsonValue askValue(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text).replace('\'', '"') + "]").array().at(0);
}

// An ask of one step whose field is `field`.
QJsonObject askWithField(const char* field)
{
    QJsonObject ask = askJson("{'title': 'T', 'steps': [{'id': 's', 'prompt': 'p'}]}");
    QJsonArray steps = ask.value(u"steps").toArray();
    QJsonObject step = steps.at(0).toObject();
    step.insert(u"field", askJson(field));
    steps.replace(0, step);
    ask.insert(u"steps", steps);
    return ask;
}

} // namespace

class AskV2Test : public QObject {
    Q_OBJECT
private slots:
    void readsAValidAskLeniently()
    {
        const auto ask = AskV2::fromJson(askFixture("valid_ask.json"));
        QVERIFY(ask);
        QCOMPARE(ask->title, QStringLiteral("Reply to the supplier?"));
        QCOMPARE(ask->submitLabel, QStringLiteral("Send it"));
        QCOMPARE(ask->stakes, AskStakes::money);
        QCOMPARE(ask->about, (AskRecordRef{"email-reply", "", "your accountant"}));
        QCOMPARE(ask->rule, (AskRule{"Big orders", "ask first"}));
        QCOMPARE(ask->steps.size(), 5);
        QCOMPARE(ask->identity(), QStringLiteral("Reply to the supplier?|when,note,qty,stars,check"));

        const AskStep& when = ask->steps.at(0);
        QCOMPARE(when.help, QStringLiteral("pick one"));
        const auto* choice = when.field.as<AskChoiceField>();
        QVERIFY(choice);
        QCOMPARE(choice->mode, AskChoiceMode::one); // "MANY" is not "many"
        QCOMPARE(choice->min, 2);                   // 2.9 truncates
        QCOMPARE(choice->max, 3);
        QVERIFY(!choice->allowOther);               // the string "true" is not true
        QCOMPARE(choice->presentation, AskPresentation::automatic);
        QCOMPARE(choice->options.size(), 2);        // a numeric value and a non-object are dropped
        QCOMPARE(choice->options.at(0).tone, AskOptionTone::caution);
        QVERIFY(choice->options.at(0).isDefault);
        QVERIFY(choice->options.at(0).image);       // an asset id alone reads, without an address
        QCOMPARE(choice->options.at(0).image->url, std::nullopt);
        QCOMPARE(choice->options.at(0).image->alt, QStringLiteral("3"));
        QCOMPARE(choice->options.at(1).description, QStringLiteral("late"));
        QCOMPARE(choice->options.at(1).tone, AskOptionTone::neutral);
        QVERIFY(!choice->options.at(1).isDefault);

        const AskStep& note = ask->steps.at(1);
        QVERIFY(note.optional);
        QCOMPARE(note.showIf, (AskShowIf{"when", {"fri", "mon"}}));
        const auto* text = note.field.as<AskTextField>();
        QVERIFY(text && !text->multiline && !text->placeholder);
        QCOMPARE(text->initial, QStringLiteral(" keep spaces"));

        const AskStep& qty = ask->steps.at(2);
        QVERIFY(!qty.showIf); // no anyOf: no condition
        const auto* number = qty.field.as<AskNumberField>();
        QVERIFY(number);
        QCOMPARE(number->unit, QStringLiteral("boxes"));
        QCOMPARE(number->max, 100.5);
        QCOMPARE(number->step, std::nullopt);
        QCOMPARE(number->initial, 12.0);

        QCOMPARE(ask->steps.at(3).field.as<AskRatingField>()->scale, 10);

        const auto* review = ask->steps.at(4).field.as<AskReviewField>();
        QVERIFY(review);
        QCOMPARE(review->preview.kind, QStringLiteral("generic"));
        QCOMPARE(review->preview.body, QStringLiteral("Hello there"));
        QCOMPARE(review->preview.meta.size(), 3);
        QCOMPARE(review->preview.meta.at(0).kind, AskMetaKind::number);
        QCOMPARE(review->preview.meta.at(0).max, 900.0);
        QCOMPARE(review->preview.meta.at(0).min, std::nullopt);
        QCOMPARE(review->preview.meta.at(1).minDay, QStringLiteral("2025-03-01"));
        QCOMPARE(review->preview.meta.at(2).kind, std::nullopt);
        QCOMPARE(review->editable.size(), 2);
        QCOMPARE(review->editable.at(0), (AskEditableSlot{"qty", "Quantity", "12", true}));
        QCOMPARE(review->editable.at(1).value, QString());
    }

    void rejectsStructureAndTellsUnknownKinds_data()
    {
        QTest::addColumn<QJsonValue>("payload");
        QTest::addColumn<bool>("unknownKind");
        QTest::newRow("six steps") << QJsonValue(askFixture("six_steps.json")) << false;
        QTest::newRow("unknown kind in step three") << QJsonValue(askFixture("unknown_kind.json")) << true;
        QTest::newRow("missing kind") << QJsonValue(askFixture("missing_kind.json")) << false;
        QTest::newRow("no steps") << askValue("{'title': 'T', 'steps': []}") << false;
        QTest::newRow("blank title") << askValue("{'title': '  ', 'steps': [{'id': 'a', 'prompt': '', 'field': {'kind': 'yesno'}}]}") << false;
        QTest::newRow("numeric step id") << askValue("{'title': 'T', 'steps': [{'id': 1, 'prompt': '', 'field': {'kind': 'yesno'}}]}") << false;
        QTest::newRow("kind in capitals") << askValue("{'title': 'T', 'steps': [{'id': 'a', 'prompt': '', 'field': {'kind': 'YesNo'}}]}") << true;
        QTest::newRow("numeric kind") << askValue("{'title': 'T', 'steps': [{'id': 'a', 'prompt': '', 'field': {'kind': 4}}]}") << false;
        QTest::newRow("a list") << askValue("[1, 2]") << false;
        QTest::newRow("a text") << askValue("'ask'") << false;
    }
    void rejectsStructureAndTellsUnknownKinds()
    {
        QFETCH(QJsonValue, payload);
        QFETCH(bool, unknownKind);
        QVERIFY(!AskV2::fromJson(payload));
        QCOMPARE(AskV2::hasUnknownFieldKind(payload), unknownKind);
    }

    void fieldKindChecks_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("reads");
        QTest::newRow("choice without labels") << QByteArray("{'kind': 'choice', 'options': [{'value': 'a'}, {'value': 'b'}]}") << false;
        QTest::newRow("choice with one option") << QByteArray("{'kind': 'choice', 'options': [{'value': 'a', 'label': 'A'}]}") << true;
        QTest::newRow("range min equals max") << QByteArray("{'kind': 'range', 'min': 3, 'max': 3}") << false;
        QTest::newRow("range without max") << QByteArray("{'kind': 'range', 'min': 3}") << false;
        QTest::newRow("range") << QByteArray("{'kind': 'range', 'min': 0, 'max': 1.5}") << true;
        QTest::newRow("rating 7") << QByteArray("{'kind': 'rating', 'scale': 7}") << false;
        QTest::newRow("rating 5.5 truncates to 5") << QByteArray("{'kind': 'rating', 'scale': 5.5}") << true;
        QTest::newRow("rank of one") << QByteArray("{'kind': 'rank', 'options': [{'value': 'a', 'label': 'A'}]}") << false;
        QTest::newRow("datetime without zone") << QByteArray("{'kind': 'datetime', 'spec': {'value': '2025-03-05'}}") << false;
        QTest::newRow("datetime") << QByteArray("{'kind': 'datetime', 'spec': {'value': '2025-03-05', 'timeZone': 'UTC'}}") << true;
        QTest::newRow("review with only a kind") << QByteArray("{'kind': 'review', 'preview': {'kind': 'email'}}") << false;
        QTest::newRow("review with routing only") << QByteArray("{'kind': 'review', 'preview': {'routing': {}}}") << true;
        QTest::newRow("file") << QByteArray("{'kind': 'file', 'accept': ['pdf', 3], 'max': 2}") << true;
    }
    void fieldKindChecks()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, reads);
        QCOMPARE(bool(AskV2::fromJson(askWithField(field.constData()))), reads);
    }

    void optionalMembersTakeTheirDefaults()
    {
        const auto ask = AskV2::fromJson(askJson(
            "{'title': 'T', 'stakes': 'spend', 'about': {'kind': '', 'thing': 'x'}, 'rule': {'name': ' '}, 'submit': 'Go',"
            " 'steps': [{'id': 'a', 'prompt': 'p', 'field': {'kind': 'yesno', 'tone': 'destructive', 'yesLabel': ' Do it '}}]}"));
        QVERIFY(ask);
        QCOMPARE(ask->stakes, AskStakes::normal);
        QVERIFY(!ask->about && !ask->rule && !ask->submitLabel);
        const auto* yesno = ask->steps.at(0).field.as<AskYesNoField>();
        QVERIFY(yesno && yesno->destructive);
        QCOMPARE(yesno->yesLabel, QStringLiteral("Do it"));
        QCOMPARE(ask->steps.at(0).field.kind(), AskFieldKind::yesno);
    }

    void readsInviteAsks()
    {
        const auto ask = InviteAsk::fromJson(askValue("{'label': 'Move it?', 'query': null, 'tag': {'itemId': 'i1', 'node': 'cal', 'verb': 3}}"));
        QVERIFY(ask);
        QCOMPARE(ask->label, QStringLiteral("Move it?"));
        QCOMPARE(ask->query, QString());
        QVERIFY(ask->about);
        QCOMPARE(ask->about->node, QStringLiteral("cal"));
        QCOMPARE(ask->about->verb, std::nullopt);
        QVERIFY(!InviteAsk::fromJson(askValue("{'tag': {'itemId': ''}}"))->about);
    }
};

QUENBY_TEST(AskV2Test)
#include "ask_v2_test.moc"
