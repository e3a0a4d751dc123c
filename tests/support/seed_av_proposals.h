// The voice clip and video demo proposals of the local service, and the voice samples they point at.
//
// `seed_av_proposals.cpp` serves `GET /demo/voice/<id>.wav` on the general API host: a short tone as a
// 16-bit mono WAV file (made in code) for the voices "ava" and "max"; any other id is a 404. The demo
// payloads (`avDemoAudioProposal`, `avDemoVideoProposal`: a video in two parts of 45 and 30 seconds) name
// samples at `sampleBaseUrl` (the general host's default local address when none is given).
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

class StandInService;

inline constexpr const char kAvDemoSampleBase[] = "http://127.0.0.1:9999/demo/voice/";

// A WAV file of `milliseconds` of a tone at `hertz` (8 kHz, 16-bit, one channel).
QByteArray avDemoVoiceWav(int hertz, int milliseconds);
QJsonValue avDemoAudioProposal(const QString& sampleBaseUrl = QString::fromLatin1(kAvDemoSampleBase));
QJsonValue avDemoVideoProposal(const QString& sampleBaseUrl = QString::fromLatin1(kAvDemoSampleBase));
