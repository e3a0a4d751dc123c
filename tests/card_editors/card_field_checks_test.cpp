#include "test_registry.h"

#include "widgets/pending_action/card_field_editors.h"

#include <QJsonDocument>
#include <QTest>

namespace {

CardFieldV1 checksField(const QByteArray& json)
{
    const std::optional<CardFieldV1> field = CardFieldV1::fromJson(QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object());
    if (!field)
        qFatal("the fixture field does not read");
    return *field;
}

using OptionalText = std::optional<QString>;

} // namespace

Q_DECLARE_METATYPE(OptionalText)

// The rules of what the card's editors report: each editor kind's input table, the length cap and the
// list size limits.
class CardFieldChecksTest : public QObject {
    Q_OBJECT
private slots:
    void reportsWhatTheEditorKindAccepts_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<OptionalText>("reported");
        const QByteArray money = "{'key': 'm', 'kind': 'money'}";
        const QByteArray email = "{'key': 'e', 'kind': 'text', 'format': 'email', 'required': true}";
        const QByteArray phone = "{'key': 'p', 'kind': 'text', 'format': 'phone'}";
        const QByteArray plain = "{'key': 't', 'kind': 'text'}";
        const QByteArray needed = "{'key': 't', 'kind': 'longtext', 'required': true}";
        const OptionalText none;
        QTest::newRow("money whole") << money << "1500" << OptionalText("1500");
        QTest::newRow("money decimal, trimmed") << money << " 1500.5 " << OptionalText("1500.5");
        QTest::newRow("money at the top") << money << "1000000000000" << OptionalText("1000000000000");
        QTest::newRow("money above the top") << money << "1000000000001" << none;
        QTest::newRow("money trailing dot") << money << "1500." << none;
        QTest::newRow("money two dots") << money << "1.2.3" << none;
        QTest::newRow("money comma") << money << "1,500" << none;
        QTest::newRow("money empty") << money << "" << none;
        QTest::newRow("email valid") << email << " ann.lee+x@mail.example.com " << OptionalText("ann.lee+x@mail.example.com");
        QTest::newRow("email leading dot") << email << ".ann@example.com" << none;
        QTest::newRow("email double dot") << email << "ann..lee@example.com" << none;
        QTest::newRow("email no domain dot") << email << "ann@example" << none;
        QTest::newRow("email ends in dot before at") << email << "ann.@example.com" << none;
        QTest::newRow("email empty but required") << email << "  " << none;
        QTest::newRow("phone fifteen digits") << phone << "919876543210123" << OptionalText("919876543210123");
        QTest::newRow("phone ten digits") << phone << "9198765432" << OptionalText("9198765432");
        QTest::newRow("phone nine digits") << phone << "919876543" << none;
        QTest::newRow("phone with plus") << phone << "+919876543210" << none;
        QTest::newRow("phone empty, optional") << phone << "" << OptionalText("");
        QTest::newRow("text trimmed") << plain << "  hello  " << OptionalText("hello");
        QTest::newRow("text empty, optional") << plain << " " << OptionalText("");
        QTest::newRow("longtext empty but required") << needed << "" << none;
    }
    void reportsWhatTheEditorKindAccepts()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(OptionalText, reported);
        const CardFieldV1 read = checksField(field);
        const OptionalText got = read.kind == CardFieldKind::money ? card_field_checks::moneyValue(typed)
                                                                   : card_field_checks::textValue(read, typed);
        QCOMPARE(got, reported);
    }

    void notesNameWhatIsWrong()
    {
        using card_field_checks::noteFor;
        QCOMPARE(noteFor(checksField("{'key': 'm', 'kind': 'money', 'label': 'Budget'}")), QStringLiteral("Enter an amount, like 1500 or 1500.50."));
        QCOMPARE(noteFor(checksField("{'key': 'p', 'kind': 'text', 'format': 'phone'}")),
                 QStringLiteral("Use digits only, with the country code first, like 919876543210."));
        QCOMPARE(noteFor(checksField("{'key': 'e', 'kind': 'text', 'format': 'email'}")),
                 QStringLiteral("Enter an email address, like name@example.com."));
        QCOMPARE(noteFor(checksField("{'key': 's', 'kind': 'text', 'label': 'Subject'}")), QStringLiteral("Subject can't be empty."));
    }

    void typedListEntriesFollowTheLooserAddressRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ann@example.com" << true;
        QTest::newRow("odd but allowed") << "a.b..c@x.co" << true;
        QTest::newRow("no dot after at") << "ann@example" << false;
        QTest::newRow("space") << "ann lee@example.com" << false;
        QTest::newRow("angle bracket") << "<ann@example.com>" << false;
        QTest::newRow("comma") << "ann,bo@example.com" << false;
        QTest::newRow("quote") << "ann'o@example.com" << false;
        QTest::newRow("control character") << QStringLiteral("ann\u0007@example.com") << false;
        QTest::newRow("64 before at") << QString(64, QLatin1Char('a')) + "@x.co" << true;
        QTest::newRow("65 before at") << QString(65, QLatin1Char('a')) + "@x.co" << false;
    }
    void typedListEntriesFollowTheLooserAddressRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(card_field_checks::isListEmail(text), valid);
    }

    void capKeepsWholeCharactersInCodeUnits()
    {
        const TextInputFormatter cap = card_field_checks::codeUnitCap(500);
        // A 600-character paste keeps 500 units and puts the cursor at the end.
        const TextEditingValue pasted = cap({}, { QString(600, QLatin1Char('x')), 600, 600 });
        QCOMPARE(pasted.text.size(), 500);
        QCOMPARE(pasted.selectionEnd, 500);
        // An emoji whose first half would be the 500th unit goes whole: 499 kept.
        const QString emoji = QStringLiteral("\U0001F600");
        const TextEditingValue split = cap({}, { QString(499, QLatin1Char('x')) + emoji + "tail", 505, 505 });
        QCOMPARE(split.text.size(), 499);
        QVERIFY(!split.text.back().isHighSurrogate());
        // An emoji that ends exactly at 500 stays.
        QCOMPARE(cap({}, { QString(498, QLatin1Char('x')) + emoji + "z", 501, 501 }).text.size(), 500);
        // A text already over the cap may still be shortened, and an edit within the cap passes as it is.
        const TextEditingValue longer { QString(700, QLatin1Char('y')), 700, 700 };
        const TextEditingValue shorter { QString(650, QLatin1Char('y')), 3, 3 };
        QCOMPARE(cap(longer, shorter), shorter);
        const TextEditingValue small { QStringLiteral("abc"), 1, 1 };
        QCOMPARE(cap({}, small), small);
    }

    void moneyFilterDropsEverythingButDigitsAndDots()
    {
        const TextInputFormatter filter = card_field_checks::moneyCharacters();
        const TextEditingValue typed = filter({ QStringLiteral("15"), 2, 2 }, { QStringLiteral("15,"), 3, 3 });
        QCOMPARE(typed.text, QStringLiteral("15"));
        QCOMPARE(typed.selectionEnd, 2);
        QCOMPARE(filter({}, { QStringLiteral("$1 500.5x"), 9, 9 }).text, QStringLiteral("1500.5"));
    }

    void listsFitEightyEntriesAndTwoThousandCharacters()
    {
        using card_field_checks::listFits;
        QStringList eighty;
        for (int i = 0; i < 80; ++i)
            eighty.append(QString::number(i));
        QVERIFY(listFits(eighty));
        QVERIFY(!listFits(eighty + QStringList { QStringLiteral("x") }));
        // ["aaa…"] is the entry plus four characters of JSON.
        QVERIFY(listFits({ QString(1996, QLatin1Char('a')) }));
        QVERIFY(!listFits({ QString(1997, QLatin1Char('a')) }));
    }

    void peopleListsAreMultipleNonChoiceFieldsKeyedByPeople_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("people");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("to") << QByteArray("{'key': 'to', 'kind': 'person', 'label': 'To', 'multiple': true, 'keyedBy': 'email'}") << true << true;
        QTest::newRow("long label") << QByteArray("{'key': 'to', 'kind': 'person', 'label': 'Recipients', 'multiple': true, 'keyedBy': 'phone'}") << true << false;
        QTest::newRow("inferred") << QByteArray("{'key': 'to', 'kind': 'person', 'label': 'To', 'multiple': true, 'keyedBy': 'contact', 'inferred': true}") << true << false;
        QTest::newRow("choice") << QByteArray("{'key': 'c', 'kind': 'choice', 'label': 'Tags', 'multiple': true, 'keyedBy': 'email'}") << false << false;
        QTest::newRow("single") << QByteArray("{'key': 'to', 'kind': 'person', 'label': 'To', 'keyedBy': 'email'}") << false << false;
        QTest::newRow("other key") << QByteArray("{'key': 'to', 'kind': 'person', 'label': 'To', 'multiple': true, 'keyedBy': 'id'}") << false << false;
    }
    void peopleListsAreMultipleNonChoiceFieldsKeyedByPeople()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, people);
        QFETCH(bool, oneLine);
        const CardFieldV1 read = checksField(field);
        QCOMPARE(card_field_checks::isPeopleList(read), people);
        QCOMPARE(card_field_checks::isPeopleLine(read), oneLine);
    }
};

QUENBY_TEST(CardFieldChecksTest)
#include "card_field_checks_test.moc"
