#include "seed_home_desk.h"

#include "local_service_seeds.h"
#include "seed_dashboard_config.h"
#include "seed_dashboard_stream.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QtEndian>

#include <cmath>

namespace {

void seedHomeDeskPutLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray seed_home_desk::toneWav()
{
    constexpr int rate = 8000;
    constexpr int samples = rate * 2 / 5;
    QByteArray data;
    data.reserve(samples);
    for (int i = 0; i < samples; ++i)
        data.append(char(128 + int(std::lround(60 * std::sin(2 * M_PI * 440 * i / double(rate))))));
    QByteArray wav("RIFF");
    seedHomeDeskPutLe(wav, quint32(36 + data.size()), 4);
    wav += "WAVEfmt ";
    seedHomeDeskPutLe(wav, 16, 4);
    seedHomeDeskPutLe(wav, 1, 2);    // PCM
    seedHomeDeskPutLe(wav, 1, 2);    // mono
    seedHomeDeskPutLe(wav, rate, 4);
    seedHomeDeskPutLe(wav, rate, 4); // bytes per second
    seedHomeDeskPutLe(wav, 1, 2);    // block align
    seedHomeDeskPutLe(wav, 8, 2);    // bits per sample
    wav += "data";
    seedHomeDeskPutLe(wav, quint32(data.size()), 4);
    return wav + data;
}

QStringList& seed_home_desk::resyncs()
{
    static QStringList list;
    return list;
}

void seed_home_desk::serve(StandInService& service)
{
    service.route("POST", "/dashboard/widgets/:shapeId/resync", [](const StandInRequest& request, StandInReply& reply) {
        resyncs().append(request.param("shapeId"));
        reply.sendData(QJsonObject { { "queued", true } });
    });
    StandInService* self = &service;
    service.route("POST", "/digest/:rowId/audio", [self](const StandInRequest& request, StandInReply& reply) {
        const QString row = request.param("rowId");
        if (row == QLatin1String(kSilentRow)) {
            reply.sendData(QJsonObject {});
            return;
        }
        const QString address = self->url(QStringLiteral("/media/home-digest/") + QString::fromLatin1(QUrl::toPercentEncoding(row))
                                          + QStringLiteral(".wav")).toString();
        reply.sendData(QJsonObject { { "audioUrl", address } });
    });
    service.route("GET", "/media/home-digest/:file", [](const StandInRequest&, StandInReply& reply) {
        reply.send(200, toneWav(), "audio/wav");
    });
}

void seedHomeDesk(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seed_home_desk::serve(service);
    // The demo account's arrangement lists every card its dashboard stream sends, so that the home page shows
    // them all (a loaded arrangement keeps only the cards it lists); the demo's own four entries stay first.
    auto state = seed_dashboard_config::demo();
    QJsonArray customizations = state->seed.value("customizations").toArray();
    QStringList listed;
    for (const QJsonValue& entry : std::as_const(customizations))
        listed << entry.toObject().value("shapeId").toString();
    for (const QJsonValue& module : seed_dashboard_stream::modules()) {
        const QString shape = module.toObject().value("shapeId").toString();
        if (shape.isEmpty() || listed.contains(shape))
            continue;
        listed << shape;
        customizations.append(QJsonObject { { "shapeId", shape }, { "size", "medium" }, { "order", customizations.size() },
                                            { "hidden", false } });
    }
    state->seed.insert("customizations", customizations);
    state->config = state->seed;
    seed_dashboard_config::serve(service, state);
}
