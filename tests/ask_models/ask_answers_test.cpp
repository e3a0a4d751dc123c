#include "test_registry.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QByteArray answersBytes(const char* text) { return QByteArray(text).replace('\'', '"'); }

QJsonValue answersValue(const char* text)
{
    return QJsonDocument::fromJson("[" + answersBytes(text) + "]").array().at(0);
}

AskV2 answersAskOf(AskField field)
{
    AskV2 ask;
    ask.title = QStringLiteral("T");
    ask.steps = {AskStep{QStringLiteral("first"), QString(), std::move(field)}};
    return ask;
}

} // namespace

class AskAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void writesInKeyOrderAndDropsEmptyAnswers()
    {
        AskAnswer everything;
        everything.routing = answersValue("{'to': ['a@x']}").toObject();
        everything.edits = QMap<QString, QString>{{"memo", "hi"}};
        everything.decision = QStringLiteral(" approve ");
        everything.files = QStringList{"a.pdf"};
        everything.yes = false;
        everything.dateTime = QStringLiteral(" 2025-03-05T15:07:00+01:00");
        everything.order = QStringList{"b", "a"};
        everything.number = 12.0;
        everything.text = QStringLiteral("  hi  ");
        everything.other = QStringLiteral(" Monday ");
        everything.values = QStringList{"x"};

        AskAnswer blankText;
        blankText.text = QStringLiteral("   ");
        AskAnswer noAndBlank;
        noAndBlank.yes = false;
        noAndBlank.text = QStringLiteral(" ");
        AskAnswer otherOnly;
        otherOnly.values = QStringList();
        otherOnly.other = QStringLiteral("  Monday ");
        AskAnswer fraction;
        fraction.number = 0.0000001;
        AskAnswer emptyLists;
        emptyLists.values = QStringList();
        emptyLists.edits = QMap<QString, QString>();

        const AskAnswers answers{{"all", everything}, {"blank", blankText}, {"no", noAndBlank},
                                 {"other", otherOnly}, {"tiny", fraction}, {"lists", emptyLists}};
        QCOMPARE(answers.toJsonBytes(),
                 answersBytes("{'all':{'values':['x'],'other':'Monday','text':'hi','number':12,'order':['b','a'],"
                              "'dateTime':' 2025-03-05T15:07:00+01:00','yes':false,'files':['a.pdf'],'decision':' approve ',"
                              "'edits':{'memo':'hi'},'routing':{'to':['a@x']}},"
                              "'no':{'text':'','yes':false},'other':{'other':'Monday'},'tiny':{'number':1e-7}}"));
        QVERIFY(blankText.isEmpty() && emptyLists.isEmpty() && !noAndBlank.isEmpty());
        QCOMPARE((AskAnswers{{"a", blankText}}.toJsonBytes()), QByteArray("{}"));
        QCOMPARE(answers.toJsonObject().value(u"no").toObject().value(u"text"), QJsonValue(QString()));
    }

    void replacingAnAnswerKeepsItsPlace()
    {
        AskAnswers answers;
        AskAnswer yes;
        yes.yes = true;
        answers.set(QStringLiteral("b"), yes);
        answers.set(QStringLiteral("a"), yes);
        yes.yes = false;
        answers.set(QStringLiteral("b"), yes);
        QCOMPARE(answers.toJsonBytes(), answersBytes("{'b':{'yes':false},'a':{'yes':true}}"));
        QCOMPARE(answers.value(QStringLiteral("c")), std::nullopt);
    }

    void readsEachMemberByType()
    {
        const AskAnswers answers = AskAnswers::fromJson(answersValue(
            "{'s': {'values': ['a', 3, 'b'], 'yes': 'true', 'number': '4', 'text': ' t ', 'edits': {'x': 'y', 'n': 1},"
            " 'order': 'a', 'routing': {'from': 'me'}}, 'dropped': 'text', 'later': {'number': 2.5}}"));
        QCOMPARE(answers.size(), 2);
        const AskAnswer s = *answers.value(QStringLiteral("s"));
        QCOMPARE(s.values, (QStringList{"a", "b"}));
        QCOMPARE(s.yes, std::nullopt);
        QCOMPARE(s.number, std::nullopt);
        QCOMPARE(s.text, QStringLiteral(" t "));
        QCOMPARE(s.edits, (QMap<QString, QString>{{"x", "y"}}));
        QCOMPARE(s.order, std::nullopt);
        QCOMPARE(s.routing->value(u"from"), QJsonValue(QStringLiteral("me")));
        QCOMPARE(answers.value(QStringLiteral("later"))->number, 2.5);
        QVERIFY(AskAnswers::fromJson(answersValue("['a']")).isEmpty());
        QVERIFY(AskAnswers::fromJson(answersValue("'a'")).isEmpty());
    }

    void sameAnswersCompareByTheirJson()
    {
        AskAnswer a;
        a.text = QStringLiteral("  ");
        AskAnswer b;
        b.values = QStringList();
        QVERIFY(a.sameAs(b)); // both empty
        AskAnswer c;
        c.text = QStringLiteral("x ");
        AskAnswer d;
        d.text = QStringLiteral("x");
        QVERIFY(c.sameAs(d)); // written the same
        d.yes = true;
        QVERIFY(!c.sameAs(d));
    }

    void mapsTheFirstAnswerOntoTheOlderCard_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("textStep");
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("no answer to a choice") << QByteArray() << false << QByteArray("{}");
        QTest::newRow("no answer to a text") << QByteArray() << true << answersBytes("{'freeText':''}");
        QTest::newRow("other wins over text") << answersBytes("{'values': ['a'], 'other': ' Friday ', 'text': 'x'}") << false
                                              << answersBytes("{'selectedValues':['a'],'freeText':'Friday'}");
        QTest::newRow("text trimmed") << answersBytes("{'text': ' hi '}") << true << answersBytes("{'freeText':'hi'}");
        QTest::newRow("date alone confirms") << answersBytes("{'dateTime': '2025-03-05T15:07:00Z'}") << false
                                             << answersBytes("{'confirmed':true,'dateTime':'2025-03-05T15:07:00Z'}");
        QTest::newRow("declined date") << answersBytes("{'dateTime': '2025-03-05', 'yes': false}") << false
                                       << answersBytes("{'confirmed':false,'dateTime':'2025-03-05'}");
    }
    void mapsTheFirstAnswerOntoTheOlderCard()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, textStep);
        QFETCH(QByteArray, fields);
        const AskV2 ask = answersAskOf(textStep ? AskField{AskTextField{}} : AskField{AskYesNoField{}});
        AskAnswers answers;
        if (!answer.isEmpty())
            answers.set(QStringLiteral("first"), *AskAnswer::fromJson(QJsonDocument::fromJson(answer).object()));
        QCOMPARE(answers.legacyV1Fields(ask).toJson().toJson(), fields);
    }
};

QUENBY_TEST(AskAnswersTest)
#include "ask_answers_test.moc"
