// The video tools download site of the stand-in service (general API host, the tools base address of the
// local environment):
// - GET /video-tools/linux-x64/latest.json: a manifest of build kMediaToolsSeedBuild listing copies of the
//   system's ffmpeg and ffprobe with their SHA-256 and sizes, and a notice.
// - GET /video-tools/files/:name: the file ("ffmpeg", "ffprobe" from /usr/bin; "NOTICE.txt").
// Tests serve variants of the manifest with `mediaToolsSeedManifest` (a wrong digest, a name that climbs out of
// the build folder, another build).
#pragma once

#include <QJsonObject>
#include <QString>

class StandInService;

inline constexpr const char kMediaToolsSeedBuild[] = "debian-system-1";
inline constexpr const char kMediaToolsSeedManifestPath[] = "/video-tools/linux-x64/latest.json";

enum class MediaToolsSeedVariant { good, wrongDigest, climbingName, upperCaseDigest };

// The manifest whose file addresses start at `base` ("http://127.0.0.1:1234").
QJsonObject mediaToolsSeedManifest(const QString& base, MediaToolsSeedVariant variant = MediaToolsSeedVariant::good,
                                   const QString& build = QString::fromLatin1(kMediaToolsSeedBuild));
// Serves the manifest `variant` (replacing the seeded route) and the file routes.
void addMediaToolsRoutes(StandInService& service, MediaToolsSeedVariant variant = MediaToolsSeedVariant::good,
                         const QString& build = QString::fromLatin1(kMediaToolsSeedBuild));
