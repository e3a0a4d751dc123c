#include "test_registry.h"

#include "models/session/session_context.h"
#include "models/session/team_member_permissions.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

QJsonObject permissionsTestParse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

QJsonObject permissionsTestWritten(const TeamMemberPermissions& permissions)
{
    return permissionsTestParse(permissions.toJson().toJson());
}

QString permissionsTestCamel(const QString& snake)
{
    QString camel;
    bool upper = false;
    for (const QChar c : snake) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        camel += upper ? c.toUpper() : c;
        upper = false;
    }
    return camel;
}

} // namespace

class TeamMemberPermissionsTest : public QObject {
    Q_OBJECT
private slots:
    void readsSnakeCaseThenCamelCase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QVariant>("stored");  // the flag as kept: true, false or invalid for unset

        QTest::newRow("true under the snake_case key") << QByteArray(R"({"ai_chat": true})") << true << QVariant(true);
        QTest::newRow("true under the camelCase key only") << QByteArray(R"({"aiChat": true})") << true << QVariant(true);
        QTest::newRow("null snake_case falls back to camelCase true")
                << QByteArray(R"({"ai_chat": null, "aiChat": true})") << true << QVariant(true);
        QTest::newRow("false snake_case wins over camelCase true")
                << QByteArray(R"({"ai_chat": false, "aiChat": true})") << false << QVariant(false);
        QTest::newRow("true snake_case wins over camelCase false")
                << QByteArray(R"({"ai_chat": true, "aiChat": false})") << true << QVariant(true);
        QTest::newRow("neither key stays unset") << QByteArray(R"({"team_view": true})") << false << QVariant();
        QTest::newRow("null under both stays unset") << QByteArray(R"({"ai_chat": null, "aiChat": null})") << false << QVariant();
    }
    void readsSnakeCaseThenCamelCase()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, granted);
        QFETCH(QVariant, stored);
        const TeamMemberPermissions permissions = TeamMemberPermissions::fromJson(permissionsTestParse(json)).value();
        QCOMPARE(permissions.hasPermission(QStringLiteral("ai_chat")), granted);
        QCOMPARE(permissions.aiChat.has_value(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(*permissions.aiChat, stored.toBool());
    }

    // Every key, given alone under either spelling, sets its own flag and no other.
    void everyKeySetsExactlyItsOwnFlag()
    {
        const QStringList keys = TeamMemberPermissions::keys();
        QCOMPARE(keys.size(), 61);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 61);
        for (const QString& key : keys) {
            for (const QString& spelling : {key, permissionsTestCamel(key)}) {
                const TeamMemberPermissions permissions = TeamMemberPermissions::fromJson(QJsonObject {{spelling, true}}).value();
                const QJsonObject written = permissionsTestWritten(permissions);
                for (const QString& other : keys) {
                    const bool expected = other == key;
                    if (permissions.hasPermission(other) != expected || written.value(other).isBool() != expected)
                        QFAIL(qPrintable(QStringLiteral("reading %1 set %2").arg(spelling, other)));
                }
            }
        }
        // The irregular keys are taken exactly as written.
        for (const char* key : {"profile_manage", "reviews_manage", "leader_support_manage", "analytics_access",
                                "analytics_export", "skill_usage", "social_media_accounts_management"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
    }

    void onlyExactSnakeCaseKeysAreGranted()
    {
        QJsonObject all;
        for (const QString& key : TeamMemberPermissions::keys())
            all.insert(key, true);
        const TeamMemberPermissions permissions = TeamMemberPermissions::fromJson(all).value();
        QVERIFY(permissions.hasPermission(QStringLiteral("skill_management")));
        for (const char* key : {"aiChat", "connections_management", "", "AI_CHAT", " ai_chat"})
            QVERIFY2(!permissions.hasPermission(QLatin1String(key)), key);
    }

    void writesAllKeysInOrderAndKeepsUnsetFlags()
    {
        const OrderedJsonObject written = TeamMemberPermissions::fromJson(QJsonObject {})->toJson();
        QCOMPARE(written.keys(), TeamMemberPermissions::keys());
        QVERIFY(written.toJson().startsWith(R"({"ai_chat":null,"content_management":null,"content_approval":null,)"));
        QVERIFY(written.toJson().endsWith(R"("skill_usage":null,"skill_management":null})"));

        const TeamMemberPermissions mixed {.teamView = false, .taskView = true};
        const TeamMemberPermissions again = TeamMemberPermissions::fromJson(permissionsTestWritten(mixed)).value();
        QCOMPARE(again, mixed);
        QCOMPARE(again.teamView, std::optional<bool>(false));
        QCOMPARE(again.aiChat, std::nullopt);
        QVERIFY(!permissionsTestWritten(mixed).contains(QStringLiteral("taskView")));
    }

    void wrongFlagTypeFailsTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("text under the snake_case key") << QByteArray(R"({"task_view": "true"})") << "task_view";
        QTest::newRow("number under the camelCase fallback") << QByteArray(R"({"taskView": 1})") << "taskView";
    }
    void wrongFlagTypeFailsTheRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QString error;
        QCOMPARE(TeamMemberPermissions::fromJson(permissionsTestParse(json), &error), std::nullopt);
        QVERIFY2(error.contains(key), qPrintable(error));
    }

    // The session's membership carries the flags through a write and a read, unset ones included, and
    // a mistyped flag leaves no membership at all.
    void sessionMembershipKeepsFlags()
    {
        SessionTeamMembership membership;
        membership.leaderId = QStringLiteral("leader-1");
        membership.joinedAt = QDateTime::fromString(QStringLiteral("2024-01-01T00:00:00Z"), Qt::ISODate);
        membership.permissions = TeamMemberPermissions {.aiChat = true, .taskManagement = false};
        QString error;
        const auto read = SessionTeamMembership::fromJson(permissionsTestParse(membership.toJson().toJson()), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->permissions, membership.permissions);
        QCOMPARE(read->permissions.calendarView, std::nullopt);

        const auto broken = SessionTeamMembership::fromJson(
                permissionsTestParse(R"({"leaderId": "l", "permissions": {"ai_chat": "yes"}})"), &error);
        QVERIFY(!broken);
        QVERIFY2(error.contains(QStringLiteral("ai_chat")), qPrintable(error));
    }
};

QUENBY_TEST(TeamMemberPermissionsTest)

#include "team_member_permissions_test.moc"
