#include "seed_artifact_io.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace {

struct ArtifactSeedState {
    QHash<QString, QString> hashes;   // document id -> current content hash
    QHash<QString, QString> leases;   // document id -> last granted lease token
    int leaseCount = 0;
    int signature = 1;                // the signed link's valid "sig"
    QHash<QString, QJsonArray> bound; // conversation id -> bound artifacts
};

QString artifactSeedOrigin(const StandInRequest& request)
{
    return QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
}

QByteArray artifactSeedPicture()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QHash<QString, std::pair<QByteArray, QByteArray>>& artifactSeedFiles()
{
    static const QHash<QString, std::pair<QByteArray, QByteArray>> files {
        { QStringLiteral("notes.md"), { "# Launch notes\n\n- Pricing page\n- Email the list\n", "text/markdown" } },
        { QStringLiteral("sales.csv"), { kArtifactSeedCsv, "text/csv" } },
        { QStringLiteral("brief.pdf"), { "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n", "application/pdf" } },
        { QStringLiteral("photo.png"), { artifactSeedPicture(), "image/png" } },
        { QStringLiteral("clip.mp3"), { QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10), "audio/mpeg" } },
        { QStringLiteral("clip.mp4"), { QByteArray("\x00\x00\x00\x18" "ftypmp42", 12), "video/mp4" } },
        { QStringLiteral("magazine-layout.json"), { R"({"issue":"Spring","stories":[]})", "application/json" } },
    };
    return files;
}

// The library record of a demo document.
QJsonObject artifactSeedDocument(const QString& id, const QString& origin, const ArtifactSeedState& state)
{
    static const QHash<QString, std::pair<QString, QString>> names {
        { QString::fromLatin1(kArtifactSeedNotesDocument), { QStringLiteral("notes.md"), QStringLiteral("markdown") } },
        { QString::fromLatin1(kArtifactSeedSheetDocument), { QStringLiteral("sales.csv"), QStringLiteral("csv") } },
        { QString::fromLatin1(kArtifactSeedLockedDocument), { QStringLiteral("notes.md"), QStringLiteral("markdown") } },
        { QString::fromLatin1(kArtifactSeedMagazine), { QStringLiteral("spring.magazine.html"), QStringLiteral("magazine") } },
        { QStringLiteral("art-magazine-layout"), { QStringLiteral("magazine-layout.json"), QStringLiteral("json") } },
    };
    const auto [file, kind] = names.value(id);
    QJsonObject metadata;
    if (id == QLatin1String(kArtifactSeedMagazine))
        metadata.insert(QStringLiteral("specFileId"), QStringLiteral("art-magazine-layout"));
    if (kind == QLatin1String("markdown"))
        metadata.insert(QStringLiteral("script"), QStringLiteral("  Welcome to the spring launch.  "));
    return QJsonObject { { QStringLiteral("id"), id },
                         { QStringLiteral("fileName"), file },
                         { QStringLiteral("kind"), kind },
                         { QStringLiteral("documentUrl"), origin + QStringLiteral("/artifact-files/") + file },
                         { QStringLiteral("contentHash"), state.hashes.value(id, QString::fromLatin1(kArtifactSeedFirstHash)) },
                         { QStringLiteral("metadata"), metadata } };
}

bool artifactSeedOwns(const QHash<QString, QString>& params)
{
    static const QSet<QString> ids { QString::fromLatin1(kArtifactSeedNotesDocument), QString::fromLatin1(kArtifactSeedSheetDocument),
                                     QString::fromLatin1(kArtifactSeedLockedDocument), QString::fromLatin1(kArtifactSeedMagazine),
                                     QStringLiteral("art-magazine-layout") };
    return ids.contains(params.value(QStringLiteral("id")));
}

QJsonObject artifactSeedBound(const QString& id, const QString& fileName, const QString& origin)
{
    return QJsonObject { { QStringLiteral("artifactId"), id },
                         { QStringLiteral("kind"), QStringLiteral("image") },
                         { QStringLiteral("fileName"), fileName },
                         { QStringLiteral("role"), QStringLiteral("DERIVED") },
                         { QStringLiteral("downloadUrl"), origin + QStringLiteral("/artifact-files/photo.png") } };
}

QJsonObject artifactSeedPagination()
{
    return QJsonObject { { QStringLiteral("totalPages"), 4 },
                         { QStringLiteral("pages"), QJsonArray { QJsonObject { { QStringLiteral("index"), 0 }, { QStringLiteral("master"), QStringLiteral("cover") } } } },
                         { QStringLiteral("stories"), QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("s1") },
                                                                                 { QStringLiteral("startPage"), 1 }, { QStringLiteral("endPage"), 3 } } } },
                         { QStringLiteral("inventory"), QJsonObject { { QStringLiteral("slotsTotal"), 2 }, { QStringLiteral("slotsFilled"), 1 },
                                                                      { QStringLiteral("slotsUnfilled"), 1 } } } };
}

void seedArtifactIoFiles(StandInService& service, const std::shared_ptr<ArtifactSeedState>& state)
{
    service.route("GET", "/artifact-files/:name", [](const StandInRequest& request, StandInReply& reply) {
        const auto found = artifactSeedFiles().constFind(request.param(QStringLiteral("name")));
        if (found == artifactSeedFiles().constEnd()) {
            reply.sendError(404, QStringLiteral("No such file."));
            return;
        }
        reply.send(200, found->first, found->second);
    });
    service.route("GET", "/artifact-files/signed/:name", [state](const StandInRequest& request, StandInReply& reply) {
        if (request.queryItem(QStringLiteral("sig")) != QString::number(state->signature)) {
            reply.send(403, "Signature expired", "text/plain");
            return;
        }
        reply.send(200, kArtifactSeedCsv, "text/csv");
    });
    service.route("GET", "/artifact-links/refresh/:name", [state](const StandInRequest& request, StandInReply& reply) {
        state->signature += 1;
        reply.sendData(QJsonObject { { QStringLiteral("url"), artifactSeedOrigin(request) + QStringLiteral("/artifact-files/signed/")
                                                                  + request.param(QStringLiteral("name")) + QStringLiteral(".csv?sig=")
                                                                  + QString::number(state->signature) } });
    });
}

void seedArtifactIoDocuments(StandInService& service, const std::shared_ptr<ArtifactSeedState>& state)
{
    service.routeWhen("GET", "/documents/:id", artifactSeedOwns, [state](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(artifactSeedDocument(request.param(QStringLiteral("id")), artifactSeedOrigin(request), *state));
    });
    service.routeWhen("GET", "/documents/:id/versions", artifactSeedOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString origin = artifactSeedOrigin(request);
        QJsonObject older = artifactSeedBound(QStringLiteral("v1"), QStringLiteral("photo.png"), origin);
        older.insert(QStringLiteral("isCurrent"), false);
        older.insert(QStringLiteral("boundAt"), QStringLiteral("2026-03-01T09:00:00Z"));
        QJsonObject current = artifactSeedBound(QStringLiteral("v2"), QStringLiteral("photo.png"), origin);
        current.insert(QStringLiteral("isCurrent"), true);
        current.insert(QStringLiteral("boundAt"), QStringLiteral("2026-03-02T09:00:00Z"));
        reply.sendData(QJsonArray { current, older });
    });
    service.routeWhen("POST", "/documents/:id/write-lease", artifactSeedOwns, [state](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (id == QLatin1String(kArtifactSeedLockedDocument)) {
            reply.sendError(409, QStringLiteral("Maya is editing this document."));
            return;
        }
        const QString token = QStringLiteral("lease-%1").arg(++state->leaseCount);
        state->leases.insert(id, token);
        reply.sendData(QJsonObject { { QStringLiteral("leaseToken"), token }, { QStringLiteral("expiresAt"), QStringLiteral("2026-12-18T03:00:00Z") } });
    });
    service.routeWhen("DELETE", "/documents/:id/write-lease", artifactSeedOwns, [state](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (state->leases.value(id) == QString::fromUtf8(request.header("x-lease-token")))
            state->leases.remove(id);
        reply.sendData(QJsonObject { { QStringLiteral("released"), true } });
    });
    service.routeWhen("PUT", "/documents/:id/content", artifactSeedOwns, [state](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        const QString current = state->hashes.value(id, QString::fromLatin1(kArtifactSeedFirstHash));
        if (!state->leases.contains(id) || state->leases.value(id) != QString::fromUtf8(request.header("x-lease-token"))) {
            reply.sendError(423, QStringLiteral("You don't hold the edit lease for this document."));
            return;
        }
        if (QString::fromUtf8(request.header("x-expected-hash")) != current) {
            reply.sendError(409, QStringLiteral("Someone else saved this document first."));
            return;
        }
        const QString next = QStringLiteral("hash-%1").arg(current.section(QLatin1Char('-'), 1).toInt() + 1);
        state->hashes.insert(id, next);
        reply.sendData(QJsonObject { { QStringLiteral("contentHash"), next } });
    });
    service.route("POST", "/documents/convert", [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (body.value(QStringLiteral("markdown")).toString().isEmpty()) {
            reply.sendError(400, QStringLiteral("Nothing to convert."));
            return;
        }
        reply.send(200, "%PDF-1.4\n% converted " + body.value(QStringLiteral("target")).toString().toUtf8() + "\n%%EOF\n", "application/octet-stream");
    });
}

void seedArtifactIoBindings(StandInService& service, const std::shared_ptr<ArtifactSeedState>& state)
{
    service.route("POST", "/conversations/:cid/artifacts", [state](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject artifact = request.json().toObject();
        if (artifact.value(QStringLiteral("artifactId")).toString().isEmpty()) {
            reply.sendError(400, QStringLiteral("artifactId is required."));
            return;
        }
        state->bound[request.param(QStringLiteral("cid"))].append(artifact);
        reply.sendData(QJsonObject { { QStringLiteral("bound"), true } }, 201);
    });
    service.routeWhen("DELETE", "/conversations/:cid/artifacts/:aid",
        [](const QHash<QString, QString>& params) { return params.value(QStringLiteral("cid")) == QLatin1String(kArtifactSeedConversation); },
        [state](const StandInRequest& request, StandInReply& reply) {
            QJsonArray& files = state->bound[request.param(QStringLiteral("cid"))];
            for (qsizetype i = 0; i < files.size(); ++i) {
                if (files.at(i).toObject().value(QStringLiteral("artifactId")).toString() == request.param(QStringLiteral("aid"))) {
                    files.removeAt(i);
                    reply.sendData(QJsonObject { { QStringLiteral("removed"), true } });
                    return;
                }
            }
            reply.sendError(404, QStringLiteral("This file is not bound to the conversation."));
        });
}

void seedArtifactIoDecksAndMagazines(StandInService& service)
{
    service.route("PUT", "/documents/deck/:id", [](const StandInRequest& request, StandInReply& reply) {
        if (request.header("x-expected-hash") == "stale") {
            reply.sendError(409, QStringLiteral("Someone else changed this presentation."));
            return;
        }
        reply.sendData(QJsonObject { { QStringLiteral("fileId"), request.param(QStringLiteral("id")) },
                                     { QStringLiteral("downloadUrl"), artifactSeedOrigin(request) + QStringLiteral("/artifact-files/notes.md") },
                                     { QStringLiteral("fingerprint"), QStringLiteral("deck-fp-2") },
                                     { QStringLiteral("fileName"), QStringLiteral("Pitch.vuvoz.html") } });
    });
    service.route("POST", "/documents/deck/:id/revert/:versionId", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { QStringLiteral("fileId"), request.param(QStringLiteral("id")) },
                                     { QStringLiteral("fingerprint"), QStringLiteral("deck-fp-") + request.param(QStringLiteral("versionId")) } });
    });
    service.route("POST", "/documents/deck/:id/export", [](const StandInRequest& request, StandInReply& reply) {
        if (request.queryItem(QStringLiteral("format")) == QLatin1String("pptx")) {
            reply.sendError(501, QStringLiteral("PowerPoint export is resting today."));
            return;
        }
        reply.sendData(QJsonObject { { QStringLiteral("downloadUrl"), artifactSeedOrigin(request) + QStringLiteral("/artifact-files/brief.pdf") },
                                     { QStringLiteral("fileName"), QStringLiteral("Pitch.") + request.queryItem(QStringLiteral("format")) },
                                     { QStringLiteral("mimeType"), QStringLiteral("application/pdf") } });
    });
    const auto magazineAnswer = [](const StandInRequest& request, StandInReply& reply) {
        if (request.json().toObject().value(QStringLiteral("expectedFingerprint")).toString() == QLatin1String("stale")) {
            reply.sendError(409, QStringLiteral("This issue moved on."));
            return;
        }
        QJsonObject bound = artifactSeedBound(QString::fromLatin1(kArtifactSeedMagazine), QStringLiteral("spring.magazine.html"), artifactSeedOrigin(request));
        bound.insert(QStringLiteral("kind"), QStringLiteral("magazine"));
        bound.insert(QStringLiteral("fingerprint"), QStringLiteral("mag-fp-2"));
        reply.sendData(QJsonObject { { QStringLiteral("boundArtifact"), bound }, { QStringLiteral("paginationMap"), artifactSeedPagination() } });
    };
    service.route("POST", "/documents/magazine/:id/edit", magazineAnswer);
    service.route("POST", "/documents/magazine/:id/retheme", magazineAnswer);
    service.route("POST", "/documents/magazine/:id/export", [](const StandInRequest&, StandInReply& reply) {
        reply.send(200, "%PDF-1.4\n% magazine\n%%EOF\n", "application/pdf");
    });
}

void seedArtifactIoMedia(StandInService& service)
{
    const QString picture = QString::fromLatin1(artifactSeedPicture().toBase64());
    service.route("POST", "/media/modify-route", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { QStringLiteral("pick"), request.json().toObject().value(QStringLiteral("hasSelection")).toBool()
                                                                   ? QStringLiteral("repair") : QStringLiteral("extend") },
                                     { QStringLiteral("confidence"), 0.8 } });
    });
    service.route("POST", "/media/extend", [picture](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject target = request.json().toObject().value(QStringLiteral("target")).toObject();
        reply.sendData(QJsonObject { { QStringLiteral("imageBase64"), picture }, { QStringLiteral("w"), target.value(QStringLiteral("w")) },
                                     { QStringLiteral("h"), target.value(QStringLiteral("h")) } });
    });
    service.route("POST", "/media/repair", [picture](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject { { QStringLiteral("imageBase64"), picture } });
    });
    service.route("POST", "/media/remove-background-bytes", [picture](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject { { QStringLiteral("imageBase64"), picture } });
    });
    // The derived-version replies are read from the top of the body, not from "data".
    const auto derived = [](const StandInRequest& request, StandInReply& reply) {
        const QString origin = artifactSeedOrigin(request);
        reply.sendJson(QJsonObject { { QStringLiteral("boundArtifact"), artifactSeedBound(QStringLiteral("v3"), QStringLiteral("photo.png"), origin) },
                                     { QStringLiteral("downloadUrl"), origin + QStringLiteral("/artifact-files/photo.png") },
                                     { QStringLiteral("recipeFileId"), QStringLiteral("recipe-3") } });
    };
    service.route("PUT", "/documents/:id/image", derived);
    service.route("POST", "/documents/:id/versions/restore", derived);
    service.route("POST", "/documents/:id/derived-video-version", derived);
}

void seedArtifactIoSpeech(StandInService& service)
{
    const auto voice = [](const char* id, const char* display, bool featured, bool pinned) {
        return QJsonObject { { QStringLiteral("id"), QLatin1String(id) }, { QStringLiteral("display"), QString::fromUtf8(display) },
                             { QStringLiteral("languageName"), QStringLiteral("English") }, { QStringLiteral("language"), QStringLiteral("en") },
                             { QStringLiteral("delivery"), QJsonArray { QStringLiteral("pace"), QStringLiteral("warmth") } },
                             { QStringLiteral("featured"), featured }, { QStringLiteral("pinned"), pinned } };
    };
    service.routeData("GET", QStringLiteral("/media/speech/voices"),
                      QJsonObject { { QStringLiteral("voices"), QJsonArray { voice("ava", "Ava — calm narrator", true, false),
                                                                             voice("ben", "Ben — bright", false, true),
                                                                             voice("cleo", "Cleo", false, false) } } });
    service.route("PUT", "/media/speech/pinned-voice", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { QStringLiteral("pinnedVoiceId"), request.json().toObject().value(QStringLiteral("voiceId")) } });
    });
    service.route("POST", "/media/speech/speak", [](const StandInRequest& request, StandInReply& reply) {
        const QString text = request.json().toObject().value(QStringLiteral("text")).toString();
        if (text.size() > 500) {
            reply.sendJson(QJsonObject { { QStringLiteral("reason"), QStringLiteral(" That text is too long to speak. ") } }, 422);
            return;
        }
        reply.sendData(QJsonObject { { QStringLiteral("audioBase64"), QString::fromLatin1(QByteArray("ID3 spoken").toBase64()) },
                                     { QStringLiteral("durationSec"), 1.5 } });
    });
}

} // namespace

void seedArtifactIo(StandInService& service, LocalHost host)
{
    if (host == LocalHost::Social) {
        service.route("GET", QString::fromLatin1(kArtifactSeedSocialFile), [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, kArtifactSeedCsv, "text/csv");
        });
        return;
    }
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<ArtifactSeedState>();
    seedArtifactIoFiles(service, state);
    seedArtifactIoDocuments(service, state);
    seedArtifactIoBindings(service, state);
    seedArtifactIoDecksAndMagazines(service);
    seedArtifactIoMedia(service);
    seedArtifactIoSpeech(service);
}
