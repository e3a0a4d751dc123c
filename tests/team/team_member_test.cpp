#include "test_registry.h"

#include "models/team_member.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject teamMemberTestParse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TeamMemberTest : public QObject {
    Q_OBJECT
private slots:
    void missingOrNullFieldsTakeTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray(R"({"id": "m1"})");
        QTest::newRow("explicit null") << QByteArray(
                R"({"id": "m1", "role": null, "status": null, "onboardingStatus": null, "isPrimary": null, "joinedAt": null})");
    }
    void missingOrNullFieldsTakeTheirDefaults()
    {
        QFETCH(QByteArray, json);
        const QDateTime before = QDateTime::currentDateTime();
        const TeamMember member = TeamMember::fromJson(teamMemberTestParse(json)).value();
        QCOMPARE(member.role, QStringLiteral("MEMBER"));
        QCOMPARE(member.status, QStringLiteral("ACTIVE"));
        QCOMPARE(member.onboardingStatus, QStringLiteral("PENDING"));
        QCOMPARE(member.isPrimary, false);
        QCOMPARE(member.userId, QString());
        QCOMPARE(member.joinedAt, std::nullopt);
        QVERIFY(member.createdAt >= before && member.createdAt <= QDateTime::currentDateTime());
    }

    void wrongTypesFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number id") << QByteArray(R"({"id": 7})");
        QTest::newRow("text isPrimary") << QByteArray(R"({"isPrimary": "true"})");
        QTest::newRow("joinedAt not a time") << QByteArray(R"({"joinedAt": "last tuesday"})");
        QTest::newRow("createdAt not text") << QByteArray(R"({"createdAt": 1700000000})");
        QTest::newRow("smLinks a list") << QByteArray(R"({"smLinks": ["x"]})");
        QTest::newRow("languages an object") << QByteArray(R"({"languages": {"en": true}})");
    }
    void wrongTypesFailTheRead()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(TeamMember::fromJson(teamMemberTestParse(json)), std::nullopt);
    }

    void writesWhatItReads()
    {
        const QByteArray json = R"({"id": "m1", "userId": "u1", "name": "Ada", "email": "ada@example.com",
            "phone": "+44 1", "smLinks": {"x": "x.example/ada"}, "languages": ["en", "fr"],
            "onboardingStatus": "DONE", "role": "ADMIN", "isPrimary": true, "joinedAt": "2024-03-01T09:30:00Z",
            "status": "INVITED", "createdAt": "2024-02-01T08:00:00.250Z", "updatedAt": "2024-02-02T08:00:00Z"})";
        const TeamMember member = TeamMember::fromJson(teamMemberTestParse(json)).value();
        const OrderedJsonObject written = member.toJson();
        QCOMPARE(written.keys(), (QStringList {"id", "userId", "name", "email", "phone", "avatar", "introduction",
                                               "responsibilities", "smLinks", "languages", "onboardingStatus",
                                               "twitterId", "role", "isPrimary", "joinedAt", "status", "createdAt",
                                               "updatedAt"}));
        const QJsonObject back = teamMemberTestParse(written.toJson());
        QCOMPARE(back.value(QStringLiteral("avatar")), QJsonValue(QJsonValue::Null));
        QCOMPARE(back.value(QStringLiteral("createdAt")).toString(), QStringLiteral("2024-02-01T08:00:00.250Z"));
        QCOMPARE(TeamMember::fromJson(back), std::optional<TeamMember>(member));
    }

    void accessDisplayName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trimmed name") << QByteArray(R"({"name": "  Ada  ", "email": "a@x"})") << "Ada";
        QTest::newRow("blank name gives the trimmed e-mail") << QByteArray(R"({"name": "   ", "email": " a@x "})") << "a@x";
        QTest::newRow("both blank") << QByteArray(R"({"name": " ", "email": ""})") << "Unnamed teammate";
        QTest::newRow("neither sent") << QByteArray(R"({"userId": "u"})") << "Unnamed teammate";
    }
    void accessDisplayName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(TeamMemberAccess::fromJson(teamMemberTestParse(json))->displayName(), expected);
    }

    void accessPermissionIsOnlyTheBooleanTrue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("granted");
        QTest::newRow("boolean true") << QByteArray(R"({"permissions": {"files_view": true}})") << true;
        QTest::newRow("text true") << QByteArray(R"({"permissions": {"files_view": "true"}})") << false;
        QTest::newRow("number 1") << QByteArray(R"({"permissions": {"files_view": 1}})") << false;
        QTest::newRow("other key only") << QByteArray(R"({"permissions": {"files_management": true}})") << false;
        QTest::newRow("no map") << QByteArray(R"({"userId": "u"})") << false;
        QTest::newRow("permissions not a map is dropped") << QByteArray(R"({"permissions": ["files_view"]})") << false;
    }
    void accessPermissionIsOnlyTheBooleanTrue()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, granted);
        QCOMPARE(TeamMemberAccess::fromJson(teamMemberTestParse(json))->hasPermission(QStringLiteral("files_view")), granted);
    }

    void accessWithNonTextFieldsFails()
    {
        QCOMPARE(TeamMemberAccess::fromJson(teamMemberTestParse(R"({"userId": 5})")), std::nullopt);
        QCOMPARE(TeamMemberAccess::fromJson(teamMemberTestParse(R"({"email": false})")), std::nullopt);
        QCOMPARE(TeamMemberAccess::fromJson(teamMemberTestParse(R"({"permissions": 3})"))->permissions, std::nullopt);
    }
};

QUENBY_TEST(TeamMemberTest)

#include "team_member_test.moc"
