#include "seed_artifact_previews.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

struct PreviewSeedState {
    int signature = 1;
};

QString previewSeedOrigin(const StandInRequest& request)
{
    return QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
}

QByteArray previewSeedPhoto()
{
    QImage image(480, 300, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x8ec5fc));
    sky.setColorAt(1, QColor(0xe0c3fc));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(0, 0, 480, 300), 24, 24);
    painter.setBrush(QColor(0xf6d365));
    painter.drawEllipse(QPointF(360, 90), 44, 44);
    painter.setBrush(QColor(0x3a7d44));
    painter.drawPolygon(QPolygonF({ QPointF(0, 300), QPointF(150, 150), QPointF(300, 300) }));
    painter.setBrush(QColor(0x2d6a4f));
    painter.drawPolygon(QPolygonF({ QPointF(180, 300), QPointF(330, 170), QPointF(480, 300) }));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray previewSeedSvg()
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
<circle cx="120" cy="120" r="100" fill="#d97548"/><circle cx="120" cy="120" r="60" fill="none" stroke="#fff" stroke-width="16"/>
<text x="120" y="232" font-family="sans-serif" font-size="18" text-anchor="middle" fill="#333">Harbour Bakery</text></svg>)";
}

// A few seconds of test picture, made once per process; empty when ffmpeg is missing.
QByteArray previewSeedClip()
{
    static const QByteArray clip = [] {
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("quenby-preview-clip-%1.mp4").arg(QCoreApplication::applicationPid()));
        const int code = QProcess::execute(QStringLiteral("ffmpeg"),
                                           { QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("testsrc=duration=4:size=320x180:rate=15"), QStringLiteral("-pix_fmt"),
                                             QStringLiteral("yuv420p"), path });
        QFile file(path);
        QByteArray bytes;
        if (code == 0 && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        file.remove();
        return bytes;
    }();
    return clip;
}

QByteArray previewSeedMagazine()
{
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>Spring issue</title><style>
body{margin:0;font-family:Georgia,serif;background:#faf7f2;color:#2b2620}
.cover{padding:48px 32px;border-bottom:1px solid #e6dfd3}.kicker{letter-spacing:.2em;font:600 11px sans-serif;color:#d97548}
h1{font-size:42px;margin:8px 0}.story{padding:24px 32px;columns:2;column-gap:28px;line-height:1.6}
</style></head><body><div class="cover"><div class="kicker">SPRING ISSUE</div><h1>The harbour wakes up</h1>
<p>Three new stalls, a longer market day and the first ferry of the season.</p></div>
<div class="story"><p>Spring comes to the harbour with the smell of fresh bread. The bakery on the corner opens at six now,
an hour earlier than last year, and the queue reaches the pier by seven.</p><p>The market adds Saturday afternoons from May.
Stalls book through the harbour office; the first twelve are already taken.</p></div></body></html>)";
}

QByteArray previewSeedDeckBytes()
{
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>Pitch</title><style>
html,body{margin:0;height:100%;font-family:sans-serif;background:transparent}
#vuvoz-splash{position:fixed;inset:0;background:#111;color:#fff;display:flex;align-items:center;justify-content:center;font-size:32px}
.ed-topbar{height:48px;background:#333;color:#fff}.ed-sidebar{position:fixed;left:0;top:48px;bottom:0;width:120px;background:#444}
.ed-props,.ed-corner-br{position:fixed;right:0;bottom:0;width:120px;height:80px;background:#555}
.slide{display:none;position:absolute;inset:24px;border-radius:12px;background:#fff;box-shadow:0 4px 24px rgba(0,0,0,.12);
padding:40px;box-sizing:border-box}.slide.on{display:block}.slide h2{font-size:36px;margin:0 0 12px}
.slide-number-a{position:fixed;right:36px;bottom:32px;font-size:13px;color:#888}
</style></head><body><div id="vuvoz-splash">Loading…</div><div class="ed-topbar">Editor</div><div class="ed-sidebar"></div>
<div class="ed-props"></div><div class="ed-corner-br"></div>
<div class="slide on"><h2>Harbour Bakery</h2><p>Spring plan for the second shop</p></div>
<div class="slide"><h2>The problem</h2><p>The queue reaches the pier by seven.</p></div>
<div class="slide"><h2>The plan</h2><p>A second oven and Saturday afternoons.</p></div>
<div class="slide"><h2>The numbers</h2><p>€18,000 for 9,000 more loaves a month.</p></div>
<div class="slide"><h2>Thank you</h2><p>Questions?</p></div>
<div class="slide-number-a">1 / 5</div>
<script>
var slides=document.querySelectorAll('.slide'),at=0;
function show(i){at=Math.max(0,Math.min(slides.length-1,i));slides.forEach(function(s,n){s.classList.toggle('on',n===at)});
document.querySelector('.slide-number-a').textContent=(at+1)+' / '+slides.length;}
document.addEventListener('keydown',function(e){if(e.key==='ArrowRight')show(at+1);else if(e.key==='ArrowLeft')show(at-1);});
if(location.hash==='#present'){document.querySelector('.ed-topbar').style.visibility='hidden';}
setTimeout(function(){var s=document.getElementById('vuvoz-splash');if(s)s.remove();},1500);
</script></body></html>)";
}

QByteArray previewSeedPdfBytes(const QString& heading)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(heading);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(22);
    painter.setFont(font);
    painter.drawText(QPointF(40, 80), heading);
    font.setPointSize(11);
    painter.setFont(font);
    painter.drawText(QPointF(40, 120), QStringLiteral("Sales rose 8% in the first quarter."));
    painter.end();
    return bytes;
}

const QHash<QString, std::pair<QByteArray, QByteArray>>& previewSeedFiles()
{
    static const QHash<QString, std::pair<QByteArray, QByteArray>> files {
        { QStringLiteral("photo.png"), { previewSeedPhoto(), "image/png" } },
        { QStringLiteral("logo.svg"), { previewSeedSvg(), "image/svg+xml" } },
        { QStringLiteral("brief.pdf"), { previewSeedPdfBytes(QStringLiteral("Quarterly brief")), "application/pdf" } },
        { QStringLiteral("spring.magazine.html"), { previewSeedMagazine(), "text/html; charset=utf-8" } },
        { QStringLiteral("pitch.vuvoz.html"), { previewSeedDeckBytes(), "text/html; charset=utf-8" } },
        { QStringLiteral("terms.docx"), { QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'), "application/vnd.openxmlformats-officedocument.wordprocessingml.document" } },
        // An empty ZIP archive: its end record alone.
        { QStringLiteral("pitch.zip"), { QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "application/zip" } },
        { QStringLiteral("pitch.pdf"), { previewSeedPdfBytes(QStringLiteral("Harbour Bakery — Pitch")), "application/pdf" } },
        { QStringLiteral("pitch.pptx"), { QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'), "application/vnd.openxmlformats-officedocument.presentationml.presentation" } },
    };
    return files;
}

QJsonObject previewSeedArtifact(const QString& id, const QString& kind, const QString& fileName, const QString& url)
{
    return QJsonObject { { "artifactId", id }, { "kind", kind }, { "fileName", fileName }, { "role", "CREATED" },
                         { "downloadUrl", url }, { "boundAt", QDateTime::currentDateTimeUtc().addSecs(-300).toString(Qt::ISODateWithMs) } };
}

QJsonArray previewSeedArtifacts(const QString& origin, int signature)
{
    const auto file = [&](const char* name) { return origin + QStringLiteral("/preview-files/") + QLatin1String(name); };
    return QJsonArray {
        previewSeedArtifact("prev-photo", "image", "Harbour.png", file("photo.png")),
        previewSeedArtifact("prev-logo", "image", "Logo.svg", file("logo.svg")),
        previewSeedArtifact(kPreviewSeedSignedPhoto, "image", "Harbour (signed link).png",
                            origin + QStringLiteral("/preview-files/signed/photo.png?sig=%1").arg(signature)),
        previewSeedArtifact("prev-clip", "video", "Clip.mp4", file("clip.mp4")),
        previewSeedArtifact("prev-brief", "pdf", "Quarterly brief.pdf", file("brief.pdf")),
        previewSeedArtifact(kPreviewSeedMagazine, "magazine", "Spring issue.magazine.html", file("spring.magazine.html")),
        previewSeedArtifact(kPreviewSeedDeck, "deck", "Pitch", file("pitch.vuvoz.html")),
        previewSeedArtifact("prev-terms", "docx", "Terms.docx", file("terms.docx")),
    };
}

bool previewSeedOwnsDeck(const QHash<QString, QString>& params) { return params.value(QStringLiteral("id")) == QLatin1String(kPreviewSeedDeck); }

void previewSeedConversation(StandInService& service, const std::shared_ptr<PreviewSeedState>& state)
{
    service.route("GET", QStringLiteral("/conversations/") + QLatin1String(kPreviewSeedConversation), [](const StandInRequest& request, StandInReply& reply) {
        const QString at = QDateTime::currentDateTimeUtc().addSecs(-300).toString(Qt::ISODateWithMs);
        const QString id = QString::fromLatin1(kPreviewSeedConversation);
        const QJsonArray messages {
            QJsonObject { { "id", id + "-m1" }, { "conversationId", id }, { "content", "Send me the files for the spring plan." },
                          { "role", "user" }, { "direction", "OUTBOUND" }, { "status", "ACTIVE" },
                          { "metadata", QJsonObject { { "role", "user" } } }, { "createdAt", at }, { "updatedAt", at } },
            QJsonObject { { "id", id + "-m2" }, { "conversationId", id },
                          { "content", "Here are the files. The signed photo's link has expired, so it renews itself when you open it." },
                          { "role", "assistant" }, { "direction", "INBOUND" }, { "status", "ACTIVE" },
                          // The message keeps the first, expired signature.
                          { "metadata", QJsonObject { { "role", "assistant" }, { "artifacts", previewSeedArtifacts(previewSeedOrigin(request), 0) } } },
                          { "createdAt", at }, { "updatedAt", at } },
        };
        reply.sendData(QJsonObject { { "id", id }, { "title", "Files from the assistant" }, { "source", "USER_INITIATED" },
                                     { "createdAt", at }, { "updatedAt", at }, { "messages", messages }, { "totalMessages", messages.size() },
                                     { "page", 1 }, { "limit", 50 } });
    });
    service.route("GET", QStringLiteral("/conversations/") + QLatin1String(kPreviewSeedConversation) + QStringLiteral("/artifacts"),
                  [state](const StandInRequest& request, StandInReply& reply) {
                      state->signature += 1;
                      reply.sendData(QJsonObject { { "artifacts", previewSeedArtifacts(previewSeedOrigin(request), state->signature) } });
                  });
}

void previewSeedFilesRoutes(StandInService& service, const std::shared_ptr<PreviewSeedState>& state)
{
    service.route("GET", "/preview-files/:name", [](const StandInRequest& request, StandInReply& reply) {
        const QString name = request.param(QStringLiteral("name"));
        if (name == QLatin1String("clip.mp4")) {
            const QByteArray clip = previewSeedClip();
            if (clip.isEmpty())
                reply.sendError(404, QStringLiteral("The demo clip needs ffmpeg."));
            else
                reply.send(200, clip, "video/mp4");
            return;
        }
        const auto found = previewSeedFiles().constFind(name);
        if (found == previewSeedFiles().constEnd()) {
            reply.sendError(404, QStringLiteral("No such file."));
            return;
        }
        reply.send(200, found->first, found->second);
    });
    service.route("GET", "/preview-files/signed/:name", [state](const StandInRequest& request, StandInReply& reply) {
        if (request.queryItem(QStringLiteral("sig")) != QString::number(state->signature)) {
            reply.send(403, "Signature expired", "text/plain");
            return;
        }
        const auto found = previewSeedFiles().constFind(request.param(QStringLiteral("name")));
        if (found == previewSeedFiles().constEnd()) {
            reply.sendError(404, QStringLiteral("No such file."));
            return;
        }
        reply.send(200, found->first, found->second);
    });
}

void previewSeedDeckRoutes(StandInService& service)
{
    service.routeWhen("GET", "/documents/:id/versions", previewSeedOwnsDeck, [](const StandInRequest& request, StandInReply& reply) {
        const QString origin = previewSeedOrigin(request);
        QJsonArray rows;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 1; i <= 3; ++i) {
            QJsonObject row { { "artifactId", i == 3 ? QString::fromLatin1(kPreviewSeedDeck) : QStringLiteral("prev-pitch-v%1").arg(i) },
                              { "kind", "deck" },
                              { "fileName", QStringLiteral("Pitch (draft %1).vuvoz.html").arg(i) },
                              { "downloadUrl", origin + QStringLiteral("/preview-files/pitch.vuvoz.html?v=%1").arg(i) },
                              { "boundAt", now.addDays(i - 4).toString(Qt::ISODateWithMs) },
                              { "isCurrent", i == 3 } };
            rows.append(row);
        }
        reply.sendData(rows);
    });
    service.routeWhen("POST", "/documents/deck/:id/export", previewSeedOwnsDeck, [](const StandInRequest& request, StandInReply& reply) {
        const QString format = request.queryItem(QStringLiteral("format"));
        if (format != QLatin1String("pdf") && format != QLatin1String("pptx") && format != QLatin1String("png")) {
            reply.sendError(501, QStringLiteral("That export format is not available right now."));
            return;
        }
        const QString file = format == QLatin1String("png") ? QStringLiteral("pitch.zip") : QStringLiteral("pitch.") + format;
        reply.sendData(QJsonObject { { "downloadUrl", previewSeedOrigin(request) + QStringLiteral("/preview-files/") + file },
                                     { "fileName", "" }, { "mimeType", "application/octet-stream" } });
    });
    service.routeWhen("POST", "/documents/deck/:id/revert/:versionId", previewSeedOwnsDeck, [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "fileId", QString::fromLatin1(kPreviewSeedDeck) },
                                     { "downloadUrl", previewSeedOrigin(request) + QStringLiteral("/preview-files/pitch.vuvoz.html?reverted=")
                                                          + request.param(QStringLiteral("versionId")) },
                                     { "fingerprint", QStringLiteral("pitch-fp-") + request.param(QStringLiteral("versionId")) },
                                     { "fileName", "Pitch" } });
    });
    service.routeWhen("POST", "/documents/magazine/:id/export",
                      [](const QHash<QString, QString>& params) { return params.value(QStringLiteral("id")) == QLatin1String(kPreviewSeedMagazine); },
                      [](const StandInRequest&, StandInReply& reply) { reply.send(200, previewSeedPdfBytes(QStringLiteral("Spring issue")), "application/pdf"); });
}

} // namespace

QByteArray previewSeedDeckPage() { return previewSeedDeckBytes(); }

QByteArray previewSeedPdf() { return previewSeedPdfBytes(QStringLiteral("Quarterly brief")); }

void seedArtifactPreviews(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<PreviewSeedState>();
    previewSeedConversation(service, state);
    previewSeedFilesRoutes(service, state);
    previewSeedDeckRoutes(service);
}
