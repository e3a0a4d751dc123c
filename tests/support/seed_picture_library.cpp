#include "seed_picture_library.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QByteArray pictureLibrarySeedPng(const QString& name)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(qHash(name) % 360), 120, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString pictureLibrarySeedLine(int number)
{
    static const char* const lines[] = { "A shop front at dusk", "Tulips in the window", "The team at the counter", "A bright spring bouquet",
                                         "Our delivery bike",    "Roses on the table",   "The shop sign",           "Evening lights outside",
                                         "A bunch of daisies",   "Gift wrapping" };
    return QString::fromLatin1(lines[(number - 1) % kPictureLibrarySeedCount]);
}

void seedPictureLibrary(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    StandInService* owner = &service;
    service.route("POST", "/documents/find", [owner](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        const QString base = owner->url().toString().chopped(owner->url().toString().endsWith(u'/') ? 1 : 0);
        const QString query = body.value(QLatin1String("query")).toString().trimmed().toLower();
        const QString origin = body.value(QLatin1String("origin")).toString();
        QJsonArray matches;
        if (origin.isEmpty() || origin == QLatin1String("UPLOAD"))
            for (int number = 1; number <= kPictureLibrarySeedCount; ++number) {
                const QString line = pictureLibrarySeedLine(number);
                if (!query.isEmpty() && !line.toLower().contains(query))
                    continue;
                const QString id = QStringLiteral("pic-%1").arg(number);
                matches.append(QJsonObject { { "id", id },
                                             { "fileName", id + QStringLiteral(".png") },
                                             { "line", line },
                                             { "thumbnailUrl", base + QStringLiteral("/demo-pictures/") + id + QStringLiteral(".png") } });
            }
        const int limit = std::max(1, body.value(QLatin1String("limit")).toInt(30));
        const int from = body.value(QLatin1String("cursor")).toString().toInt();
        QJsonArray page;
        for (int i = from; i < matches.size() && i < from + limit; ++i)
            page.append(matches.at(i));
        QJsonObject data { { "items", page }, { "total", matches.size() } };
        if (from + limit < matches.size())
            data.insert(QStringLiteral("nextCursor"), QString::number(from + limit));
        reply.sendData(data);
    });
    service.route("GET", "/demo-pictures/:name", [](const StandInRequest& request, StandInReply& reply) {
        reply.send(200, pictureLibrarySeedPng(request.param(QStringLiteral("name"))), "image/png");
    });
    service.route("GET", "/documents/:id/content", [](const StandInRequest& request, StandInReply& reply) {
        reply.send(200, pictureLibrarySeedPng(request.param(QStringLiteral("id"))), "image/png");
    });
}
