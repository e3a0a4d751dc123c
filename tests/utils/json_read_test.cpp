#include "test_registry.h"

#include "utils/json_read.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTest>

namespace {

// The object of one row: {"v": <valueJson>}, or {} when valueJson is empty (field missing).
QJsonObject jsonReadTestRow(const QByteArray& valueJson)
{
    if (valueJson.isEmpty())
        return {};
    return QJsonDocument::fromJson("{\"v\":" + valueJson + "}").object();
}

} // namespace

class JsonReadTest : public QObject {
    Q_OBJECT
private slots:
    void wholeNumbersAndReals_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("asInt64");
        QTest::newRow("integer") << QByteArray("42") << true << qint64(42);
        QTest::newRow("above 2^53 stays exact") << QByteArray("9007199254740993") << true << qint64(9007199254740993);
        QTest::newRow("qint64 maximum") << QByteArray("9223372036854775807") << true << qint64(9223372036854775807);
        QTest::newRow("fraction is a real") << QByteArray("2.5") << false << qint64(-1);
        QTest::newRow("3.0 is stored whole by Qt") << QByteArray("3.0") << true << qint64(3);
        QTest::newRow("beyond qint64 is a real") << QByteArray("18446744073709551615") << false << qint64(-1);
        QTest::newRow("numeric string is not a number") << QByteArray("\"42\"") << false << qint64(-1);
        QTest::newRow("bool is not a number") << QByteArray("true") << false << qint64(-1);
    }
    void wholeNumbersAndReals()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, whole);
        QFETCH(qint64, asInt64);
        const QJsonObject obj = jsonReadTestRow(value);
        QCOMPARE(json::isWholeNumber(obj.value(u"v")), whole);
        QCOMPARE(json::readInt64(obj, u"v", -1), asInt64);
    }

    void lenientReadersFallBack_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<int>("asIntLoose");
        QTest::addColumn<double>("asDoubleLoose");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<QString>("asId");
        QTest::newRow("missing") << QByteArray() << -1 << -1 << -1.0 << "fb" << "fb";
        QTest::newRow("null") << QByteArray("null") << -1 << -1 << -1.0 << "fb" << "fb";
        QTest::newRow("whole number") << QByteArray("7") << 7 << 7 << 7.0 << "fb" << "7";
        QTest::newRow("real") << QByteArray("7.25") << -1 << -1 << 7.25 << "fb" << "fb";
        QTest::newRow("beyond int range") << QByteArray("4294967296") << -1 << -1 << 4294967296.0 << "fb" << "4294967296";
        QTest::newRow("numeric string") << QByteArray("\"42\"") << -1 << 42 << 42.0 << "42" << "42";
        QTest::newRow("negative numeric string") << QByteArray("\"-3\"") << -1 << -3 << -3.0 << "-3" << "-3";
        QTest::newRow("real string") << QByteArray("\"1.5e2\"") << -1 << -1 << 150.0 << "1.5e2" << "1.5e2";
        QTest::newRow("padded string") << QByteArray("\" 42\"") << -1 << -1 << -1.0 << " 42" << " 42";
        QTest::newRow("plus sign string") << QByteArray("\"+42\"") << -1 << -1 << -1.0 << "+42" << "+42";
        QTest::newRow("word") << QByteArray("\"nan\"") << -1 << -1 << -1.0 << "nan" << "nan";
        QTest::newRow("bool") << QByteArray("true") << -1 << -1 << -1.0 << "fb" << "fb";
        QTest::newRow("object") << QByteArray("{}") << -1 << -1 << -1.0 << "fb" << "fb";
    }
    void lenientReadersFallBack()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, asInt);
        QFETCH(int, asIntLoose);
        QFETCH(double, asDoubleLoose);
        QFETCH(QString, asString);
        QFETCH(QString, asId);
        const QJsonObject obj = jsonReadTestRow(value);
        QCOMPARE(json::readInt(obj, u"v", -1), asInt);
        QCOMPARE(json::optInt(obj, u"v").has_value(), asInt != -1);
        QCOMPARE(json::readIntLoose(obj, u"v", -1), asIntLoose);
        QCOMPARE(json::readDoubleLoose(obj, u"v", -1.0), asDoubleLoose);
        QCOMPARE(json::readString(obj, u"v", QStringLiteral("fb")), asString);
        QCOMPARE(json::readIdText(obj, u"v", QStringLiteral("fb")), asId);
    }

    void lenientContainersAndBools()
    {
        const QJsonObject obj = QJsonDocument::fromJson(
            R"({"tags":["a",1,"b",null],"flag":1,"on":true,"o":{"x":1},"a":"not an array"})").object();
        QCOMPARE(json::readStringList(obj, u"tags"), (QStringList{"a", "b"}));
        QCOMPARE(json::readBool(obj, u"flag", false), false);
        QCOMPARE(json::optBool(obj, u"flag"), std::nullopt);
        QCOMPARE(json::readBool(obj, u"on"), true);
        QCOMPARE(json::readObject(obj, u"o").value(u"x").toInt(), 1);
        QVERIFY(json::readArray(obj, u"a").isEmpty());
        QVERIFY(!json::optArray(obj, u"a").has_value());
        QVERIFY(json::optObject(obj, u"o").has_value());
        QCOMPARE(json::readInt64Loose(QJsonObject{{"id", "9223372036854775807"}}, u"id"),
                 qint64(9223372036854775807));
    }

    void bigIntegersKeepEveryDigit()
    {
        const QByteArray raw = R"({"id":18446744073709551615,"neg":-9223372036854775809,"small":5,)"
                               "\"real\":1.5,\"text\":\"a\\\"18446744073709551615\",\"list\":[123456789012345678901234,-1]}";
        QJsonParseError error;
        const QJsonObject obj = json::parseJsonKeepingBigIntegers(raw, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json::readIdText(obj, u"id"), QStringLiteral("18446744073709551615"));
        QCOMPARE(json::readIdText(obj, u"neg"), QStringLiteral("-9223372036854775809"));
        QCOMPARE(obj.value(u"small").toVariant(), QVariant(qlonglong(5)));
        QCOMPARE(obj.value(u"real").toDouble(), 1.5);
        QCOMPARE(obj.value(u"text").toString(), QStringLiteral("a\"18446744073709551615"));
        QCOMPARE(obj.value(u"list").toArray().at(0).toString(), QStringLiteral("123456789012345678901234"));
        QCOMPARE(obj.value(u"list").toArray().at(1).toInteger(), qint64(-1));

        json::parseJsonKeepingBigIntegers("{\"a\":", &error);
        QVERIFY(error.error != QJsonParseError::NoError);
    }

    void timestamps_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("utc");  // ISO with milliseconds, empty when invalid
        QTest::addColumn<int>("microsecond");
        QTest::addColumn<bool>("hasZone");
        QTest::newRow("zulu") << "2024-03-05T10:20:30Z" << "2024-03-05T10:20:30.000Z" << 0 << true;
        QTest::newRow("microseconds kept") << "2024-03-05T10:20:30.123456Z" << "2024-03-05T10:20:30.123Z" << 123456 << true;
        QTest::newRow("nanoseconds cut to micro") << "2024-03-05T10:20:30.987654321+02:00"
                                                  << "2024-03-05T08:20:30.987Z" << 987654 << true;
        QTest::newRow("offset across midnight") << "2024-03-01T01:00:00+05:30" << "2024-02-29T19:30:00.000Z" << 0 << true;
        QTest::newRow("offset without colon") << "2024-03-05T10:20:30-0530" << "2024-03-05T15:50:30.000Z" << 0 << true;
        QTest::newRow("no zone taken as UTC") << "2024-03-05T10:20:30.5" << "2024-03-05T10:20:30.500Z" << 500000 << false;
        QTest::newRow("space separator, no seconds") << "2024-03-05 10:20" << "2024-03-05T10:20:00.000Z" << 0 << false;
        QTest::newRow("bare date") << "2024-03-05" << "2024-03-05T00:00:00.000Z" << 0 << false;
        QTest::newRow("bad month") << "2024-13-01T00:00:00Z" << "" << 0 << false;
        QTest::newRow("bad day") << "2023-02-29" << "" << 0 << false;
        QTest::newRow("hour 25") << "2024-03-05T25:00:00Z" << "" << 0 << false;
        QTest::newRow("trailing junk") << "2024-03-05T10:20:30Zjunk" << "" << 0 << false;
        QTest::newRow("dot without digits") << "2024-03-05T10:20:30.Z" << "" << 0 << false;
        QTest::newRow("truncated") << "2024-03-05T10:2" << "" << 0 << false;
        QTest::newRow("empty") << "" << "" << 0 << false;
        QTest::newRow("words") << "yesterday" << "" << 0 << false;
    }
    void timestamps()
    {
        QFETCH(QString, raw);
        QFETCH(QString, utc);
        QFETCH(int, microsecond);
        QFETCH(bool, hasZone);
        const json::IsoTimestamp ts = json::readTimestamp(QJsonObject{{"at", raw}}, u"at");
        QCOMPARE(ts.raw, raw);
        QCOMPARE(ts.isValid(), !utc.isEmpty());
        if (!ts.isValid())
            return;
        QCOMPARE(ts.utc.timeSpec(), Qt::UTC);
        QCOMPARE(ts.utc.toString(Qt::ISODateWithMs), utc);
        QCOMPARE(ts.microsecond, microsecond);
        QCOMPARE(ts.hasZone, hasZone);
    }

    void strictReaderReadsAllFields()
    {
        const QJsonObject obj = QJsonDocument::fromJson(
            R"({"id":"t1","n":3,"big":9007199254740993,"ratio":0.5,"done":false,"o":{},"a":[1],)"
            R"("tags":["x"],"at":"2024-01-01T00:00:00Z","note":null})").object();
        StrictJsonReader r(obj);
        QCOMPARE(r.string(u"id"), QStringLiteral("t1"));
        QCOMPARE(r.integer(u"n"), 3);
        QCOMPARE(r.int64(u"big"), qint64(9007199254740993));
        QCOMPARE(r.number(u"ratio"), 0.5);
        QCOMPARE(r.number(u"n"), 3.0);
        QCOMPARE(r.boolean(u"done"), false);
        QVERIFY(r.object(u"o").isEmpty());
        QCOMPARE(r.array(u"a").size(), 1);
        QCOMPARE(r.stringList(u"tags"), QStringList{"x"});
        QCOMPARE(r.timestamp(u"at").utc, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(r.optString(u"note"), std::nullopt);
        QCOMPARE(r.optInt(u"absent"), std::nullopt);
        QVERIFY2(r.ok(), qPrintable(r.error()));
    }

    void strictReaderFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("required missing") << QByteArray(R"({"n":1})") << "task.id: missing";
        QTest::newRow("required null") << QByteArray(R"({"id":null})") << "task.id: expected a value, got null";
        QTest::newRow("number for string") << QByteArray(R"({"id":7})") << "task.id: expected string, got number";
        QTest::newRow("optional of wrong type") << QByteArray(R"({"id":"a","n":"1"})")
                                                << "task.n: expected whole number in 32-bit range, got string";
        QTest::newRow("real for integer") << QByteArray(R"({"id":"a","n":1.5})")
                                          << "task.n: expected whole number in 32-bit range, got number";
        QTest::newRow("int overflow") << QByteArray(R"({"id":"a","n":2147483648})")
                                      << "task.n: expected whole number in 32-bit range, got number";
        QTest::newRow("list with a number") << QByteArray(R"({"id":"a","tags":["x",1]})")
                                            << "task.tags: expected array of strings, got array";
        QTest::newRow("bad timestamp") << QByteArray(R"({"id":"a","at":"soon"})")
                                       << "task.at: not an ISO-8601 timestamp: soon";
        QTest::newRow("first error wins") << QByteArray(R"({"id":1,"n":"x"})") << "task.id: expected string, got number";
    }
    void strictReaderFails()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        StrictJsonReader r(QJsonDocument::fromJson(json).object(), QStringLiteral("task"));
        r.string(u"id");
        r.optInt(u"n");
        r.optStringList(u"tags");
        r.optTimestamp(u"at");
        QVERIFY(!r.ok());
        QCOMPARE(r.error(), error);
    }

    void strictReaderNamesNestedPath()
    {
        const QJsonObject obj = QJsonDocument::fromJson(R"({"owner":{"name":false}})").object();
        StrictJsonReader r(obj, QStringLiteral("task"));
        StrictJsonReader owner(r.object(u"owner"), r.childPath(u"owner"));
        owner.string(u"name");
        r.adopt(owner);
        QCOMPARE(r.error(), QStringLiteral("task.owner.name: expected string, got bool"));
        r.fail(QStringLiteral("later"));
        QCOMPARE(r.error(), QStringLiteral("task.owner.name: expected string, got bool"));
    }
};

QUENBY_TEST(JsonReadTest)

#include "json_read_test.moc"
