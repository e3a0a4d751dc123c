#include "test_registry.h"

#include "view_models/pending_action/approval_card_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {

QJsonObject stateRow(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text).replace('\'', '"'));
    if (!document.isObject())
        qFatal("the fixture row does not read: %s", text.constData());
    return document.object();
}

// A card with an editable body, a subject and a required mailbox choice.
const QByteArray kStateCardRow = "{'status': 'PENDING', 'actionType': 'EMAIL_REPLY', 'payload': {'card': {'version': 1, "
                                 "'headline': 'Reply to Ann', 'summary': 'She asked about prices', 'fields': ["
                                 "{'key': 'body', 'kind': 'longtext', 'value': 'Hello Ann'},"
                                 "{'key': 'subject', 'kind': 'text', 'value': 'Prices'},"
                                 "{'key': 'mailbox', 'kind': 'choice', 'required': true, 'options': [{'value': 'a', 'label': 'A'}]}]}}}";

} // namespace

// What the view model says about a row, and how edits live through re-reads.
class ApprovalCardStateTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheRowsStatus_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("retrying");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("inFlight");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("lower-case pending is open") << QByteArray("{'status': 'pending'}") << true << false << false << false << false;
        QTest::newRow("no status is neither open nor settled") << QByteArray("{'id': 'x'}") << false << false << false << false << false;
        QTest::newRow("retryable failure is open, not settled") << QByteArray("{'status': 'FAILED', 'canRetry': true}") << true << true << false << false << false;
        QTest::newRow("failure without retry is settled") << QByteArray("{'status': 'FAILED', 'canRetry': false}") << false << false << true << false << false;
        QTest::newRow("executed and still working is in flight")
            << QByteArray("{'status': 'EXECUTED', 'outcome': {'result': 'working'}}") << false << false << true << true << false;
        QTest::newRow("executed and done is not in flight")
            << QByteArray("{'status': 'EXECUTED', 'outcome': {'result': 'done'}}") << false << false << true << false << false;
        QTest::newRow("executing that waits on the operator")
            << QByteArray("{'status': 'EXECUTING', 'outcome': {'waiting': true}}") << false << false << true << true << true;
        QTest::newRow("waiting given as text does not count")
            << QByteArray("{'status': 'EXECUTING', 'outcome': {'waiting': 'true'}}") << false << false << true << true << false;
    }
    void readsTheRowsStatus()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, open);
        QFETCH(bool, retrying);
        QFETCH(bool, settled);
        QFETCH(bool, inFlight);
        QFETCH(bool, waiting);
        ApprovalCardState state;
        state.adopt(stateRow(row));
        QCOMPARE(state.open(), open);
        QCOMPARE(state.retrying(), retrying);
        QCOMPARE(state.settled(), settled);
        QCOMPARE(state.inFlight(), inFlight);
        QCOMPARE(state.waitingOnOperator(), waiting);
    }

    void wordsOfTheButtons_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("decline");
        QTest::newRow("action label wins") << QByteArray("{'status': 'PENDING', 'actionLabel': ' Post it '}") << "Post it" << "Approve" << "Decline";
        QTest::newRow("card tag's first piece")
            << QByteArray("{'status': 'PENDING', 'payload': {'card': {'version': 1, 'headline': 'H', 'fields': [], 'action': {'label': 'Book · 2 seats'}}}}")
            << "Book" << "Approve" << "Decline";
        QTest::newRow("fallback without label or tag") << QByteArray("{'status': 'PENDING'}") << "Send" << "Approve" << "Decline";
        QTest::newRow("retrying row") << QByteArray("{'status': 'FAILED', 'canRetry': true}") << "Send" << "Try again" << "Dismiss";
    }
    void wordsOfTheButtons()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, verb);
        QFETCH(QString, primary);
        QFETCH(QString, decline);
        ApprovalCardState state;
        state.adopt(stateRow(row));
        QCOMPARE(state.primaryVerb(QStringLiteral("Send")), verb);
        QCOMPARE(state.primaryLabel(QStringLiteral("Approve")), primary);
        QCOMPARE(state.declineLabel(QStringLiteral("Decline")), decline);
    }

    void senderCheckWords()
    {
        ApprovalCardState state;
        state.adopt(stateRow("{'status': 'PENDING', 'actionType': 'sender_check', 'payload': {'choices': {'approve': ' Keep ', 'decline': '  '}}}"));
        QVERIFY(state.isSenderCheck());
        QCOMPARE(state.senderCheckApproveLabel(), QStringLiteral("Keep"));
        QCOMPARE(state.senderCheckDeclineLabel(), QStringLiteral("This is spam"));
    }

    void reReadDropsOnlyEditsTheServerChanged()
    {
        ApprovalCardState state;
        state.adopt(stateRow(kStateCardRow));
        state.setCardEdit(QStringLiteral("body"), QStringLiteral("Hi Ann"));
        state.setCardEdit(QStringLiteral("subject"), QStringLiteral("Our prices"));
        state.setCardEdit(QStringLiteral("__template"), QStringLiteral("welcome"));
        QVERIFY(!state.untouched());

        QByteArray changed = kStateCardRow;
        changed.replace("'value': 'Prices'", "'value': 'Prices for 2025'");
        state.adopt(stateRow(changed));
        QCOMPARE(state.cardEdits().value(QStringLiteral("body")), std::optional<QString>(QStringLiteral("Hi Ann")));
        QVERIFY(!state.cardEdits().contains(QStringLiteral("subject")));
        QVERIFY(state.cardEdits().contains(QStringLiteral("__template")));

        state.adopt(stateRow("{'status': 'PENDING', 'payload': {}}"));
        QVERIFY(state.cardEdits().isEmpty());
    }

    void timeEditsOfARowWithoutCardSurviveReReads()
    {
        const QByteArray row = "{'status': 'PENDING', 'payload': {'editableFields': [{'key': 'startsAt', 'kind': 'datetime', "
                               "'label': 'Starts', 'at': '2025-03-01T10:00:00Z'}]}}";
        ApprovalCardState state;
        state.adopt(stateRow(row));
        state.setCardEdit(QStringLiteral("startsAt"), QStringLiteral("2025-03-02T10:00:00Z"));
        state.adopt(stateRow(row));
        const std::optional<EditPairs> edits = state.timeEdits();
        QVERIFY(edits);
        QCOMPARE(edits->size(), 1);
        QCOMPARE(edits->first().first, QStringLiteral("startsAt"));
        QVERIFY(!state.untouched());
    }

    void bodyWordsAndRequiredChoice()
    {
        ApprovalCardState state;
        state.adopt(stateRow(kStateCardRow));
        QCOMPARE(state.wordsShown(), QStringLiteral("Hello Ann"));
        QVERIFY(state.hasBody());
        QVERIFY(state.editableCardBody());
        QCOMPARE(state.firstUnpickedRequiredChoice()->key, QStringLiteral("mailbox"));

        state.setCardEdit(QStringLiteral("body"), QStringLiteral("   "));
        QVERIFY(!state.hasBody());
        QCOMPARE(state.wordsShown(), QStringLiteral("Hello Ann")); // the server's words, not the edit
        state.setCardEdit(QStringLiteral("mailbox"), QStringLiteral("a"));
        QVERIFY(!state.firstUnpickedRequiredChoice());

        ApprovalCardState plain;
        plain.adopt(stateRow("{'status': 'PENDING', 'payload': {'summary': 'S', 'draftText': 'D'}}"));
        QCOMPARE(plain.wordsShown(), QStringLiteral("S"));
        QVERIFY(plain.hasBody());
        QVERIFY(plain.untouched());
    }

    void waitingLine_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<QString>("line");
        QTest::newRow("90 seconds") << "2025-06-10T11:58:30Z" << "" << "Waiting 1 min";
        QTest::newRow("25 hours, singular day") << "2025-06-09T11:00:00Z" << "" << "Waiting 1 day";
        QTest::newRow("2 hours") << "2025-06-10T10:00:00Z" << "" << "Waiting 2 hours";
        QTest::newRow("48 hours and open next week") << "2025-06-08T12:00:00Z" << "2025-06-17T12:00:00Z" << "Waiting 2 days · open until 17 Jun";
        QTest::newRow("created in the future") << "2025-06-10T12:05:00Z" << "" << "Waiting less than a minute";
        QTest::newRow("no creation time") << "" << "2025-07-04T12:00:00Z" << "Open until 4 Jul";
        QTest::newRow("already expired") << "" << "2025-06-01T12:00:00Z" << "";
    }
    void waitingLine()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, expiresAt);
        QFETCH(QString, line);
        qputenv("TZ", "UTC");
        QJsonObject row;
        if (!createdAt.isEmpty())
            row.insert("createdAt", createdAt);
        if (!expiresAt.isEmpty())
            row.insert("expiresAt", expiresAt);
        QCOMPARE(approvalWaitingLine(row, QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc())), line);
    }

    void approvingSends_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("sends");
        QTest::newRow("presentation says no, even for an e-mail reply")
            << QByteArray("{'actionType': 'EMAIL_REPLY', 'presentation': {'sends': false}}") << false;
        QTest::newRow("card verb Publish") << QByteArray("{'actionType': 'TASK', 'payload': {'card': {'action': {'verb': ' Publish '}}}}") << true;
        QTest::newRow("card verb book") << QByteArray("{'actionType': 'EMAIL_REPLY', 'payload': {'card': {'action': {'verb': 'book'}}}}") << false;
        QTest::newRow("no verb, empty type counts as a post") << QByteArray("{'status': 'PENDING'}") << true;
        QTest::newRow("send on email") << QByteArray("{'actionType': 'email_reply'}") << true;
        QTest::newRow("a task") << QByteArray("{'actionType': 'AD_HOC_TASK'}") << false;
    }
    void approvingSends()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, sends);
        QCOMPARE(ApprovalCardState::sendsOf(stateRow(row)), sends);
        QVERIFY(!ApprovalCardState::sendsOf(QJsonObject()));
    }
};

QUENBY_TEST(ApprovalCardStateTest)

#include "approval_card_state_test.moc"
