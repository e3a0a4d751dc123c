// Everything a test of the updater points at: a stand-in download server, a temporary folder as the
// user's temporary folder, a fake Windows, a fake clock and the captured log lines.
#pragma once

#include "fake_windows.h"
#include "log_capture.h"
#include "stand_in_service.h"

#include "platform/windows_environment.h"
#include "platform/windows_package.h"
#include "services/update/update_service.h"
#include "toolkit/fake_clock.h"

#include <QCryptographicHash>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

inline QByteArray installerBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char('A' + (i * 7) % 26));
    return bytes;
}

inline QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

struct UpdateServiceFixture {
    QTemporaryDir temp;
    StandInService server;
    FakeProcessRunner processes;
    FakeClock clock;
    QJsonObject manifest;
    QByteArray installer = installerBytes();
    QStringList consoleLines;
    QStringList fileLines;
    std::optional<LogCapture> updateLog;
    int windowCloses = 0;
    UpdateService& service = UpdateService::instance();

    explicit UpdateServiceFixture(const QString& installed = "1.0.0", std::optional<WindowsPackage> package = std::nullopt)
    {
        server.listen();
        qputenv(UpdateService::kManifestUrlVariable, server.url("/quenby/latest.json").toString().toUtf8());
        server.route("GET", "/quenby/latest.json", [this](const StandInRequest&, StandInReply& reply) { reply.sendJson(manifest); });
        server.route("GET", "/dl/:name", [this](const StandInRequest&, StandInReply& reply) {
            reply.send(200, installer, "application/octet-stream");
        });
        WindowsEnvironment::setTempFolder(temp.path());
        WindowsEnvironment::setExecutablePath(temp.path() + "/app/quenby.exe");
        WindowsEnvironment::setProcessRunner(&processes);
        WindowsPackage::setCurrentForTesting(std::move(package));
        // Debug lines are the console's only, info lines the file log's; warnings reach both.
        updateLog.emplace(QStringLiteral("quenby.update"), [this](const CapturedLogMessage& message) {
            if (message.type != QtInfoMsg)
                consoleLines << message.text;
            if (message.type != QtDebugMsg)
                fileLines << message.text;
        });
        service.resetForTesting();
        service.setClock(&clock);
        service.setInstalledVersionReader([installed] { return installed; });
        service.setWindowCloser([this] { ++windowCloses; });
        offer("2.0.0", sha256Hex(installer).toUpper());
    }

    ~UpdateServiceFixture()
    {
        service.resetForTesting();
        service.setClock(nullptr);
        service.setInstalledVersionReader(nullptr);
        service.setWindowCloser(nullptr);
        WindowsEnvironment::setTempFolder({});
        WindowsEnvironment::setExecutablePath({});
        WindowsEnvironment::setProcessRunner(nullptr);
        WindowsPackage::setCurrentForTesting(std::nullopt);
        updateLog.reset();
        qunsetenv(UpdateService::kManifestUrlVariable);
    }

    void offer(const QString& version, const QString& sha256, const QString& fileName = "quenby-setup-2.0.0.exe")
    {
        manifest = QJsonObject {{"version", version},
                                {"notes", "Faster start-up."},
                                {"platforms", QJsonObject {{"windows-x64", QJsonObject {{"url", server.url("/dl/" + fileName).toString()},
                                                                                        {"sha256", sha256}}},
                                                           {"windows-x64-msix", QJsonObject {{"version", version}}}}}};
    }

    bool check() { return QCoro::waitFor(service.checkForUpdateUserInitiated()) != UpdateCheckOutcome::Error; }
    UpdateProgress progress() const { return service.progress().value(); }
    // Every file left anywhere under the temporary folder.
    QStringList leftFiles() const
    {
        QStringList files;
        const QFileInfoList entries = QDir(temp.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir())
                files << entry.fileName() + "/" + QDir(entry.filePath()).entryList(QDir::Files | QDir::Hidden).join(",");
            else
                files << entry.fileName();
        }
        return files;
    }
    void writeTempFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(temp.path() + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

