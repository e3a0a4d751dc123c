#include "seed_deck.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// A 16:9 swatch for a look: a plain field and a band, coloured from the id.
QByteArray deckSeedThumbnail(const QString& id)
{
    QImage image(160, 90, QImage::Format_RGB32);
    const int hue = int(qHash(id) % 360);
    image.fill(QColor::fromHsv(hue, 60, 235));
    for (int y = 56; y < 72; ++y)
        for (int x = 16; x < 144; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(hue, 180, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void seedDeck(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("GET", QStringLiteral("/brand-kits/:kitId/deck-looks"), [](const StandInRequest& request, StandInReply& reply) {
        if (request.param(QStringLiteral("kitId")) == QLatin1String(kDeckSeedBrokenKit)) {
            reply.sendJson(QJsonObject {{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), QStringLiteral("kit unavailable")}},
                           500);
            return;
        }
        const QString origin = QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
        QJsonArray looks;
        for (const QString& id : request.queryItem(QStringLiteral("looks")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            looks.append(QJsonObject {{QStringLiteral("id"), id.trimmed()},
                                      {QStringLiteral("thumbnailUrl"), origin + QStringLiteral("/deck-looks/") + id.trimmed() + QStringLiteral(".png")}});
        reply.sendData(QJsonObject {{QStringLiteral("looks"), looks}});
    });
    service.route("GET", QStringLiteral("/deck-looks/:file"), [](const StandInRequest& request, StandInReply& reply) {
        QString id = request.param(QStringLiteral("file"));
        id.chop(4);
        reply.send(200, deckSeedThumbnail(id), "image/png");
    });
    const auto placement = [](const char* key, const char* label, const char* aspect) {
        return QJsonObject {{QStringLiteral("key"), QLatin1String(key)}, {QStringLiteral("label"), QLatin1String(label)},
                            {QStringLiteral("creationAspect"), QLatin1String(aspect)}};
    };
    service.routeData("GET", QStringLiteral("/media/placements"),
                      QJsonObject {{QStringLiteral("placements"), QJsonArray {placement("meeting-screen", "Meeting room screen", "16:9"),
                                                                              placement("story", "Phone story", "9:16"),
                                                                              placement("handout", "Printed handout", "A4")}}});
}
