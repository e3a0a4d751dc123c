#include "seed_av_proposals.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>

namespace {

void avSeedAppend32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void avSeedAppend16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

QJsonArray avSeedVoices(const QString& base)
{
    return QJsonArray {
        QJsonObject { { "id", "ava" }, { "label", "Ava \u2014 bright and clear" }, { "description", "Warm, quick and friendly." },
                      { "sampleUrl", base + "ava.wav" }, { "languageCode", "en-GB" } },
        QJsonObject { { "id", "max" }, { "label", "Max" }, { "description", "Calm and low." }, { "sampleUrl", base + "max.wav" } },
        QJsonObject { { "id", "noah" }, { "label", "Noah" } },
    };
}

} // namespace

QByteArray avDemoVoiceWav(int hertz, int milliseconds)
{
    constexpr int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // A short fade at both ends keeps the tone from clicking.
        const double fade = std::min({ 1.0, i / 400.0, (samples - i) / 400.0 });
        avSeedAppend16(data, quint16(qint16(std::lround(9000 * fade * std::sin(2 * M_PI * hertz * i / rate)))));
    }
    QByteArray wav("RIFF");
    avSeedAppend32(wav, quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    avSeedAppend32(wav, 16);
    avSeedAppend16(wav, 1);
    avSeedAppend16(wav, 1);
    avSeedAppend32(wav, rate);
    avSeedAppend32(wav, rate * 2);
    avSeedAppend16(wav, 2);
    avSeedAppend16(wav, 16);
    wav.append("data");
    avSeedAppend32(wav, quint32(data.size()));
    return wav + data;
}

QJsonValue avDemoAudioProposal(const QString& sampleBaseUrl)
{
    return QJsonObject {
        { "proposalId", "clip-demo-1" },
        { "text", "Welcome to Fern & Flour. Our spring loaves are out of the oven every morning at eight, and the first coffee is on us "
                  "this week. Come and say hello." },
        { "direction", "Warm and unhurried" },
        { "voice", "ava" },
        { "voiceOptions", avSeedVoices(sampleBaseUrl) },
        { "languageCode", "en-GB" },
        { "estimatedSec", 12 },
        { "summary", "Shop greeting for the answering machine" },
        { "why", QJsonObject { { "voice", "Ava matches the friendly tone of your brand." } } },
    };
}

QJsonValue avDemoVideoProposal(const QString& sampleBaseUrl)
{
    const QJsonArray purposes {
        QJsonObject { { "key", "explainer" }, { "label", "Explainer" }, { "means", "Shows how something works, step by step." },
                      { "costLine", "About 40 credits." } },
        QJsonObject { { "key", "teaser" }, { "label", "Teaser" }, { "means", "A short hook for social feeds." },
                      { "lengthSec", QJsonObject { { "min", 6 }, { "max", 15 } } } },
        QJsonObject { { "key", "mood" }, { "label", "Mood piece" }, { "silent", true }, { "kind", "cinematic" } },
    };
    const QJsonArray materials {
        QJsonObject { { "artifactId", "pic-1" }, { "label", "Shop front" }, { "role", "subject" } },
        QJsonObject { { "artifactId", "pic-2" }, { "label", "Brand colours" }, { "role", "look" } },
    };
    return QJsonArray {
        QJsonObject { { "proposalId", "vid-demo-1" }, { "script", "How our sourdough is made, from starter to the morning bake." },
                      { "summary", "From starter to bake" }, { "durationSec", 45 }, { "purpose", "explainer" },
                      { "purposeOptions", purposes }, { "materials", materials }, { "voice", "ava" },
                      { "voiceOptions", avSeedVoices(sampleBaseUrl) }, { "backgroundMusic", true } },
        QJsonObject { { "proposalId", "vid-demo-2" }, { "script", "Where to find us and when the first loaves are out." },
                      { "summary", "Visit us" }, { "durationSec", 30 }, { "purpose", "explainer" },
                      { "purposeOptions", purposes }, { "voice", "ava" }, { "voiceOptions", avSeedVoices(sampleBaseUrl) } },
    };
}

void seedAvProposals(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("GET", QStringLiteral("/demo/voice/:file"), [](const StandInRequest& request, StandInReply& reply) {
        const QString file = request.params.value(QStringLiteral("file"));
        const int hertz = file == QLatin1String("ava.wav") ? 440 : file == QLatin1String("max.wav") ? 220 : 0;
        if (hertz == 0) {
            reply.sendError(404, QStringLiteral("No such voice sample"));
            return;
        }
        reply.send(200, avDemoVoiceWav(hertz, 600), "audio/wav");
    });
}
