#include "test_registry.h"

#include "services/update/update_manifest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject installerEntry(const QJsonObject& extra = {})
{
    QJsonObject entry {{"url", "https://dl.example/quenby-setup-2.0.0.exe"}, {"sha256", "ABCDEF"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        entry.insert(it.key(), it.value());
    return entry;
}

} // namespace

class UpdateManifestTest : public QObject {
    Q_OBJECT
private slots:
    void comparesVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("pre-release equals its release") << "1.4.0-beta.2" << "1.4.0" << 0;
        QTest::newRow("missing patch counts as 0") << "1.4" << "1.4.0" << 0;
        QTest::newRow("fourth piece ignored") << "1.4.0.9" << "1.4.0" << 0;
        QTest::newRow("build metadata dropped") << "2.0.0+77" << "2.0.0" << 0;
        QTest::newRow("numeric, not textual") << "1.10.0" << "1.9.0" << 1;
        QTest::newRow("major decides first") << "1.99.99" << "2.0.0" << -1;
        QTest::newRow("non-numeric piece is 0") << "1.x.5" << "1.0.5" << 0;
        QTest::newRow("installed 1.2.3 vs beta of same") << "1.2.3" << "1.2.3-beta.4" << 0;
    }
    void comparesVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(UpdateManifest::semverCompare(a, b), expected);
        QCOMPARE(UpdateManifest::semverCompare(b, a), -expected);
    }

    void decidesAvailableAndForce_data()
    {
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("availableVersion"); // empty: none
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QString>("downloadUrl");      // empty: no descriptor

        QTest::newRow("installer: entry version beats top-level")
            << QJsonObject {{"version", "1.9.0"}, {"platforms", QJsonObject {{"windows-x64", installerEntry({{"version", "2.0.0"}})}}}}
            << "1.9.0" << false << true << false << "2.0.0" << false << "https://dl.example/quenby-setup-2.0.0.exe";
        QTest::newRow("installer: no entry falls back to top-level version")
            << QJsonObject {{"version", "1.9.1"}} << "1.9.0" << false << true << false << "1.9.1" << false << "";
        QTest::newRow("installer: up to date")
            << QJsonObject {{"version", "1.9.0"}, {"platforms", QJsonObject {{"windows-x64", installerEntry()}}}}
            << "1.9.0" << false << true << false << "" << false << "";
        QTest::newRow("installer below minimum: forced, top-level version offered")
            << QJsonObject {{"version", "2.1.0"}, {"minSupported", "2.0.0"},
                            {"platforms", QJsonObject {{"windows-x64", installerEntry({{"version", "2.2.0"}})}}}}
            << "1.9.9" << false << true << true << "2.1.0" << true << "https://dl.example/quenby-setup-2.0.0.exe";
        QTest::newRow("installer at minimum: not forced")
            << QJsonObject {{"version", "2.1.0"}, {"minSupported", "2.0.0"}} << "2.0.0-rc.1" << false << true << false
            << "2.1.0" << false << "";
        QTest::newRow("installed beta of latest: no update")
            << QJsonObject {{"version", "1.2.3-beta.4"}} << "1.2.3" << false << true << false << "" << false << "";
        QTest::newRow("update object's url and sha256 take precedence")
            << QJsonObject {{"version", "2.0.0"},
                            {"platforms", QJsonObject {{"windows-x64", installerEntry({{"update", QJsonObject {{"url", "https://dl.example/delta.exe"}, {"sha256", "11"}}}})}}}}
            << "1.0.0" << false << true << false << "2.0.0" << false << "https://dl.example/delta.exe";
        QTest::newRow("empty sha256: no descriptor")
            << QJsonObject {{"version", "2.0.0"},
                            {"platforms", QJsonObject {{"windows-x64", QJsonObject {{"url", "https://dl.example/a.exe"}, {"sha256", ""}}}}}}
            << "1.0.0" << false << true << false << "2.0.0" << false << "";
        QTest::newRow("packaged without its entry: nothing, whatever the top level says")
            << QJsonObject {{"version", "9.0.0"}, {"minSupported", "8.0.0"}} << "1.0.0" << true << true << false << ""
            << false << "";
        QTest::newRow("packaged: entry version and minimum")
            << QJsonObject {{"version", "9.0.0"}, {"minSupported", "0.1.0"},
                            {"platforms", QJsonObject {{"windows-x64-msix", QJsonObject {{"version", "3.0.0"}, {"minSupported", "2.0.0"}}}}}}
            << "1.5.0" << true << true << true << "3.0.0" << true << "";
        QTest::newRow("packaged: top-level minSupported of wrong type is ignored")
            << QJsonObject {{"version", "2.0.0"}, {"minSupported", 5},
                            {"platforms", QJsonObject {{"windows-x64-msix", QJsonObject {{"version", "2.0.0"}}}}}}
            << "1.0.0" << true << true << false << "2.0.0" << false << "";
        QTest::newRow("missing top-level version fails")
            << QJsonObject {{"platforms", QJsonObject {{"windows-x64", installerEntry({{"version", "2.0.0"}})}}}}
            << "1.0.0" << false << false << false << "" << false << "";
        QTest::newRow("empty installed version fails") << QJsonObject {{"version", "2.0.0"}} << "" << false << false
                                                       << false << "" << false << "";
        QTest::newRow("numeric version fails") << QJsonObject {{"version", 2}} << "1.0.0" << false << false << false
                                               << "" << false << "";
        QTest::newRow("notes of wrong type fail") << QJsonObject {{"version", "2.0.0"}, {"notes", QJsonArray {}}}
                                                  << "1.0.0" << false << false << false << "" << false << "";
        QTest::newRow("installer minSupported of wrong type fails")
            << QJsonObject {{"version", "2.0.0"}, {"minSupported", true}} << "1.0.0" << false << false << false << ""
            << false << "";
        QTest::newRow("numeric url fails")
            << QJsonObject {{"version", "2.0.0"}, {"platforms", QJsonObject {{"windows-x64", QJsonObject {{"url", 1}, {"sha256", "aa"}}}}}}
            << "1.0.0" << false << false << false << "" << false << "";
        QTest::newRow("platforms of wrong type count as missing")
            << QJsonObject {{"version", "2.0.0"}, {"platforms", "none"}} << "1.0.0" << false << true << false << "2.0.0"
            << false << "";
    }
    void decidesAvailableAndForce()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, installed);
        QFETCH(bool, packaged);
        QFETCH(bool, ok);
        QFETCH(bool, force);
        QFETCH(QString, availableVersion);
        QFETCH(bool, mandatory);
        QFETCH(QString, downloadUrl);

        const ManifestDecision decision = UpdateManifest::evaluate(manifest, installed, packaged);
        QCOMPARE(decision.ok, ok);
        QCOMPARE(decision.forceUpdate, force);
        QCOMPARE(decision.available.has_value(), !availableVersion.isEmpty());
        if (decision.available) {
            QCOMPARE(decision.available->version, availableVersion);
            QCOMPARE(decision.available->mandatory, mandatory);
            QCOMPARE(decision.available->download ? decision.available->download->url : QString(), downloadUrl);
        }
    }

    void typeErrorsAreWorded()
    {
        const ManifestDecision decision = UpdateManifest::evaluate(QJsonObject {{"version", 2}}, "1.0.0", false);
        QVERIFY(!decision.ok);
        QCOMPARE(decision.error, QStringLiteral("version is not a string"));
        // A missing version is a failed check, not a malformed document.
        QVERIFY(UpdateManifest::evaluate(QJsonObject {}, "1.0.0", false).error.isEmpty());
    }

    void offersTheMoveToThePackage_data()
    {
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("expected"); // empty: none
        const auto manifest = [](const QJsonValue& migrate, const QJsonValue& url, const QJsonValue& msixVersion,
                                 const QString& installerVersion) {
            QJsonObject installer {{"migrateToMsix", migrate}};
            if (!installerVersion.isEmpty())
                installer.insert("version", installerVersion);
            return QJsonObject {{"version", "2.0.0"},
                                {"platforms", QJsonObject {{"windows-x64", installer},
                                                           {"windows-x64-msix", QJsonObject {{"url", url}, {"version", msixVersion}}}}}};
        };
        const QString address = "https://dl.example/Quenby.AppInstaller";
        QTest::newRow("offered, address kept as written") << manifest(true, address, "2.0.0", "") << address;
        QTest::newRow("package newer than target") << manifest(true, address, "2.1.0", "2.0.5") << address;
        QTest::newRow("package older than installer entry version") << manifest(true, address, "2.0.0", "2.0.5") << "";
        QTest::newRow("flag false") << manifest(false, address, "2.0.0", "") << "";
        QTest::newRow("flag as text is not true") << manifest("true", address, "2.0.0", "") << "";
        QTest::newRow("not an .appinstaller address") << manifest(true, "https://dl.example/q.msix", "2.0.0", "") << "";
        QTest::newRow("empty package version") << manifest(true, address, "", "") << "";
        QTest::newRow("url of wrong type") << manifest(true, 7, "2.0.0", "") << "";
    }
    void offersTheMoveToThePackage()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, expected);
        QCOMPARE(UpdateManifest::msixMigrationUrlFrom(manifest).value_or(QString()), expected);
        // Only installer installs carry it.
        const ManifestDecision packaged = UpdateManifest::evaluate(manifest, "1.0.0", true);
        QVERIFY(!packaged.available || !packaged.available->msixMigrationUrl);
        const ManifestDecision installer = UpdateManifest::evaluate(manifest, "1.0.0", false);
        QVERIFY(installer.available);
        QCOMPARE(installer.available->msixMigrationUrl.value_or(QString()), expected);
    }
};

QUENBY_TEST(UpdateManifestTest)

#include "update_manifest_test.moc"
