#include "test_registry.h"

#include "device_tz.h"
#include "utils/device_zone_suggestion.h"

#include <QTest>

class DeviceZoneSuggestionTest : public QObject {
    Q_OBJECT
private slots:
    void bothModes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("lenient");
        QTest::addColumn<QString>("strict");
        const QString none;
        QTest::newRow("London in winter: smaller offset") << QStringLiteral("GMT Standard Time") << 0 << QStringLiteral("Europe/London") << none;
        QTest::newRow("London in summer") << QStringLiteral("BST") << 60 << QStringLiteral("Europe/London") << QStringLiteral("Europe/London");
        QTest::newRow("New York in summer") << QStringLiteral("Eastern Daylight Time") << -240 << QStringLiteral("America/New_York")
                                            << QStringLiteral("America/New_York");
        QTest::newRow("Brisbane all year") << QStringLiteral("AEST") << 600 << QStringLiteral("Australia/Sydney") << none;
        QTest::newRow("Irish IST") << QStringLiteral("IST") << 60 << none << none;
        QTest::newRow("India by name") << QStringLiteral("ist") << 330 << QStringLiteral("Asia/Kolkata") << QStringLiteral("Asia/Kolkata");
        QTest::newRow("unlisted name at +330") << QStringLiteral("Asia/Calcutta") << 330 << QStringLiteral("Asia/Kolkata") << none;
        QTest::newRow("unlisted name at -360") << QStringLiteral("CST") << -360 << none << none;
        QTest::newRow("unlisted summer name in London") << QStringLiteral("GMT Daylight Time") << 60 << none << none;
        QTest::newRow("listed name at a foreign offset") << QStringLiteral("PST") << 0 << QStringLiteral("America/Los_Angeles") << none;
        QTest::newRow("one-offset zone") << QStringLiteral("Arabian Standard Time") << 240 << QStringLiteral("Asia/Dubai")
                                         << QStringLiteral("Asia/Dubai");
        QTest::newRow("numeric name at +04") << QStringLiteral("+04") << 240 << QStringLiteral("Asia/Dubai") << none;
        QTest::newRow("UTC") << QStringLiteral("UTC") << 0 << none << none;
    }
    void bothModes()
    {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(QString, lenient);
        QFETCH(QString, strict);
        QCOMPARE(suggestTimezoneFor(name, offset, false).value_or(QString()), lenient);
        QCOMPARE(suggestTimezoneFor(name, offset, true).value_or(QString()), strict);
    }

    void readsTheDeviceZone()
    {
        {
            DeviceTzScope tz("Asia/Kolkata");
            QCOMPARE(suggestTimezoneFromDevice(), std::optional<QString>(QStringLiteral("Asia/Kolkata")));
            QCOMPARE(suggestTimezoneFromDevice(true), std::optional<QString>(QStringLiteral("Asia/Kolkata")));
        }
        {
            DeviceTzScope tz("Asia/Dubai");
            QCOMPARE(suggestTimezoneFromDevice(), std::optional<QString>(QStringLiteral("Asia/Dubai")));
            QCOMPARE(suggestTimezoneFromDevice(true), std::optional<QString>());
        }
    }
};

QUENBY_TEST(DeviceZoneSuggestionTest)

#include "device_zone_suggestion_test.moc"
