#include "platform/audio_recorder.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace {

using AudioRecorderEntry = AudioRecorder* (*)();

struct AudioRecorderLibrary {
    bool tried = false;
    AudioRecorderEntry entry = nullptr;
    QString error;
};

AudioRecorderLibrary& audioRecorderLibrary()
{
    static AudioRecorderLibrary library;
    return library;
}

AudioRecorderEntry audioRecorderEntry()
{
    AudioRecorderLibrary& library = audioRecorderLibrary();
    if (library.tried)
        return library.entry;
    library.tried = true;

    // Next to the program first (the build and an installed copy keep them together), then wherever the
    // system looks for libraries.
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quenby_audiocapture"));
    candidates << QStringLiteral("quenby_audiocapture");
    QStringList errors;
    for (const QString& name : std::as_const(candidates)) {
        // Never unloaded: recorders it made may live until the process ends.
        auto* lib = new QLibrary(name);
        if (auto entry = reinterpret_cast<AudioRecorderEntry>(lib->resolve(AudioRecorder::kFactorySymbol))) {
            library.entry = entry;
            return entry;
        }
        errors << lib->errorString();
        delete lib;
    }
    library.error = errors.join(QStringLiteral("; "));
    qCWarning(lcDictation).noquote() << QStringLiteral("[AudioRecorder] the audio capture library could not be loaded: ")
                                            + library.error;
    return nullptr;
}

// What a machine gets whose capture library is missing: every start fails with a reason.
class UnavailableAudioRecorder : public AudioRecorder {
public:
    QCoro::Task<bool> requestPermission() override { co_return true; }
    std::optional<QString> start(const AudioRecordingSettings&) override
    {
        return QStringLiteral("Audio capture is not available on this installation");
    }
    void stop() override {}
    bool isRecording() const override { return false; }
};

} // namespace

AudioRecorder::~AudioRecorder() = default;

std::unique_ptr<AudioRecorder> AudioRecorder::createPlatform()
{
    if (AudioRecorderEntry entry = audioRecorderEntry()) {
        if (AudioRecorder* recorder = entry())
            return std::unique_ptr<AudioRecorder>(recorder);
    }
    return std::make_unique<UnavailableAudioRecorder>();
}

QString AudioRecorder::platformLoadError()
{
    return audioRecorderLibrary().error;
}
