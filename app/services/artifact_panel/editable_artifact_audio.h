// What the panel needs of the audio edit mode's pieces, which the media tools provide: the editable audio
// (`EditableAudio`, an editable buffer over a local source file) and the tools that make one
// (`AudioEditTools`: locating the tools, probing a file, decoding its waveform peaks). The controller holds the
// tools behind `ArtifactPanelController::setAudioEditTools`; without them the machine counts as not set up.
#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

// A failure of the media tools whose message is meant for the user ("Couldn't read that audio file.").
class AudioToolsError : public std::runtime_error {
public:
    explicit AudioToolsError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

class EditableAudio : public EditableArtifact {
    Q_OBJECT
public:
    using EditableArtifact::EditableArtifact;
    ~EditableAudio() override;

    QString kind() const override { return QStringLiteral("editable-audio"); }
    // The local file of the current source.
    virtual QString sourceFilePath() const = 0;
    // The URL the audio came from (before editing).
    virtual QString originalUrl() const = 0;
    // After a save: edit parameters back to their defaults, the rendered file dropped, render idle.
    virtual void resetAfterSave() = 0;
};

class AudioEditTools {
public:
    virtual ~AudioEditTools();
    // Whether usable tools are on this machine.
    virtual QCoro::Task<bool> locate() = 0;
    // The probe result of an audio file; throws AudioToolsError.
    virtual QCoro::Task<QVariant> probeAudio(QString path) = 0;
    // The waveform peaks; empty on failure.
    virtual QCoro::Task<QList<double>> decodePeaks(QString path) = 0;
    virtual std::shared_ptr<EditableAudio> makeEditable(const QVariant& probe, const QString& path,
                                                        const QList<double>& peaks, const QString& originalUrl) = 0;
    // Compares the installed tools with the published ones in the background.
    virtual void checkForUpdate() { }
};
