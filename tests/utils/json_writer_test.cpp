#include "test_registry.h"

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

class JsonWriterTest : public QObject {
    Q_OBJECT
private slots:
    void numberForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("integral double has no fraction") << 3.0 << QByteArray("3");
        QTest::newRow("negative integral") << -42.0 << QByteArray("-42");
        QTest::newRow("half") << 0.5 << QByteArray("0.5");
        QTest::newRow("0.1 is not 0.1000000000000000055") << 0.1 << QByteArray("0.1");
        QTest::newRow("sum keeps its last digit") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("mixed digits") << 123456.789 << QByteArray("123456.789");
        QTest::newRow("1e-6 stays decimal") << 0.000001 << QByteArray("0.000001");
        QTest::newRow("small decimal with digits") << 0.0000012345 << QByteArray("0.0000012345");
        QTest::newRow("1e-7 switches to exponent") << 1e-7 << QByteArray("1e-7");
        QTest::newRow("exponent with fraction digits") << -1.2345e-7 << QByteArray("-1.2345e-7");
        QTest::newRow("1e20 stays decimal") << 1e20 << QByteArray("100000000000000000000");
        QTest::newRow("1e21 switches to exponent") << 1e21 << QByteArray("1e+21");
        QTest::newRow("large with fraction digits") << 1.5e300 << QByteArray("1.5e+300");
        QTest::newRow("beyond 2^53 pads with zeros") << 1234567890123456789.0 << QByteArray("1234567890123456800");
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
        QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("NaN is null") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
        QTest::newRow("infinity is null") << inf << QByteArray("null");
        QTest::newRow("minus infinity is null") << -inf << QByteArray("null");
    }
    void numberForm()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(json::formatNumber(value), expected);
    }

    void numbersReadBackExactly()
    {
        // Random bit patterns cover every exponent; each written form must parse to the same double.
        QRandomGenerator gen(20240531);
        for (int i = 0; i < 20000; ++i) {
            const quint64 bits = gen.generate64();
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
            const QByteArray text = json::formatNumber(value);
            double back = 0;
            const auto res = std::from_chars(text.constData(), text.constData() + text.size(), back);
            QVERIFY2(res.ec == std::errc() && res.ptr == text.constData() + text.size(), text.constData());
            QVERIFY2(back == value, text.constData());
        }
    }

    void stringEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("short control escapes") << QStringLiteral("\b\f\n\r\t") << QByteArray("\"\\b\\f\\n\\r\\t\"");
        QTest::newRow("other controls as \\u00XX") << QString(QChar(0x01)) + QChar(0x1f) + QChar(0)
                                                  << QByteArray("\"\\u0001\\u001f\\u0000\"");
        QTest::newRow("slash and DEL unescaped") << QStringLiteral("a/b\x7f") << QByteArray("\"a/b\x7f\"");
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é€😀") << QByteArray("\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"");
        QTest::newRow("line separator unescaped") << QString(QChar(0x2028)) << QByteArray("\"\xE2\x80\xA8\"");
        QTest::newRow("lone high surrogate escaped") << QString(QChar(0xD800)) + u'x' << QByteArray("\"\\ud800x\"");
        QTest::newRow("lone low surrogate escaped") << QString(QChar(0xDC00)) << QByteArray("\"\\udc00\"");
        QTest::newRow("empty") << QString() << QByteArray(R"("")");
    }
    void stringEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(json::quote(text), expected);
        // The written form parses back to the same text (lone surrogates aside, which Qt cannot decode).
        if (!QTest::currentDataTag() || !QByteArray(QTest::currentDataTag()).contains("surrogate")) {
            const QJsonDocument doc = QJsonDocument::fromJson("[" + expected + "]");
            QCOMPARE(doc.array().at(0).toString(), text);
        }
    }

    void valuesOfEveryKind_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("int") << OrderedJsonValue(3).bytes() << QByteArray("3");
        QTest::newRow("qint64 minimum") << OrderedJsonValue(std::numeric_limits<qint64>::min()).bytes()
                                        << QByteArray("-9223372036854775808");
        QTest::newRow("quint64 maximum") << OrderedJsonValue(std::numeric_limits<quint64>::max()).bytes()
                                         << QByteArray("18446744073709551615");
        QTest::newRow("double") << OrderedJsonValue(2.5).bytes() << QByteArray("2.5");
        QTest::newRow("C string is a string, not a bool") << OrderedJsonValue("on").bytes() << QByteArray(R"("on")");
        QTest::newRow("bool") << OrderedJsonValue(false).bytes() << QByteArray("false");
        QTest::newRow("null") << OrderedJsonValue(nullptr).bytes() << QByteArray("null");
        QTest::newRow("string list") << OrderedJsonValue(QStringList{"a", "b\""}).bytes() << QByteArray("[\"a\",\"b\\\"\"]");
        QTest::newRow("QJsonValue integral") << OrderedJsonValue(QJsonValue(qint64(1) << 60)).bytes()
                                             << QByteArray("1152921504606846976");
        QTest::newRow("QJsonValue real") << OrderedJsonValue(QJsonValue(1e-7)).bytes() << QByteArray("1e-7");
        QTest::newRow("QJsonObject keeps sorted order")
            << OrderedJsonValue(QJsonObject{{"b", 1}, {"a", QJsonArray{true, QJsonValue()}}}).bytes()
            << QByteArray(R"({"a":[true,null],"b":1})");
        QTest::newRow("list of ids") << OrderedJsonArray::from(QList<qint64>{1, 2}).toJson() << QByteArray("[1,2]");
    }
    void valuesOfEveryKind()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    void objectKeepsInsertionOrder()
    {
        OrderedJsonObject owner;
        owner.insert("name", "Ana").insert("id", 7);
        OrderedJsonObject payload{{"zeta", 1}, {"alpha", owner}};
        payload.insert("items", OrderedJsonArray{0.5, "x", nullptr, OrderedJsonObject{{"k", true}}});
        payload.insert("meta", QJsonObject{{"y", 2}, {"x", 1}});
        payload.insertIf("absent", std::optional<int>());
        payload.insertIf("present", std::optional<int>(0));
        QCOMPARE(payload.toJson(),
                 QByteArray(R"({"zeta":1,"alpha":{"name":"Ana","id":7},"items":[0.5,"x",null,{"k":true}],)"
                            R"("meta":{"x":1,"y":2},"present":0})"));
    }

    void replacingAKeyKeepsItsPlace()
    {
        OrderedJsonObject obj{{"a", 1}, {"b", 2}, {"c", 3}};
        obj.insert("a", "again");
        QVERIFY(obj.remove("b"));
        QVERIFY(!obj.remove("b"));
        QCOMPARE(obj.toJson(), QByteArray(R"({"a":"again","c":3})"));
        QCOMPARE(obj.keys(), (QStringList{"a", "c"}));
    }

    void keysAreEscaped()
    {
        const OrderedJsonObject obj{{"a\"b\n", 1}};
        QCOMPARE(obj.toJson(), QByteArray("{\"a\\\"b\\n\":1}"));
        QCOMPARE(OrderedJsonObject().toJson(), QByteArray("{}"));
        QCOMPARE(OrderedJsonArray().toJson(), QByteArray("[]"));
    }
};

QUENBY_TEST(JsonWriterTest)

#include "json_writer_test.moc"
