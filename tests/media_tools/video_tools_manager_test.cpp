#include "test_registry.h"

#include "media_tools_testing.h"
#include "seed_media_tools.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_manager.h"
#include "stand_in_service.h"
#include "toolkit/preferences.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace media_tools_testing;

class VideoToolsManagerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        Preferences::instance().useFile(folder_.filePath("preferences.ini"));
    }

    void init()
    {
        scratch_ = std::make_unique<QTemporaryDir>();
        root_ = scratch_->filePath("support/video-tools");
        QDir(scratch_->path()).mkpath("empty");
        service_ = std::make_unique<StandInService>();
        QVERIFY(service_->listen());
        addMediaToolsRoutes(*service_);
        VideoToolsManager& manager = VideoToolsManager::instance();
        manager.setToolsRoot(root_);
        manager.setBaseUrl(service_->url().toString());
        // Only an installed build counts: nothing on the search path or beside the program.
        path_ = qgetenv("PATH");
        qputenv("PATH", scratch_->filePath("empty").toUtf8());
        FfmpegService::instance().setProgramDirForTests(scratch_->filePath("empty"));
        FfmpegService::instance().resetCache();
    }

    void cleanup()
    {
        qputenv("PATH", path_);
        FfmpegService::instance().setProgramDirForTests({});
        FfmpegService::instance().resetCache();
        VideoToolsManager::instance().setToolsRoot({});
        VideoToolsManager::instance().setBaseUrl({});
        service_.reset();
    }

    void readsManifests_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("files");
        const QJsonObject file { { "name", "ffmpeg" }, { "url", "https://x/ffmpeg" }, { "sha256", "AB" }, { "sizeBytes", 10 } };
        auto manifest = [&](const QJsonValue& build, const QJsonArray& files, const QJsonObject& extra = {}) {
            QJsonObject object { { "build", build }, { "files", files } };
            for (auto it = extra.begin(); it != extra.end(); ++it)
                object.insert(it.key(), it.value());
            return object;
        };
        auto fileWith = [&](const char* key, const QJsonValue& value) {
            QJsonObject changed = file;
            changed.insert(key, value);
            return changed;
        };
        QTest::newRow("good") << manifest("b1", { file, QJsonObject { { "name", "ffprobe" }, { "url", "u" }, { "sha256", "cd" } } }) << 2;
        QTest::newRow("entries without a digest are skipped") << manifest("b1", { file, fileWith("sha256", "") }) << 1;
        QTest::newRow("no build") << manifest(QJsonValue(), { file }) << -1;
        QTest::newRow("empty build") << manifest("", { file }) << -1;
        QTest::newRow("build is a number") << manifest(7, { file }) << -1;
        QTest::newRow("every file lacks a digest") << manifest("b1", { fileWith("sha256", QJsonValue()) }) << -1;
        QTest::newRow("name is a number") << manifest("b1", { fileWith("name", 3) }) << -1;
        QTest::newRow("license not a text") << manifest("b1", { file }, { { "license", 1 } }) << -1;
        QTest::newRow("name climbs out") << manifest("b1", { fileWith("name", "../x") }) << -1;
        QTest::newRow("name with a folder") << manifest("b1", { fileWith("name", "bin/ffmpeg") }) << -1;
        QTest::newRow("build climbs out") << manifest("..", { file }) << -1;
        QTest::newRow("build with a separator") << manifest("a\\b", { file }) << -1;
        QTest::newRow("build named like staging") << manifest(".tmp-b1-5", { file }) << -1;
    }
    void readsManifests()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, files);
        const std::optional<VideoToolsManifest> manifest = VideoToolsManifest::fromJson(json);
        QCOMPARE(manifest ? int(manifest->files.size()) : -1, files);
        if (manifest && files == 2) {
            QCOMPARE(manifest->totalBytes(), qint64(10));
            QCOMPARE(manifest->files.at(1).sizeBytes, qint64(0));
        }
    }

    // A good manifest installs: progress to 1, the total told first, the build in place with its notice, no
    // staging left, and the runner finds the installed programs.
    void installsTheTools()
    {
        QVERIFY(!VideoToolsManager::instance().installedToolsDir());
        const std::optional<qint64> size = *finish(VideoToolsManager::instance().downloadSizeBytes())->value;
        QVERIFY(size && *size > 1000);

        QList<double> progress;
        QList<qint64> totals;
        const auto done = finish(VideoToolsManager::instance().ensureTools(
            std::make_shared<VideoToolsCancelToken>(), [&](double f) { progress << f; }, [&](qint64 t) { totals << t; }));
        QVERIFY2(done->value, qPrintable(failureText(done->failure)));
        QCOMPARE(totals, (QList<qint64> { *size }));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 1.0);

        const QString build = root_ + "/" + kMediaToolsSeedBuild;
        QCOMPARE(VideoToolsManager::instance().installedToolsDir(), std::optional<QString>(build));
        QCOMPARE(VideoToolsManager::instance().installedBuild(), std::optional<QString>(kMediaToolsSeedBuild));
        QVERIFY(QFile::exists(build + "/NOTICE.txt"));
        QCOMPARE(stagingFolders(), QStringList());

        const auto found = finish(FfmpegService::instance().locate());
        QVERIFY(*found->value);
        QCOMPARE(found->value->value().ffmpegPath, build + "/ffmpeg");

        // Installed and usable: nothing is fetched again.
        const int before = service_->requests().size();
        QVERIFY(finish(VideoToolsManager::instance().ensureTools())->value);
        QCOMPARE(service_->requests().size(), before);
    }

    void acceptsAnUpperCaseDigest()
    {
        addMediaToolsRoutes(*service_, MediaToolsSeedVariant::upperCaseDigest);
        QVERIFY(finish(VideoToolsManager::instance().ensureTools())->value);
        QVERIFY(VideoToolsManager::instance().installedToolsDir());
    }

    // A wrong digest, a cancel or a name that climbs out keeps the old build and leaves no staging folder.
    void keepsTheOldBuildWhenAnInstallFails_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong digest") << int(MediaToolsSeedVariant::wrongDigest) << false
                                      << "The download didn't check out. Please try again.";
        QTest::newRow("cancelled") << int(MediaToolsSeedVariant::good) << true << "Cancelled.";
        QTest::newRow("climbing name") << int(MediaToolsSeedVariant::climbingName) << false
                                       << "Couldn't reach the download. Please check your connection and try again.";
    }
    void keepsTheOldBuildWhenAnInstallFails()
    {
        QFETCH(int, variant);
        QFETCH(bool, cancel);
        QFETCH(QString, error);
        // An old build the runner cannot use, so that ensureTools installs.
        const QString old = root_ + "/old-build";
        QVERIFY(QDir().mkpath(old));
        QVERIFY(writeScript(old, "ffmpeg", 1));
        QVERIFY(writeScript(old, "ffprobe", 1));
        addMediaToolsRoutes(*service_, MediaToolsSeedVariant(variant));

        auto token = std::make_shared<VideoToolsCancelToken>();
        bool cancelled = false;
        const auto done = finish(VideoToolsManager::instance().ensureTools(token, [&](double) {
            if (cancel && !cancelled) {
                cancelled = true;
                token->cancel();
            }
        }));
        QCOMPARE(failureText(done->failure), error);
        QCOMPARE(VideoToolsManager::instance().installedToolsDir(), std::optional<QString>(old));
        QCOMPARE(stagingFolders(), QStringList());
        QVERIFY(!QFile::exists(scratch_->filePath("support/x")));
        QVERIFY(!QDir(root_ + "/" + kMediaToolsSeedBuild).exists());
    }

    void checksForUpdates()
    {
        // Nothing installed: nothing fetched.
        QVERIFY(finish(VideoToolsManager::instance().checkForUpdate())->value);
        QVERIFY(service_->requests().isEmpty());

        // Installed and current: only the manifest is read.
        QVERIFY(finish(VideoToolsManager::instance().ensureTools())->value);
        service_->clearRequests();
        QVERIFY(finish(VideoToolsManager::instance().checkForUpdate())->value);
        QCOMPARE(service_->requests().size(), 1);

        // A newer build replaces the old one, and the runner searches again instead of using the removed build.
        QVERIFY(*finish(FfmpegService::instance().locate())->value);
        addMediaToolsRoutes(*service_, MediaToolsSeedVariant::good, "debian-system-2");
        QVERIFY(finish(VideoToolsManager::instance().checkForUpdate())->value);
        QCOMPARE(VideoToolsManager::instance().installedBuild(), std::optional<QString>("debian-system-2"));
        QVERIFY(!QDir(root_ + "/" + kMediaToolsSeedBuild).exists());
        QVERIFY(!FfmpegService::instance().cachedBinaries());
        const auto found = finish(FfmpegService::instance().locate());
        QCOMPARE(found->value->value().ffmpegPath, root_ + "/debian-system-2/ffmpeg");
    }

    // An install from the set-up dialog and an update check at the same time share one install.
    void sharesOneInstall()
    {
        const QString old = root_ + "/old-build";
        QVERIFY(QDir().mkpath(old));
        QVERIFY(writeScript(old, "ffmpeg", 1));
        QVERIFY(writeScript(old, "ffprobe", 1));
        auto first = startAsync(VideoToolsManager::instance().ensureTools());
        auto second = startAsync(VideoToolsManager::instance().ensureTools());
        auto update = startAsync(VideoToolsManager::instance().checkForUpdate());
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done && update->done, 60000);
        QVERIFY2(first->value && second->value, qPrintable(failureText(first->failure) + failureText(second->failure)));
        QCOMPARE(service_->requestsTo("GET", "/video-tools/files/ffmpeg").size(), 1);
        QCOMPARE(VideoToolsManager::instance().installedBuild(), std::optional<QString>(kMediaToolsSeedBuild));
        QVERIFY(!QDir(old).exists());
        QCOMPARE(stagingFolders(), QStringList());
    }

    void reportsAnUnreachableSite()
    {
        VideoToolsManager::instance().setBaseUrl("http://127.0.0.1:9");
        const auto done = finish(VideoToolsManager::instance().ensureTools());
        QCOMPARE(failureText(done->failure), QString("Couldn't reach the download. Please check your connection and try again."));
        QVERIFY(!*finish(VideoToolsManager::instance().downloadSizeBytes())->value);
    }

private:
    QStringList stagingFolders() const
    {
        return QDir(root_).entryList({ ".tmp-*" }, QDir::Dirs | QDir::Hidden);
    }

    QTemporaryDir folder_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<StandInService> service_;
    QString root_;
    QByteArray path_;
};

QUENBY_TEST(VideoToolsManagerTest)

#include "video_tools_manager_test.moc"
