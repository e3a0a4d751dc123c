#include "test_registry.h"

#include "utils/code_tokens.h"

#include <QTest>

namespace {

// "kind:text" for every token but punctuation.
QStringList codeTokensShown(const QString& line, const QString& language)
{
    QStringList shown;
    for (const CodeToken& token : tokenizeCodeLine(line, language))
        if (token.kind != QStringLiteral("punctuation"))
            shown.append(token.kind + QLatin1Char(':') + line.mid(token.start, token.length));
    return shown;
}

} // namespace

class CodeTokensTest : public QObject {
    Q_OBJECT
private slots:
    void classifiesLines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("json key and number") << "json" << "  \"id\": 12," << QStringList{"attribute:\"id\"", "number:12"};
        QTest::newRow("json strings and literals") << "json" << "[\"a\\\"b\", true, null, -1.5e3]"
                                                   << QStringList{"string:\"a\\\"b\"", "literal:true", "literal:null", "number:-1.5e3"};
        QTest::newRow("json unterminated string") << "json" << "\"open" << QStringList{"string:\"open"};
        QTest::newRow("yaml key and plain value") << "yaml" << "name: Quarterly plan  "
                                                  << QStringList{"attribute:name", "string:Quarterly plan"};
        QTest::newRow("yaml list, number, comment") << "yaml" << "- count: 3 # three"
                                                    << QStringList{"bullet:-", "attribute:count", "number:3", "comment:# three"};
        QTest::newRow("yaml literal and quoted key") << "yaml" << "\"on\": yes" << QStringList{"attribute:\"on\"", "literal:yes"};
        QTest::newRow("yaml document marker") << "yaml" << "---" << QStringList{"meta:---"};
        QTest::newRow("yaml anchor and block") << "yaml" << "base: &b |" << QStringList{"attribute:base", "type:&b", "meta:|"};
        QTest::newRow("yaml url value is not a key") << "yaml" << "- http://x.y/z" << QStringList{"bullet:-", "string:http://x.y/z"};
        QTest::newRow("yaml flow list") << "yaml" << "tags: [a, 'b c', 4]"
                                        << QStringList{"attribute:tags", "string:a", "string:'b c'", "number:4"};
        QTest::newRow("unknown language") << "xml" << "<a/>" << QStringList{};
    }
    void classifiesLines()
    {
        QFETCH(QString, language);
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(codeTokensShown(line, language), tokens);
    }

    void highlightingStopsPastTheLimitAndForLogs()
    {
        QVERIFY(codeHighlightingOn(QStringLiteral("json"), 300000));
        QVERIFY(!codeHighlightingOn(QStringLiteral("json"), 300001));
        QVERIFY(!codeHighlightingOn(QStringLiteral("log"), 10));
        QVERIFY(!codeHighlightingOn(std::nullopt, 10));
    }
};

QUENBY_TEST(CodeTokensTest)
#include "code_tokens_test.moc"
