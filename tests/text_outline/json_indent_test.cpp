#include "test_registry.h"

#include "utils/json_indent.h"

#include <QTest>

class JsonIndentTest : public QObject {
    Q_OBJECT
private slots:
    void indentsByTwoKeepingTokens_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("object order kept")
            << QStringLiteral(R"({"b":1,"a":[true,{}],"c":{"d":null}})")
            << QStringLiteral("{\n  \"b\": 1,\n  \"a\": [\n    true,\n    {}\n  ],\n  \"c\": {\n    \"d\": null\n  }\n}");
        QTest::newRow("numbers and escapes as written")
            << QStringLiteral(R"([1.50, -0, 2E+3, "\u00e9\/\n"])")
            << QStringLiteral("[\n  1.50,\n  -0,\n  2E+3,\n  \"\\u00e9\\/\\n\"\n]");
        QTest::newRow("scalar") << QStringLiteral(" \"x\" ") << QStringLiteral("\"x\"");
        QTest::newRow("empty containers with space") << QStringLiteral("{ \"a\" : [ ] }") << QStringLiteral("{\n  \"a\": []\n}");
    }
    void indentsByTwoKeepingTokens()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(indentJsonText(input), std::optional<QString>(output));
    }

    void refusesWhatIsNotJson_data()
    {
        QTest::addColumn<QString>("input");
        for (const char* text : {"{broken", "{\"a\":1,}", "[1 2]", "01", "{\"a\":1} x", "// c\n{}", "'s'", "[\"tab\there\"]",
                                 "tru", "", "[1.]", "{\"a\"}"})
            QTest::newRow(text) << QString::fromUtf8(text);
        QTest::newRow("deep") << QString(2000, u'[') + QString(2000, u']');
    }
    void refusesWhatIsNotJson()
    {
        QFETCH(QString, input);
        QCOMPARE(indentJsonText(input), std::nullopt);
    }
};

QUENBY_TEST(JsonIndentTest)
#include "json_indent_test.moc"
