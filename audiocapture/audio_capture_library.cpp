// The platform microphone recorder behind AudioRecorder::createPlatform (platform/audio_recorder.h): the
// only code that uses the media framework's audio input. The program loads this library on the first
// dictation and finds the recorder through its exported symbol.
#include "platform/audio_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSysInfo>

#include <memory>

namespace {

QString audioCaptureErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError: return {};
    case QAudio::OpenError: return QStringLiteral("The microphone could not be opened");
    case QAudio::IOError: return QStringLiteral("The microphone stopped delivering audio");
    case QAudio::UnderrunError: return QStringLiteral("The microphone delivered no audio in time");
    case QAudio::FatalError: return QStringLiteral("The microphone failed");
    }
    return QStringLiteral("The microphone failed");
}

// Records the system's default input through QAudioSource in push mode: every read of the device's
// buffer is one chunk. The media framework has no switches for gain control, echo cancellation or noise
// suppression on this platform; the system's own processing applies.
class QtAudioRecorder : public AudioRecorder {
public:
    ~QtAudioRecorder() override { stop(); }

    QCoro::Task<bool> requestPermission() override
    {
        // Desktop systems ask no per-application permission for the microphone.
        co_return true;
    }

    std::optional<QString> start(const AudioRecordingSettings& settings) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return QStringLiteral("No microphone is available");
        QAudioFormat format;
        format.setSampleRate(settings.sampleRate);
        format.setChannelCount(settings.channelCount);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return QStringLiteral("The microphone \"%1\" cannot record %2 Hz audio in 16-bit samples")
                .arg(device.description())
                .arg(settings.sampleRate);

        source_ = std::make_unique<QAudioSource>(device, format);
        QIODevice* input = source_->start();
        if (!input || source_->error() != QAudio::NoError) {
            const QString reason = audioCaptureErrorText(source_->error() != QAudio::NoError ? source_->error()
                                                                                               : QAudio::OpenError);
            stop();
            return reason;
        }
        input_ = input;
        QObject::connect(input, &QIODevice::readyRead, this, [this] { deliver(); });
        QObject::connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State) {
            if (!source_ || source_->error() == QAudio::NoError)
                return;
            const QString reason = audioCaptureErrorText(source_->error());
            stop();
            emit streamError(reason);
        });
        return std::nullopt;
    }

    void stop() override
    {
        if (!source_)
            return;
        if (input_)
            input_->disconnect(this);
        source_->disconnect(this);
        source_->stop();
        source_.reset();
        input_ = nullptr;
    }

    bool isRecording() const override { return source_ != nullptr; }

private:
    void deliver()
    {
        if (!input_)
            return;
        QByteArray bytes = input_->readAll();
        if (bytes.isEmpty())
            return;
        // The wire wants little-endian samples; the device gives the machine's order.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
            for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
                std::swap(bytes[i], bytes[i + 1]);
        }
        emit chunk(bytes);
    }

    std::unique_ptr<QAudioSource> source_;
    QPointer<QIODevice> input_;
};

} // namespace

extern "C" Q_DECL_EXPORT AudioRecorder* quenbyCreateAudioRecorder()
{
    return new QtAudioRecorder;
}
