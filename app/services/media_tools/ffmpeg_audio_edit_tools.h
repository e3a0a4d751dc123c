// The media tools of the panel's audio edit mode (`AudioEditTools`) over the media tool runner: locating
// ffmpeg, probing and decoding peaks through `FfmpegService`, building an `EditableAudioArtifact`, and the
// tools installer's background update check. Runner failures reach the panel as `AudioToolsError` with the
// runner's own words. Installed into the panel controller at start-up (startup/media_tools_wiring.cpp).
#pragma once

#include "services/artifact_panel/editable_artifact_audio.h"

class FfmpegAudioEditTools final : public AudioEditTools {
public:
    QCoro::Task<bool> locate() override;
    // The QVariant holds an AudioSourceInfo.
    QCoro::Task<QVariant> probeAudio(QString path) override;
    QCoro::Task<QList<double>> decodePeaks(QString path) override;
    std::shared_ptr<EditableAudio> makeEditable(const QVariant& probe, const QString& path, const QList<double>& peaks,
                                                const QString& originalUrl) override;
    void checkForUpdate() override;
};
