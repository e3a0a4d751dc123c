#include "test_registry.h"

#include "services/log_redaction.h"

#include <QTest>
#include <QUrl>

class LogRedactionTest : public QObject {
    Q_OBJECT
private slots:
    void masksSecretsInText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted JSON value with a comma is masked whole")
            << QStringLiteral(R"({"email":"a@b.c","password":"x,y}z"})") << QStringLiteral(R"({"email":"a@b.c","password":***})");
        QTest::newRow("query parameter takes the rest of the text")
            << QStringLiteral("grant=x&refresh_token=abc&next=1") << QStringLiteral("grant=x&refresh_token=***");
        QTest::newRow("authorization header line")
            << QStringLiteral("Authorization: Bearer abc.def") << QStringLiteral("Authorization: ***");
        QTest::newRow("postcode is not the code key") << QStringLiteral("postcode=1234") << QStringLiteral("postcode=1234");
        QTest::newRow("barcode is not the code key") << QStringLiteral("barcode: 5") << QStringLiteral("barcode: 5");
        QTest::newRow("code key with a number") << QStringLiteral("code: 123456") << QStringLiteral("code: ***");
        QTest::newRow("verifier of a browser sign-in")
            << QStringLiteral("code_verifier=Zk3_q-9") << QStringLiteral("code_verifier=***");
        QTest::newRow("verification key of a sign-up")
            << QStringLiteral(R"({"otp":"1","verificationKey":"vk-9"})") << QStringLiteral(R"({"otp":***,"verificationKey":***})");
        QTest::newRow("value stops at a line feed")
            << QStringLiteral("api_key=k1\nnext line") << QStringLiteral("api_key=***\nnext line");
        QTest::newRow("an already masked value is kept, and what follows it")
            << QStringLiteral("POST /auth?refresh_token=*** [Data: {user: u, access_token: ***}]")
            << QStringLiteral("POST /auth?refresh_token=*** [Data: {user: u, access_token: ***}]");
        QTest::newRow("empty text") << QString() << QString();
    }
    void masksSecretsInText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(redactSensitive(input), expected);
        // The file log masks each entry and its upload masks the file again.
        QCOMPARE(redactSensitive(expected), expected);
    }

    void rendersDataWithSecretsMasked_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("password key")
            << QVariant(QVariantMap {{QStringLiteral("email"), QStringLiteral("a@b.c")}, {QStringLiteral("password"), QStringLiteral("p")}})
            << QStringLiteral("{email: a@b.c, password: ***}");
        QTest::newRow("otp key") << QVariant(QVariantMap {{QStringLiteral("otp"), 123456}}) << QStringLiteral("{otp: ***}");
        QTest::newRow("zipcode is kept") << QVariant(QVariantMap {{QStringLiteral("zipcode"), QStringLiteral("AB1")}})
                                         << QStringLiteral("{zipcode: AB1}");
        QTest::newRow("byte data shows its length") << QVariant(QByteArray(512, 'x')) << QStringLiteral("<512 bytes>");
        QTest::newRow("list with a nested secret")
            << QVariant(QVariantList {1, true, QVariantMap {{QStringLiteral("accessToken"), QStringLiteral("t")}}, QVariant()})
            << QStringLiteral("[1, true, {accessToken: ***}, null]");
        QTest::newRow("text values pass through the text masking")
            << QVariant(QVariantMap {{QStringLiteral("note"), QStringLiteral("token=abc")}}) << QStringLiteral("{note: token=***}");
        QTest::newRow("nothing") << QVariant() << QString();
    }
    void rendersDataWithSecretsMasked()
    {
        QFETCH(QVariant, input);
        QFETCH(QString, expected);
        QCOMPARE(redactData(input), expected);
    }

    void stopsBelowEightLevels()
    {
        QVariant nested = QVariantMap {{QStringLiteral("leaf"), 1}};
        for (int i = 0; i < 9; ++i)
            nested = QVariantMap {{QStringLiteral("n"), nested}};
        // Ten maps: the tenth (depth 9) is replaced.
        QCOMPARE(redactData(nested), QStringLiteral("{n: {n: {n: {n: {n: {n: {n: {n: {n: ...}}}}}}}}}"));
    }

    void bodiesKeepTheirKeyOrder_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keys as sent, not sorted") << QByteArray(R"({"zeta":1,"alpha":2,"mid":"m"})")
                                                 << QStringLiteral("{zeta: 1, alpha: 2, mid: m}");
        QTest::newRow("nested objects and arrays keep theirs")
            << QByteArray(R"( { "b" : [ {"y":true,"x":null}, 2.5 ], "a" : {"token":{"deep":1},"c":"d"} } )")
            << QStringLiteral("{b: [{y: true, x: null}, 2.5], a: {token: ***, c: d}}");
        QTest::newRow("escapes and numbers read as the parser reads them")
            << QByteArray("[\"a\\\"b,c]\", \"\\u00e9\", 1e2, -0.5, 12345678901234]")
            << QStringLiteral("[a\"b,c], \u00e9, 100, -0.5, 12345678901234]");
        QTest::newRow("free-text secrets inside values")
            << QByteArray(R"({"note":"password=hunter2","n":1})") << QStringLiteral("{note: password=***, n: 1}");
    }
    void bodiesKeepTheirKeyOrder()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(redactBody(body), expected);
    }

    void deepBodiesAreCutAndTheirSiblingsStillShown()
    {
        QByteArray body = R"({"leaf":1})";
        for (int i = 0; i < 9; ++i)
            body = R"({"n":)" + body + "}";
        body = R"({"first":)" + body + R"(,"last":"kept"})";
        const QString rendered = redactBody(body);
        QVERIFY2(rendered.endsWith(QStringLiteral("...}}}}}}}}, last: kept}")), qPrintable(rendered));
        QVERIFY2(rendered.contains(QStringLiteral("...")), qPrintable(rendered));
    }

    void masksAddressesAndBodies()
    {
        const QUrl url(QStringLiteral("https://user:pw@api.example/auth/token?client=desk&code=abc&code_verifier=v1&page=2"));
        const QString masked = redactUrl(url);
        QCOMPARE(masked, QStringLiteral("https://user:***@api.example/auth/token?client=desk&code=***&code_verifier=***&page=2"));

        QCOMPARE(redactBody(R"({"refresh_token":"r1","keep":"k"})"), QStringLiteral("{refresh_token: ***, keep: k}"));
        QCOMPARE(redactBody("error: invalid token=abc"), QStringLiteral("error: invalid token=***"));
        QCOMPARE(redactBody(QByteArray("\xff\xfe\x00\x01", 4)), QStringLiteral("<4 bytes>"));
    }
};

QUENBY_TEST(LogRedactionTest)

#include "log_redaction_test.moc"
