#include "test_registry.h"

#include "models/pending_action/card_v1.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonValue cardJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// A valid card with extra members.
CardV1 cardWith(const QByteArray& members)
{
    const std::optional<CardV1> card = CardV1::fromJson(cardJson("{'version': 1, 'headline': ' Send it ', 'fields': [], " + members + "}"));
    if (!card)
        qFatal("the fixture card does not read");
    return *card;
}

// The one field of a valid card.
CardFieldV1 fieldOf(const QByteArray& field)
{
    const std::optional<CardV1> card = CardV1::fromJson(cardJson("{'version': 1, 'headline': 'H', 'fields': [" + field + "]}"));
    if (!card || card->fields.size() != 1)
        qFatal("the fixture field does not read");
    return card->fields.first();
}

} // namespace

class CardV1Test : public QObject {
    Q_OBJECT
private slots:
    // The core decides whether there is a card at all; optional parts never drop it.
    void readsOrDropsTheCore_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("number 1, empty fields") << QByteArray("{'version': 1, 'headline': 'H', 'fields': []}") << true;
        QTest::newRow("1.0 is 1") << QByteArray("{'version': 1.0, 'headline': 'H', 'fields': []}") << true;
        QTest::newRow("text 1") << QByteArray("{'version': '1', 'headline': 'H', 'fields': []}") << false;
        QTest::newRow("version 2") << QByteArray("{'version': 2, 'headline': 'H', 'fields': []}") << false;
        QTest::newRow("no version") << QByteArray("{'headline': 'H', 'fields': []}") << false;
        QTest::newRow("blank headline") << QByteArray("{'version': 1, 'headline': '   ', 'fields': []}") << false;
        QTest::newRow("fields not a list") << QByteArray("{'version': 1, 'headline': 'H', 'fields': {}}") << false;
        QTest::newRow("one kind with a capital") << QByteArray("{'version': 1, 'headline': 'H', 'fields': [{'key': 'a', 'kind': 'text'}, {'key': 'b', 'kind': 'Text'}]}") << false;
        QTest::newRow("a blank key") << QByteArray("{'version': 1, 'headline': 'H', 'fields': [{'key': ' ', 'kind': 'text'}]}") << false;
        QTest::newRow("onOff as named in code") << QByteArray("{'version': 1, 'headline': 'H', 'fields': [{'key': 'a', 'kind': 'onOff'}]}") << false;
        QTest::newRow("a field that is no object") << QByteArray("{'version': 1, 'headline': 'H', 'fields': ['text']}") << false;
        QTest::newRow("bad optional parts keep the card")
            << QByteArray("{'version': 1, 'headline': 'H', 'fields': [], 'choices': 3, 'workings': 'x', 'blanks': [], 'media': {}, 'sourceItem': 1}") << true;
    }
    void readsOrDropsTheCore()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(CardV1::fromJson(cardJson(json)).has_value(), readable);
        QVERIFY(!CardV1::fromJson(QJsonValue(QStringLiteral("card"))).has_value());
    }

    void readsFieldValues()
    {
        const CardFieldV1 list = fieldOf("{'key': ' to ', 'kind': 'person', 'value': ['  ann@x.example ', '', null]}");
        QCOMPARE(list.key, QStringLiteral("to"));
        QCOMPARE(list.values, QStringList { QStringLiteral("ann@x.example") });
        QVERIFY(!list.value.has_value());
        QVERIFY(list.multiple);
        QCOMPARE(list.label, QStringLiteral("to"));
        QCOMPARE(list.display, QString());

        const CardFieldV1 number = fieldOf("{'key': 'n', 'kind': 'money', 'value': 12, 'display': '  ', 'maxLength': 12.9}");
        QCOMPARE(number.value, std::optional<QString>(QStringLiteral("12")));
        QCOMPARE(number.display, QString());
        QCOMPARE(number.maxLength, std::optional<qint64>(12));
        QVERIFY(!number.multiple);
        QCOMPARE(fieldOf("{'key': 'n', 'kind': 'text', 'value': true, 'maxLength': '12'}").value, std::optional<QString>(QStringLiteral("true")));
        QVERIFY(!fieldOf("{'key': 'n', 'kind': 'text', 'maxLength': '12'}").maxLength.has_value());

        const CardFieldV1 onOff = fieldOf("{'key': 's', 'kind': 'switch', 'required': 'true', 'inferred': true, 'window': {'min': ' 2026-01-01 ', 'max': ' '}}");
        QCOMPARE(onOff.kind, CardFieldKind::onOff);
        QVERIFY(!onOff.required);
        QVERIFY(onOff.inferred);
        QCOMPARE(onOff.min, std::optional<QString>(QStringLiteral("2026-01-01")));
        QVERIFY(!onOff.max.has_value());
        QCOMPARE(toWire(CardFieldKind::onOff), QStringLiteral("switch"));
        QCOMPARE(toWire(CardFieldKind::longtext), QStringLiteral("longtext"));
    }

    void readsOptionsAndChoices()
    {
        const CardFieldV1 field = fieldOf("{'key': 'c', 'kind': 'choice', 'options': [{'value': 'a', 'label': ''}, {'value': 'b', 'label': ' B ', 'hint': ''},"
                                          " 'x', {'value': 'c', 'label': 'C', 'hint': 'why'}]}");
        QCOMPARE(field.options.size(), 2);
        QCOMPARE(field.options.at(0), (CardOptionV1 { QStringLiteral("b"), QStringLiteral(" B "), std::nullopt }));
        QCOMPARE(field.options.at(1).hint, std::optional<QString>(QStringLiteral("why")));

        const CardV1 card = cardWith("'choices': [{'id': 'x', 'label': 0}, {'label': 'no id'}, {'id': 'y', 'label': null}], 'action': {'label': '  Send  '}");
        QCOMPARE(card.headline, QStringLiteral("Send it"));
        QCOMPARE(card.choices, (QList<CardChoiceV1> { { QStringLiteral("x"), QStringLiteral("0") } }));
        QCOMPARE(card.actionTag, std::optional<QString>(QStringLiteral("Send")));
    }

    void readsTheOptionalBlocks()
    {
        const CardV1 card = cardWith(
            "'media': [{'url': 'http://x.example/a.png'}, {'url': 'https://x.example/v.mp4', 'kind': 'VIDEO', 'alt': 'Clip'}, {'url': 'https://x.example/w.mp4', 'kind': 'video'}],"
            "'changes': [{'label': 'Price'}, {'label': 'Price', 'from': null, 'to': 30}, {'label': 'Date', 'from': '1 May', 'to': '2 May'}],"
            "'workings': {'why': ' ', 'decisions': [], 'read': [' ', 'Inbox']},"
            "'blanks': {'text': 'Hi {{1}}', 'values': [{'key': 'name', 'value': 'Ann'}]},"
            "'sourceItem': {'label': ' Mail ', 'at': 'yesterday', 'count': '3', 'threadRef': {'route': ' /emails/1 ', 'kind': 'email'}},"
            "'answers': [{'id': 'a', 'label': 'Yes', 'hint': 5, 'press': 'yes'}, {'id': 1, 'label': 'No'}],"
            "'templatePick': {'current': {'name': 7, 'language': 'en'}, 'proposal': 'true'},"
            "'door': {'route': ' /tasks ', 'word': 3}");
        QCOMPARE(card.media.size(), 2);
        QCOMPARE(card.media.at(0).kind, QStringLiteral("image"));
        QCOMPARE(card.media.at(0).alt, std::optional<QString>(QStringLiteral("Clip")));
        QCOMPARE(card.media.at(1).kind, QStringLiteral("video"));
        QCOMPARE(card.changes.size(), 2);
        QVERIFY(!card.changes.at(0).from.has_value());
        QCOMPARE(card.changes.at(0).to, QStringLiteral("30"));
        QVERIFY(card.workings.has_value());
        QCOMPARE(card.workings->read, QStringList { QStringLiteral("Inbox") });
        QVERIFY(!card.blanks.has_value());
        QVERIFY(card.sourceItem.has_value());
        QCOMPARE(card.sourceItem->label, QStringLiteral("Mail"));
        QVERIFY(!card.sourceItem->at.has_value());
        QVERIFY(!card.sourceItem->count.has_value());
        QCOMPARE(card.sourceItem->route, std::optional<QString>(QStringLiteral("/emails/1")));
        QCOMPARE(card.answers.size(), 1);
        QVERIFY(!card.answers.at(0).hint.has_value());
        QCOMPARE(card.answers.at(0).press, std::optional<QString>(QStringLiteral("yes")));
        QVERIFY(card.templatePick.has_value());
        QVERIFY(!card.templatePick->name.has_value());
        QCOMPARE(card.templatePick->language, std::optional<QString>(QStringLiteral("en")));
        QVERIFY(!card.templatePick->proposal);
        QCOMPARE(card.doorRoute, std::optional<QString>(QStringLiteral(" /tasks ")));
        QVERIFY(!card.doorWord.has_value());

        QVERIFY(!cardWith("'workings': {'why': ' ', 'decisions': [{'id': '', 'label': 'x'}], 'voice': [], 'read': []}").workings.has_value());
        const CardV1 blanks = cardWith("'blanks': {'text': 'Hi', 'values': [{'key': 'name', 'value': 'Ann', 'position': 1.7}, {'key': 'x', 'value': 2, 'position': 2}]}");
        QVERIFY(blanks.blanks.has_value());
        QCOMPARE(blanks.blanks->values, (QList<CardBlanksV1::Value> { { QStringLiteral("name"), QString(), 1, QStringLiteral("Ann") } }));
        const CardV1 source = cardWith("'sourceItem': {'label': 'Mail', 'at': '2026-03-01T09:30:00+01:00', 'count': 4.9}");
        QCOMPARE(source.sourceItem->at, std::optional<QDateTime>(QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC)));
        QCOMPARE(source.sourceItem->count, std::optional<qint64>(4));
    }
};

QUENBY_TEST(CardV1Test)

#include "card_v1_test.moc"
