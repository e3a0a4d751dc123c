#include "seed_media_tools.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>

namespace {

struct MediaToolsSeedFile {
    QByteArray bytes;
    QString sha256;
};

// The system's programs, read once.
MediaToolsSeedFile mediaToolsSeedFile(const QString& name)
{
    static QHash<QString, MediaToolsSeedFile> files;
    if (!files.contains(name)) {
        QFile file(QStringLiteral("/usr/bin/") + name);
        MediaToolsSeedFile entry;
        if (file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
        entry.sha256 = QString::fromLatin1(QCryptographicHash::hash(entry.bytes, QCryptographicHash::Sha256).toHex());
        files.insert(name, entry);
    }
    return files.value(name);
}

QString mediaToolsSeedBase(const StandInRequest& request)
{
    return QStringLiteral("http://") + QString::fromLatin1(request.header("host"));
}

} // namespace

QJsonObject mediaToolsSeedManifest(const QString& base, MediaToolsSeedVariant variant, const QString& build)
{
    QJsonArray files;
    for (const QString& name : { QStringLiteral("ffmpeg"), QStringLiteral("ffprobe") }) {
        const MediaToolsSeedFile file = mediaToolsSeedFile(name);
        QString digest = file.sha256;
        QString listed = name;
        if (variant == MediaToolsSeedVariant::wrongDigest && name == QLatin1String("ffprobe"))
            digest = QString(64, QLatin1Char('0'));
        if (variant == MediaToolsSeedVariant::upperCaseDigest)
            digest = digest.toUpper();
        if (variant == MediaToolsSeedVariant::climbingName && name == QLatin1String("ffprobe"))
            listed = QStringLiteral("../x");
        files.append(QJsonObject { { "name", listed },
                                   { "url", base + QStringLiteral("/video-tools/files/") + name },
                                   { "sha256", digest },
                                   { "sizeBytes", double(file.bytes.size()) } });
    }
    return QJsonObject { { "build", build },
                         { "files", files },
                         { "ffmpegVersion", "system" },
                         { "license", "LGPL-2.1-or-later" },
                         { "notice", base + QStringLiteral("/video-tools/files/NOTICE.txt") } };
}

void addMediaToolsRoutes(StandInService& service, MediaToolsSeedVariant variant, const QString& build)
{
    service.route("GET", QString::fromLatin1(kMediaToolsSeedManifestPath),
                  [variant, build](const StandInRequest& request, StandInReply& reply) {
                      reply.sendJson(mediaToolsSeedManifest(mediaToolsSeedBase(request), variant, build));
                  });
    service.route("GET", "/video-tools/files/:name", [](const StandInRequest& request, StandInReply& reply) {
        const QString name = request.param("name");
        if (name == QLatin1String("NOTICE.txt")) {
            reply.send(200, "The tools are the system's own copies.\n");
            return;
        }
        if (name != QLatin1String("ffmpeg") && name != QLatin1String("ffprobe")) {
            reply.sendError(404, QStringLiteral("No such file."));
            return;
        }
        reply.send(200, mediaToolsSeedFile(name).bytes, "application/octet-stream");
    });
}

void seedMediaTools(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    addMediaToolsRoutes(service);
}
