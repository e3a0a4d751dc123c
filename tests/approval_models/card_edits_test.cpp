#include "test_registry.h"

#include "models/ask/question_card_date_time_v1.h"
#include "models/pending_action/card_edits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonValue editsJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text).replace('\'', '"'));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QList<CardFieldV1> editsFields(const QByteArray& fields)
{
    const std::optional<CardV1> card = CardV1::fromJson(editsJson("{'version': 1, 'headline': 'H', 'fields': " + fields + "}"));
    if (!card)
        qFatal("the fixture card does not read");
    return card->fields;
}

EditPairs editsPairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    EditPairs out;
    for (const auto& [key, value] : pairs)
        out.append({ QString::fromUtf8(key), QString::fromUtf8(value) });
    return out;
}

} // namespace

class CardEditsTest : public QObject {
    Q_OBJECT
private slots:
    void readsEditableTimes()
    {
        const QList<EditableFieldV1> times = EditableFieldV1::listFrom(editsJson(
            "[{'key': 'start', 'at': '2026-03-02T10:00:00Z', 'label': ' ', 'zone': 'Europe/Oslo', 'inferred': true, 'window': {'min': '2026-03-01', 'max': ''}},"
            " {'key': 'bad', 'at': 'next Tuesday'}, {'key': ' ', 'at': '2026-03-02'}, 'x', {'key': 'day', 'at': '2026-03-04', 'dateOnly': true}]"));
        QCOMPARE(times.size(), 2);
        QCOMPARE(times.at(0).label, QStringLiteral("When"));
        QCOMPARE(times.at(0).min, std::optional<QString>(QStringLiteral("2026-03-01")));
        QVERIFY(!times.at(0).max.has_value());
        QVERIFY(EditableFieldV1::listFrom(editsJson("{'key': 'a'}")).isEmpty());

        const QuestionCardDateTimeV1 inferred = times.at(0).toDateTimeSpec();
        QCOMPARE(inferred.timeZone, QStringLiteral("Europe/Oslo"));
        QCOMPARE(inferred.suggested, (QSet<QuestionCardDateTimePart> { QuestionCardDateTimePart::date, QuestionCardDateTimePart::time }));
        const QuestionCardDateTimeV1 day = times.at(1).toDateTimeSpec();
        QCOMPARE(day.timeZone, QStringLiteral("UTC"));
        QVERIFY(day.dateOnly);
        QVERIFY(day.suggested.isEmpty());

        // A date field is a date-only time; a text field or a time without a value is none.
        const QList<CardFieldV1> fields = editsFields("[{'key': 'd', 'kind': 'date', 'value': '2026-03-05', 'label': 'Day', 'inferred': true},"
                                                      " {'key': 't', 'kind': 'datetime'}, {'key': 'x', 'kind': 'text', 'value': 'v'}]");
        const std::optional<EditableFieldV1> asTime = fields.at(0).asTime();
        QVERIFY(asTime.has_value());
        QVERIFY(asTime->dateOnly);
        QCOMPARE(asTime->toDateTimeSpec().suggested, QSet<QuestionCardDateTimePart> { QuestionCardDateTimePart::date });
        QVERIFY(!fields.at(1).asTime().has_value());
        QVERIFY(!fields.at(2).asTime().has_value());
    }

    // What counts as a change, and how an invalid entry blocks the whole result.
    void sendsOnlyRealChanges()
    {
        const QList<EditableFieldV1> times = EditableFieldV1::listFrom(editsJson("[{'key': 'start', 'at': '2026-03-02T10:00:00Z'}, {'key': 'end', 'at': 'x2'}]"));
        QCOMPARE(times.size(), 1);
        QCOMPARE(timeEditsFor(times, { { QStringLiteral("start"), QStringLiteral("2026-03-02T11:00:00+01:00") } }), std::optional<EditPairs>(EditPairs {}));
        QCOMPARE(timeEditsFor(times, { { QStringLiteral("start"), QStringLiteral("2026-03-02T11:00:00Z") }, { QStringLiteral("other"), std::nullopt } }),
                 std::optional<EditPairs>(editsPairs({ { "start", "2026-03-02T11:00:00Z" } })));
        QVERIFY(!timeEditsFor(times, { { QStringLiteral("start"), std::nullopt } }).has_value());

        const QList<CardFieldV1> fields = editsFields(
            "[{'key': 'to', 'kind': 'person', 'value': ['Ann@x.example', 'bo@x.example']},"
            " {'key': 'price', 'kind': 'money', 'value': 1500},"
            " {'key': 'when', 'kind': 'cadence', 'value': '{\\\"days\\\": [1, 3], \\\"time\\\": \\\"09:00\\\"}'},"
            " {'key': 'note', 'kind': 'text'}]");
        QCOMPARE(fields.size(), 4);
        EditsMap same {
            { QStringLiteral("to"), QStringLiteral("[\"bo@x.example\",\"ann@X.example\",\"bo@x.example\"]") },
            { QStringLiteral("price"), QStringLiteral("1500") },
            { QStringLiteral("when"), QStringLiteral("{\"days\":[3,1,8],\"time\":\"09:00\"}") },
            { QStringLiteral("note"), QString() },
        };
        QCOMPARE(cardEditsFor(fields, same), std::optional<EditPairs>(EditPairs {}));
        EditsMap changed = same;
        changed.insert(QStringLiteral("price"), QStringLiteral("1500.50"));
        changed.insert(QStringLiteral("to"), QStringLiteral("[\"ann@x.example\"]"));
        changed.insert(QStringLiteral("note"), QStringLiteral("Thanks"));
        QCOMPARE(cardEditsFor(fields, changed),
                 std::optional<EditPairs>(editsPairs({ { "to", "[\"ann@x.example\"]" }, { "price", "1500.50" }, { "note", "Thanks" } })));
        changed.insert(QStringLiteral("when"), std::nullopt);
        QVERIFY(!cardEditsFor(fields, changed).has_value());
    }

    void readsAndWritesCadences()
    {
        using card_edits::decodeCadence;
        QCOMPARE(decodeCadence(QStringLiteral("{\"days\":[0,1,2,3,4,5,6],\"time\":\"07:30\"}")), std::optional<CardCadence>(CardCadence { {}, QStringLiteral("07:30") }));
        QCOMPARE(decodeCadence(QStringLiteral("{\"days\":[7,-1,\"2\",2,2.5],\"time\":\"23:59\"}")), std::optional<CardCadence>(CardCadence { { 2 }, QStringLiteral("23:59") }));
        QVERIFY(!decodeCadence(QStringLiteral("{\"days\":[1],\"time\":\"24:00\"}")).has_value());
        QVERIFY(!decodeCadence(QStringLiteral("{\"days\":1,\"time\":\"09:00\"}")).has_value());
        QVERIFY(!decodeCadence(QStringLiteral("{days")).has_value());
        QVERIFY(!decodeCadence(std::nullopt).has_value());
        QCOMPARE(card_edits::encodeCadence({ 0, 1, 2, 3, 4, 5, 6 }, QStringLiteral("07:30")), QStringLiteral("{\"days\":[],\"time\":\"07:30\"}"));
        QCOMPARE(card_edits::encodeCadence({ 5, 1, 3 }, QStringLiteral("09:05")), QStringLiteral("{\"days\":[1,3,5],\"time\":\"09:05\"}"));
        QVERIFY(card_edits::decodeList(QStringLiteral("not json")).isEmpty());
    }

    void picksTemplates()
    {
        const EditPairs cardEdits = editsPairs({ { "body", "Hello" }, { "greeting", "Hi" }, { "subject", "Order" } });
        const QSet<QString> bodyKeys { QStringLiteral("greeting") };
        const CardV1::TemplatePick none { std::nullopt, std::nullopt, false };
        const CardV1::TemplatePick current { QStringLiteral("order_update"), QStringLiteral("en"), false };

        QVERIFY(!withTemplatePick(cardEdits, {}, none, bodyKeys).has_value());
        QCOMPARE(withTemplatePick(cardEdits, {}, current, bodyKeys), std::optional<EditPairs>(cardEdits));
        QVERIFY(!withTemplatePick(std::nullopt, {}, current, bodyKeys).has_value());
        QVERIFY(!withTemplatePick(cardEdits, { { QStringLiteral("__template"), std::nullopt } }, current, bodyKeys).has_value());

        EditsMap all { { QStringLiteral("__template"), QStringLiteral("order_update") }, { QStringLiteral("var2"), QStringLiteral(" ") },
                       { QStringLiteral("var1"), QStringLiteral("Ann") } };
        QVERIFY(!withTemplatePick(cardEdits, all, none, bodyKeys).has_value());
        all.insert(QStringLiteral("var2"), QStringLiteral(" Thursday"));
        all.insert(QStringLiteral("var10"), QStringLiteral("x"));
        QCOMPARE(withTemplatePick(cardEdits, all, none, bodyKeys),
                 std::optional<EditPairs>(editsPairs({ { "subject", "Order" }, { "__template", "order_update" }, { "var1", "Ann" },
                                                       { "var2", " Thursday" }, { "var10", "x" } })));
    }

    void readsDateTimeSpecs()
    {
        const std::optional<QuestionCardDateTimeV1> blueprint = QuestionCardDateTimeV1::fromJson(editsJson(
            "{'value': ' 2026-03-02T10:00', 'timeZone': 'Europe/Oslo', 'mode': 'Date', 'suggested': ['time', 'date', 'time', 'hour', 3],"
            " 'min': ' 2026-03-01 ', 'max': '  ', 'hint': 5, 'cancelLabel': 'Not now'}").toObject());
        QVERIFY(blueprint.has_value());
        QCOMPARE(blueprint->value, QStringLiteral(" 2026-03-02T10:00"));
        QVERIFY(!blueprint->dateOnly);
        QCOMPARE(blueprint->suggested, (QSet<QuestionCardDateTimePart> { QuestionCardDateTimePart::date, QuestionCardDateTimePart::time }));
        QCOMPARE(blueprint->min, std::optional<QString>(QStringLiteral("2026-03-01")));
        QVERIFY(!blueprint->max.has_value());
        QVERIFY(!blueprint->hint.has_value());
        QCOMPARE(blueprint->cancelLabel, std::optional<QString>(QStringLiteral("Not now")));
        QVERIFY(QuestionCardDateTimeV1::fromJson(editsJson("{'value': 'x', 'timeZone': 'UTC', 'mode': 'date'}").toObject())->dateOnly);
        QVERIFY(!QuestionCardDateTimeV1::fromJson(editsJson("{'value': 'x'}").toObject()).has_value());
        QVERIFY(!QuestionCardDateTimeV1::fromJson(editsJson("{'value': 1, 'timeZone': 'UTC'}").toObject()).has_value());
    }
};

QUENBY_TEST(CardEditsTest)

#include "card_edits_test.moc"
