#include "test_registry.h"

#include "models/session/session_context.h"
#include "models/session/user.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject modelJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class SessionModelsTest : public QObject {
    Q_OBJECT
private slots:
    // Which wrongly typed fields fail the read and which fall back.
    void readsTheSessionStrictlyWhereNoFallbackIsGiven_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parses");
        QTest::newRow("userId as a number fails") << QByteArray("{\"userId\":7}") << false;
        QTest::newRow("teamMemberships not a list fails") << QByteArray("{\"teamMemberships\":{}}") << false;
        QTest::newRow("joinedAt not ISO text fails")
            << QByteArray("{\"teamMemberships\":[{\"leaderId\":\"L\",\"joinedAt\":\"yesterday\"}]}") << false;
        QTest::newRow("supporter id as a number fails") << QByteArray("{\"supporterOf\":[{\"operatorId\":3}]}") << false;
        QTest::newRow("timezone as a number gives none") << QByteArray("{\"timezone\":5,\"timezoneSet\":\"yes\"}") << true;
        QTest::newRow("aiConsent not an object gives none") << QByteArray("{\"aiConsent\":true}") << true;
    }
    void readsTheSessionStrictlyWhereNoFallbackIsGiven()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parses);
        QString error;
        const auto session = SessionContext::fromJson(modelJson(json), &error);
        QCOMPARE(session.has_value(), parses);
        QCOMPARE(error.isEmpty(), parses);
        if (session) {
            QVERIFY(!session->timezone);
            QVERIFY(!session->timezoneSet);
            QVERIFY(!session->aiConsent);
        }
    }

    void fillsDefaultsOfMembershipsAndFlags()
    {
        const auto absent = SessionContext::fromJson(modelJson("{\"hasEditedDraft\":\"true\"}"));
        QVERIFY(absent);
        QVERIFY(!absent->teamMemberships);
        QVERIFY(absent->openMemberships().isEmpty());
        QCOMPARE(absent->hasEditedDraft, false);

        const QDateTime before = QDateTime::currentDateTime();
        const auto session = SessionContext::fromJson(modelJson(
            "{\"userId\":\"u1\",\"teamMemberships\":[{\"operatorId\":\"\",\"leaderId\":\"L1\","
            "\"permissions\":{\"task_view\":true,\"ai_chat\":false}}],"
            "\"aiConsent\":{\"granted\":\"yes\",\"version\":2,\"grantedAt\":17}}"));
        QVERIFY(session);
        const SessionTeamMembership membership = session->openMemberships().first();
        QCOMPARE(membership.operatorId, QStringLiteral("L1"));
        QCOMPARE(membership.role, QStringLiteral("MEMBER"));
        QVERIFY(membership.joinedAt >= before.addSecs(-1));
        QVERIFY(membership.permissions.hasPermission(QStringLiteral("task_view")));
        QVERIFY(!membership.permissions.hasPermission(QStringLiteral("ai_chat")));
        QVERIFY(!membership.permissions.hasPermission(QStringLiteral("team_view")));
        QCOMPARE(session->aiConsent->granted, false);
        QCOMPARE(session->aiConsent->requiresConsent, true);
        QCOMPARE(session->aiConsent->version, 2);
        QCOMPARE(session->aiConsent->grantedAt, QStringLiteral("17"));
    }

    void writesWithoutTheZoneAndReadsItsOwnOutputBack()
    {
        const auto session = SessionContext::fromJson(modelJson(
            "{\"userId\":\"u1\",\"hasOwnWorkspace\":true,\"timezone\":\"Asia/Dubai\",\"timezoneSet\":true,"
            "\"teamMemberships\":[{\"leaderId\":\"L1\",\"joinedAt\":\"2024-05-01T10:00:00Z\",\"timezone\":\"UTC\"}]}"));
        QVERIFY(session);
        const QByteArray written = session->toJson().toJson();
        QVERIFY(!written.contains("timezone"));
        QVERIFY(written.startsWith("{\"userId\":\"u1\",\"hasOwnWorkspace\":true,\"ownWorkspace\":null,"));
        const auto again = SessionContext::fromJson(modelJson(written));
        QVERIFY(again);
        QCOMPARE(again->openMemberships().first().joinedAt, session->openMemberships().first().joinedAt);
        QCOMPARE(again->userId, session->userId);
    }

    void copiesOnlyTheGivenZoneFields()
    {
        auto session = SessionContext::fromJson(modelJson("{\"timezone\":\"UTC\",\"teamMemberships\":[]}"));
        QVERIFY(session);
        const SessionContext zoned = session->copyWithZone(std::nullopt, QStringLiteral("Asia/Kolkata"), true);
        QCOMPARE(zoned.timezone, QStringLiteral("Asia/Kolkata"));
        QCOMPARE(zoned.timezoneSet, true);
        QVERIFY(zoned.teamMemberships);
        const SessionContext untouched = zoned.copyWithZone();
        QCOMPARE(untouched.timezone, QStringLiteral("Asia/Kolkata"));
    }

    void readsAndWritesTheUser()
    {
        QString error;
        QVERIFY(!User::fromJson(modelJson("{\"id\":\"u1\"}"), &error));
        QVERIFY(error.contains(QStringLiteral("email")));
        QVERIFY(!User::fromJson(modelJson("{\"id\":\"u1\",\"email\":\"a@b\",\"createdAt\":\"soon\"}")));
        const auto user = User::fromJson(modelJson("{\"id\":\"u1\",\"email\":\"a@b\",\"emailVerified\":true,"
                                                   "\"createdAt\":\"2024-01-02T03:04:05.006Z\"}"));
        QVERIFY(user);
        QCOMPARE(user->toJson().toJson(),
                 QByteArray("{\"id\":\"u1\",\"email\":\"a@b\",\"name\":null,\"phone\":null,\"avatar\":null,"
                            "\"role\":null,\"status\":null,\"emailVerified\":true,\"phoneVerified\":null,"
                            "\"onboardingStatus\":null,\"createdAt\":\"2024-01-02T03:04:05.006Z\",\"updatedAt\":null}"));
    }
};

QUENBY_TEST(SessionModelsTest)

#include "session_models_test.moc"
