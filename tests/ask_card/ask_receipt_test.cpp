#include "test_registry.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/ask/ask_receipt.h"
#include "theme/ui/elegant/ask/ask_record_hero.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject receiptJson(const QByteArray& text) { return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(); }

AskV2 receiptAskOf(const QByteArray& field)
{
    return *AskV2::fromJson(receiptJson("{'title': 'T', 'steps': [{'id': 's', 'prompt': '', 'field': " + field + "}]}"));
}

} // namespace

class AskReceiptTest : public QObject {
    Q_OBJECT
private slots:
    void sumsUpOneStep_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("receipt");
        const QByteArray review("{'kind': 'review', 'preview': {'body': 'b'}}");
        const QByteArray when("{'kind': 'datetime', 'spec': {'value': 'x', 'timeZone': 'UTC'}}");
        const QByteArray day("{'kind': 'datetime', 'spec': {'value': 'x', 'timeZone': 'UTC', 'mode': 'date'}}");
        const QByteArray choice("{'kind': 'choice', 'mode': 'many', 'options': [{'value': 'a', 'label': 'Apples'}, {'value': 'b', 'label': 'Bread'}]}");
        QTest::newRow("approved with edits") << review << QByteArray("{'decision': 'approve', 'edits': {'x': 'y'}}") << "You approved with edits";
        QTest::newRow("approved with a route") << review << QByteArray("{'decision': 'approve', 'routing': {'to': []}}") << "You approved";
        QTest::newRow("declined review") << review << QByteArray("{'decision': 'decline', 'edits': {'x': 'y'}}") << "You declined";
        QTest::newRow("three files") << QByteArray("{'kind': 'file'}") << QByteArray("{'files': ['a', 'b', 'c']}") << "You attached 3 files";
        QTest::newRow("one file") << QByteArray("{'kind': 'file'}") << QByteArray("{'files': ['a']}") << "You attached 1 file";
        QTest::newRow("yes label") << QByteArray("{'kind': 'yesno', 'yesLabel': 'Send it'}") << QByteArray("{'yes': true}") << "You said Send it";
        QTest::newRow("plain no") << QByteArray("{'kind': 'yesno'}") << QByteArray("{'yes': false}") << "You said No";
        QTest::newRow("picked a moment") << when << QByteArray("{'dateTime': '2025-03-05T15:07:00+01:00'}") << "You picked 5 Mar, 3:07 PM";
        QTest::newRow("picked a day") << day << QByteArray("{'dateTime': '2025-03-05T15:07:00+01:00'}") << "You picked 5 Mar";
        QTest::newRow("midnight") << when << QByteArray("{'dateTime': '2025-12-01T00:05:00Z'}") << "You picked 1 Dec, 12:05 AM";
        QTest::newRow("noon") << when << QByteArray("{'dateTime': '2025-01-09T12:00:00Z'}") << "You picked 9 Jan, 12:00 PM";
        QTest::newRow("not a date") << when << QByteArray("{'dateTime': 'soon'}") << "You picked soon";
        QTest::newRow("declined moment") << when << QByteArray("{'yes': false}") << "You declined";
        QTest::newRow("rank") << QByteArray("{'kind': 'rank', 'options': [{'value': 'a', 'label': 'Apples'}, {'value': 'b', 'label': 'Bread'}]}")
                              << QByteArray("{'order': ['b', 'a']}") << "You ranked Bread first";
        QTest::newRow("rank unknown") << QByteArray("{'kind': 'rank', 'options': [{'value': 'a', 'label': 'A'}, {'value': 'b', 'label': 'B'}]}")
                                      << QByteArray("{'order': ['z']}") << "You set the order";
        QTest::newRow("rating 4.0") << QByteArray("{'kind': 'rating', 'scale': 5}") << QByteArray("{'number': 4.0}") << "You rated 4 of 5";
        QTest::newRow("rating 3.5") << QByteArray("{'kind': 'rating', 'scale': 10}") << QByteArray("{'number': 3.5}") << "You rated 3.5 of 10";
        QTest::newRow("money") << QByteArray("{'kind': 'number', 'currency': 'EUR', 'unit': 'a month'}") << QByteArray("{'number': 1250.5}") << "You set EUR 1250.5 a month";
        QTest::newRow("blank text") << QByteArray("{'kind': 'text'}") << QByteArray("{'text': '  ', 'yes': true}") << "You left it blank";
        QTest::newRow("choice") << choice << QByteArray("{'values': ['a', 'z'], 'other': ' more '}")
                                << QString::fromUtf8("You chose Apples, z and \u201Cmore\u201D");
        QTest::newRow("empty answer") << choice << QByteArray("{'values': []}") << "Answered";
    }
    void sumsUpOneStep()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, answer);
        QFETCH(QString, receipt);
        const AskAnswers answers{{"s", *AskAnswer::fromJson(receiptJson(answer))}};
        QCOMPARE(AskReceipt::text(receiptAskOf(field), answers), receipt);
    }

    void clipsLongTexts()
    {
        AskAnswer answer;
        answer.text = QString(100, QLatin1Char('a'));
        const QString receipt = AskReceipt::text(receiptAskOf("{'kind': 'text'}"), {{"s", answer}});
        QCOMPARE(receipt, QStringLiteral("You wrote \u201C") + QString(59, QLatin1Char('a')) + QStringLiteral("\u2026\u201D"));
        QCOMPARE(AskReceipt::clip(QStringLiteral("abcd    efgh"), 9), QStringLiteral("abcd\u2026"));
        QCOMPARE(AskReceipt::clip(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    }

    void countsAnswersOfLongerAsks()
    {
        const AskV2 ask = *AskV2::fromJson(receiptJson(
            "{'title': 'T', 'steps': [{'id': 'a', 'prompt': '', 'field': {'kind': 'text'}}, {'id': 'b', 'prompt': '', 'field': {'kind': 'yesno'}},"
            " {'id': 'c', 'prompt': '', 'field': {'kind': 'text'}}]}"));
        AskAnswer text;
        text.text = QStringLiteral("x");
        AskAnswer yes;
        yes.yes = false;
        AskAnswer blank;
        blank.text = QStringLiteral(" ");
        QCOMPARE(AskReceipt::text(ask, {{"a", text}, {"b", yes}, {"c", blank}}), QStringLiteral("You answered 2 questions"));
        QCOMPARE(AskReceipt::text(ask, {{"a", text}}), QStringLiteral("You answered 1 question"));
        QCOMPARE(AskReceipt::text(ask, {}), QStringLiteral("You answered 0 questions"));
    }

    void namesTheRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("icon");
        QTest::newRow("email reply") << "email-reply" << "" << "your accountant" << "An email reply from your accountant" << "email";
        QTest::newRow("lead batch") << "lead-batch" << "" << "" << "A lead batch" << "lead";
        QTest::newRow("thing wins") << "dm" << "Unpaid invoice" << "Ana" << "An Unpaid invoice from Ana" << "message";
        QTest::newRow("blank thing and kind") << "-" << "" << "Ana" << "Ana" << "-";
        QTest::newRow("other kind") << "payment" << "refund" << "" << "A refund" << "payment";
    }
    void namesTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, thing);
        QFETCH(QString, who);
        QFETCH(QString, line);
        QFETCH(QString, icon);
        const AskRecordRef record{kind, thing, who};
        QCOMPARE(AskRecordHero::line(record), line);
        QCOMPARE(AskRecordHero::glyph(record), AppIcons::forActionIconKey(icon));
    }
};

QUENBY_TEST(AskReceiptTest)
#include "ask_receipt_test.moc"
