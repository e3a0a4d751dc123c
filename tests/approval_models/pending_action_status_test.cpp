#include "test_registry.h"

#include "models/pending_action_snapshot.h"
#include "utils/pending_action_status.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Single quotes stand for double quotes so fixtures stay readable.
QJsonObject statusRow(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

class PendingActionStatusTest : public QObject {
    Q_OBJECT

private slots:
    void settledByWordAndRetry_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("settled");
        QTest::newRow("failed, retry") << "failed" << true << false;
        QTest::newRow("FAILED, no retry") << "FAILED" << false << true;
        QTest::newRow("Pending") << "Pending" << false << false;
        QTest::newRow("empty, retry") << "" << true << false;
        QTest::newRow("scheduled") << "scheduled" << false << true;
        QTest::newRow("client GONE") << "GONE" << true << true;
        QTest::newRow("unknown word") << "QUEUED" << false << false;
    }
    void settledByWordAndRetry()
    {
        QFETCH(QString, status);
        QFETCH(bool, retry);
        QFETCH(bool, settled);
        QCOMPARE(isSettled(status, retry), settled);
    }

    void retryFlagPrefersTopLevelBoolean_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("retry");
        QTest::newRow("top false wins") << QByteArray("{'canRetry': false, 'payload': {'outcome': {'canRetry': true}}}") << false;
        QTest::newRow("string top, payload true") << QByteArray("{'canRetry': 'true', 'payload': {'outcome': {'canRetry': true}}}") << true;
        QTest::newRow("payload outcome not an object") << QByteArray("{'payload': {'outcome': 'x'}}") << false;
        QTest::newRow("no row") << QByteArray("{}") << false;
    }
    void retryFlagPrefersTopLevelBoolean()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, retry);
        QCOMPARE(canRetryOf(statusRow(row.constData())), retry);
    }

    void outcomeReadsTolerantly()
    {
        const auto outcome = PendingActionOutcome::tryParse(statusRow(
            "{'result': 'working', 'line': '   ', 'open': 'conversation', 'waiting': 'true', 'media': ["
            "{'url': 'http://x.test/a.png'}, 7, {'url': ' https://x.test/b.mp4 ', 'kind': 'VIDEO', 'alt': ' '},"
            "{'url': 'https://x.test/c.mp4', 'kind': 'video', 'artifactId': 12}]}"));
        QVERIFY(outcome);
        QVERIFY(outcome->working());
        QVERIFY(!outcome->line);
        QVERIFY(!outcome->openKind && !outcome->openId);
        QVERIFY(!outcome->waiting);
        QCOMPARE(outcome->media.size(), 2);
        QCOMPARE(outcome->media[0].url, QStringLiteral("https://x.test/b.mp4"));
        QCOMPARE(outcome->media[0].kind, QStringLiteral("image"));
        QVERIFY(!outcome->media[0].alt);
        QCOMPARE(outcome->media[1].kind, QStringLiteral("video"));
        QCOMPARE(outcome->media[1].artifactId, QStringLiteral("12"));

        QVERIFY(!PendingActionOutcome::tryParse(QJsonValue(QStringLiteral("sent"))));
        QVERIFY(!PendingActionOutcome::fromRow({}));
        const auto fromPayload = PendingActionOutcome::fromRow(statusRow("{'outcome': 3, 'payload': {'outcome': {'line': ' Sent '}}}"));
        QCOMPARE(fromPayload->line, QStringLiteral("Sent"));
        QVERIFY(fromPayload->result.isEmpty());
    }

    void openTargetByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("url");
        QTest::newRow("email id") << "email-thread" << "t 1" << "EMAIL_REPLY" << "Open the email" << "/emails/t%201" << "";
        QTest::newRow("email path") << "email-thread" << "/emails/9" << "EMAIL_REPLY" << "Open the email" << "/emails/9" << "";
        QTest::newRow("messaging path") << "conversation" << "/messaging" << "X" << "Open Messages" << "/messaging" << "";
        QTest::newRow("other path") << "conversation" << "/messaging/4" << "X" << "Open the conversation" << "/messaging/4" << "";
        QTest::newRow("double slash not a path") << "conversation" << "//evil/x" << "X" << "Open the conversation"
                                                 << "/conversation/%2F%2Fevil%2Fx" << "";
        QTest::newRow("dm id") << "conversation" << "c1" << "dm_reply" << "Open Messages" << "/messaging" << "";
        QTest::newRow("conversation id") << "conversation" << "c1" << "EMAIL_REPLY" << "Open the conversation" << "/conversation/c1" << "";
        QTest::newRow("chat path encoded") << "chat" << "/x" << "" << "Open the chat" << "/conversation/%2Fx" << "";
        QTest::newRow("task") << "task" << "t/1" << "" << "Open the task" << "/tasks/t%2F1" << "";
        QTest::newRow("note") << "note" << "n(1)" << "" << "Open the note" << "/notes/n(1)" << "";
        QTest::newRow("review url") << "url" << "https://r.test/1" << "REVIEW_REPLY" << "Open the review" << "" << "https://r.test/1";
        QTest::newRow("post url") << "url" << "http://p.test/1" << "COMMENT_REPLY" << "Open the post" << "" << "http://p.test/1";
        QTest::newRow("ftp url") << "url" << "ftp://p.test/1" << "REVIEW_REPLY" << "" << "" << "";
        QTest::newRow("unknown kind") << "Task" << "t1" << "" << "" << "" << "";
    }
    void openTargetByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QString, route);
        QFETCH(QString, url);
        PendingActionOutcome outcome;
        outcome.openKind = kind;
        outcome.openId = id;
        const std::optional<OutcomeOpenTarget> target = outcomeOpenTarget(outcome, type);
        if (label.isEmpty()) {
            QVERIFY(!target);
            return;
        }
        QVERIFY(target);
        QCOMPARE(target->label, label);
        QCOMPARE(target->route.value_or(QString()), route);
        QCOMPARE(target->url.value_or(QString()), url);
        QCOMPARE(bool(target->route) + bool(target->url), 1);
    }

    void payloadNotesFollowStatus()
    {
        const QJsonObject partWay = statusRow("{'status': 'EXECUTED', 'payload': {'prepareFailure': {'partWay': true, 'line': ' Half done '}}}");
        QCOMPARE(prepareFailureLine(partWay), QStringLiteral("Half done"));
        QVERIFY(!prepareFailureLine(statusRow("{'status': 'EXECUTED', 'payload': {'prepareFailure': {'line': 'x'}}}")));
        QCOMPARE(prepareFailureLine(statusRow("{'status': 'pending', 'payload': {'prepareFailure': {'line': 'x'}}}")), QStringLiteral("x"));
        QVERIFY(!prepareFailureLine(statusRow("{'status': 'PENDING', 'payload': {'prepareFailure': 'x'}}")));
        QCOMPARE(editRefusalLine(statusRow("{'status': 'PENDING', 'payload': {'editRefusal': {'line': 'No'}}}")), QStringLiteral("No"));
        QVERIFY(!editRefusalLine(statusRow("{'status': 'FAILED', 'payload': {'editRefusal': {'line': 'No'}}}")));

        QCOMPARE(handedOffWords(statusRow("{'payload': {'approved': {'args': {'replyText': '  '}}, 'replyText': 'Thanks '}}")),
            QStringLiteral("Thanks"));
        QCOMPARE(handedOffWords(statusRow("{'payload': {'replyText': 5, 'draftReplyText': 'Draft'}}")), QStringLiteral("Draft"));
        QVERIFY(handedOffWords({}).isEmpty());

        const char* manual = "{'status': 'executed', 'outcome': {'result': 'handed_off'}, 'payload': {'manualSendRequired': true}}";
        QVERIFY(awaitsManualPost(statusRow(manual)));
        QVERIFY(!awaitsManualPost(statusRow("{'status': 'EXECUTED', 'outcome': {'result': 'handed_off'}, 'payload': {'manualSendRequired': 'true'}}")));
        QVERIFY(rendersAtSend(statusRow("{'payload': {'approved': {'renderAtSend': true}}}")));
        QVERIFY(!rendersAtSend(statusRow("{'payload': {'approved': {'renderAtSend': 1}}}")));
    }

    void approveRepliesAreRead()
    {
        QCOMPARE(approveOutcomeLine(statusRow("{'outcome': {'line': 'Sent'}}")), QStringLiteral("Sent"));
        QCOMPARE(approveOutcomeLine(statusRow("{'outcome': {}, 'data': {'outcome': {'line': 'Queued'}}}")), QStringLiteral("Queued"));
        QVERIFY(!approveOutcomeLine(QJsonValue(QStringLiteral("ok"))));
        QVERIFY(isMayHaveGoneOut(statusRow("{'outcome': 'send_outcome_unknown'}")));
        QVERIFY(!isMayHaveGoneOut(statusRow("{'outcome': {'result': 'send_outcome_unknown'}}")));

        const QJsonObject working = statusRow("{'data': {'outcome': {'result': 'working', 'open': {'kind': 'conversation', 'id': 'c 9'}}}}");
        QCOMPARE(workingConversationOf(working), QStringLiteral("c 9"));
        QCOMPARE(workingConversationRoute(working, std::nullopt), QStringLiteral("/conversation/c%209"));
        QVERIFY(!workingConversationRoute(working, QStringLiteral("c 9")));
        QVERIFY(!workingConversationOf(statusRow("{'outcome': {'result': 'working', 'open': {'kind': 'conversation', 'id': '/messaging'}}}")));
        QVERIFY(!workingConversationOf(statusRow("{'outcome': {'result': 'done', 'open': {'kind': 'conversation', 'id': 'c1'}}}")));
    }

    void snapshotReadsRowAsSent()
    {
        const PendingActionSnapshot bare = PendingActionSnapshot::fromJson(statusRow("{'id': 7, 'createdAt': 'soon'}"));
        QCOMPARE(bare.id, QStringLiteral("7"));
        QCOMPARE(bare.status, QStringLiteral("PENDING"));
        QVERIFY(qAbs(bare.createdAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(!bare.canRetry());

        const PendingActionSnapshot failed = PendingActionSnapshot::fromJson(statusRow("{'status': 'failed', 'canRetry': true}"));
        QCOMPARE(failed.status, QStringLiteral("failed"));
        QVERIFY(failed.canRetry());
        QVERIFY(!PendingActionSnapshot::fromJson(statusRow("{'status': 'PENDING', 'canRetry': true}")).canRetry());

        const PendingActionSnapshot copy = failed.copyWith(QStringLiteral("REJECTED"));
        QVERIFY(copy.changedLocally && !failed.changedLocally);
        QCOMPARE(copy.status, QStringLiteral("REJECTED"));

        const PendingActionSnapshot dm = PendingActionSnapshot::fromJson(
            statusRow("{'payload': {'platform': 'WhatsApp', 'contactPhone': 5, 'contactDisplay': 'Ann'}}"));
        QCOMPARE(dm.channel(), QStringLiteral("whatsapp"));
        QVERIFY(!dm.contactPhone());
        QCOMPARE(dm.contactDisplay(), QStringLiteral("Ann"));
    }
};

QUENBY_TEST(PendingActionStatusTest)

#include "pending_action_status_test.moc"
