#include "services/artifact_panel/editable_audio_artifact.h"

#include "toolkit/audio_clip_player.h"
#include "toolkit/completer.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {

QString editableAudioSha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString editableAudioUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

struct EditableAudioArtifact::Export {
    // A null pointer when the export completed normally (a cancelled render included).
    // What the run ends with: nothing, or its failure.
    struct Outcome {
        std::exception_ptr failure;
    };
    Completer<Outcome> done;
};

struct EditableAudioArtifact::ReadyState {
    Completer<bool> done;
};

EditableAudioArtifact::EditableAudioArtifact(AudioSourceInfo info, QString path, QList<double> peaks, QString sourceUrl,
                                             QObject* parent)
    : EditableAudio(DocumentFormat::audio, std::nullopt, parent)
    , source_ { std::move(path), info, std::move(peaks), QString::fromLatin1(kOriginalLabel) }
    , sourceUrl_(std::move(sourceUrl))
    , alive_(std::make_shared<bool>(true))
{
    player_ = AudioClipPlayer::create(this);
    bedPlayer_ = AudioClipPlayer::create(this);
    connect(player_, &AudioClipPlayer::playingChanged, this, [this](bool playing) { syncBedPlaying(playing); });
    connect(player_, &AudioClipPlayer::processingStateChanged, this, [this](AudioClipPlayer::ProcessingState state) {
        if (state == AudioClipPlayer::ProcessingState::completed)
            parkAtEnd();
    });
    connect(player_, &AudioClipPlayer::positionJumped, this, [this](qint64) {
        if (player_->isPlaying())
            syncBedPlaying(true);
    });
    ErrorHooks::guardDetached(loadSource());
}

EditableAudioArtifact::~EditableAudioArtifact()
{
    if (!disposed_)
        EditableAudioArtifact::dispose();
    *alive_ = false;
}

std::optional<QString> EditableAudioArtifact::previousTakeLabel() const
{
    if (takes_.isEmpty())
        return std::nullopt;
    return takes_.last().fileName;
}

QCoro::Task<> EditableAudioArtifact::ready()
{
    const std::shared_ptr<ReadyState> state = ready_;
    if (state)
        co_await state->done.wait();
}

// ---- edits

void EditableAudioArtifact::setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs)
{
    update(params_.copyWith({ .trimStartMs = startMs, .trimEndMs = endMs }));
}

void EditableAudioArtifact::setGainDb(double gainDb)
{
    update(params_.copyWith({ .gainDb = gainDb }));
}

void EditableAudioArtifact::setFadeIn(qint64 ms)
{
    update(params_.copyWith({ .fadeInMs = ms }));
}

void EditableAudioArtifact::setFadeOut(qint64 ms)
{
    update(params_.copyWith({ .fadeOutMs = ms }));
}

void EditableAudioArtifact::toggleNormalize()
{
    update(params_.copyWith({ .normalize = !params_.normalize() }));
}

void EditableAudioArtifact::toggleReverse()
{
    if (!params_.reverse() && params_.reverseTooLongFor(durationMs()))
        return;
    update(params_.copyWith({ .reverse = !params_.reverse() }));
}

void EditableAudioArtifact::setMusicGainDb(double gainDb)
{
    update(params_.copyWith({ .musicGainDb = gainDb }));
}

void EditableAudioArtifact::setMusicFade(qint64 ms)
{
    update(params_.copyWith({ .musicFadeMs = ms }));
}

void EditableAudioArtifact::resetAll()
{
    if (!params_.isIdentity(durationMs()))
        update(AudioEditParams::defaults());
}

void EditableAudioArtifact::update(const AudioEditParams& next)
{
    if (disposed_ || next.sameEditAs(params_))
        return;
    params_ = next;
    clearBaked();
    resetRender();
    const bool wasDirty = isDirty();
    markDirty();
    applyPreviewClip();
    applyBedLevel();
    if (wasDirty)
        notifyNow();
}

// ---- live preview

QCoro::Task<> EditableAudioArtifact::loadSource()
{
    const std::shared_ptr<bool> alive = alive_;
    auto state = std::make_shared<ReadyState>();
    ready_ = state;
    const QUrl url = QUrl::fromLocalFile(source_.path);
    AudioClipPlayer* player = player_;
    const std::optional<QString> failed = co_await player->loadAndWait(url);
    if (*alive && !disposed_ && ready_ == state) {
        if (!failed) {
            playerReady_ = true;
            applyPreviewClip();
        } else {
            qCDebug(lcMedia).noquote() << QStringLiteral("[EditableAudioArtifact] player init failed: ") + *failed;
        }
        notifyNow();
    }
    state->done.complete(true);
}

double EditableAudioArtifact::dbToLinear(double db)
{
    if (std::abs(db) < 0.001)
        return 1.0;
    return std::pow(10.0, db / 20.0);
}

void EditableAudioArtifact::applyPreviewClip()
{
    if (!playerReady_ || disposed_)
        return;
    player_->setVolume(std::clamp(dbToLinear(params_.gainDb()), 0.0, 2.0));
    player_->setClip(params_.trimStartMs(), params_.effectiveEndMs(durationMs()));
}

void EditableAudioArtifact::applyBedLevel()
{
    if (!bedReady_ || disposed_)
        return;
    bedPlayer_->setVolume(std::clamp(dbToLinear(params_.musicGainDb()), 0.0, 1.0));
}

void EditableAudioArtifact::parkAtEnd()
{
    if (disposed_)
        return;
    player_->pause();
    player_->seek(0);
    if (bedReady_)
        bedPlayer_->pause();
}

void EditableAudioArtifact::syncBedPlaying(bool playing)
{
    if (disposed_ || !bedReady_ || !bed_)
        return;
    if (!playing) {
        bedPlayer_->pause();
        return;
    }
    qint64 offset = 0;
    if (bed_->durationMs > 0) {
        offset = player_->positionMs() % bed_->durationMs;
        if (offset < 0)
            offset += bed_->durationMs;
    }
    bedPlayer_->seek(offset);
    bedPlayer_->play();
}

// ---- files

QString EditableAudioArtifact::tempFile(const QString& name)
{
    return QDir::toNativeSeparators(QDir(QDir::tempPath()).filePath(name));
}

void EditableAudioArtifact::deleteQuietly(const QString& path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.exists() && !file.remove())
        qCDebug(lcMedia).noquote() << QStringLiteral("[EditableAudioArtifact] temp cleanup failed: ") + file.errorString();
}

void EditableAudioArtifact::clearBaked()
{
    bakedBytes_.reset();
    if (bakedPath_)
        deleteQuietly(*bakedPath_);
    bakedPath_.reset();
}

void EditableAudioArtifact::resetRender()
{
    renderPhase_ = AudioRenderPhase::idle;
    renderProgress_ = 0.0;
    renderError_.reset();
}

void EditableAudioArtifact::cancelRender()
{
    if (renderHandle_)
        renderHandle_->cancel();
}

void EditableAudioArtifact::notifyNow()
{
    if (!disposed_)
        changedNow();
}

QCoro::Task<AudioTake> EditableAudioArtifact::stageBytes(QByteArray bytes, QString label, bool withPeaks)
{
    const QString path = tempFile(QStringLiteral("quenby_audio_take_") + editableAudioUuid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            deleteQuietly(path);
            qCDebug(lcMedia).noquote() << QStringLiteral("[EditableAudioArtifact] staging failed: ") + why;
            throw FfmpegException(QStringLiteral("Couldn't write a temporary copy of the audio."));
        }
    }
    std::exception_ptr failure;
    AudioTake take { path, {}, {}, label };
    try {
        take.info = co_await FfmpegService::instance().probeAudio(path);
        if (withPeaks)
            take.peaks = co_await FfmpegService::instance().decodePcmPeaks(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        deleteQuietly(path);
        std::rethrow_exception(failure);
    }
    co_return take;
}

// ---- takes and bed

QCoro::Task<> EditableAudioArtifact::replaceSource(QByteArray bytes, QString label)
{
    const std::shared_ptr<bool> alive = alive_;
    const AudioTake take = co_await stageBytes(std::move(bytes), std::move(label), true);
    if (!*alive || disposed_) {
        deleteQuietly(take.path);
        co_return;
    }
    cancelRender();
    player_->pause();
    takes_.append(source_);
    source_ = take;
    params_ = AudioEditParams::defaults();
    clearBaked();
    resetRender();
    playerReady_ = false;
    co_await loadSource();
    if (!*alive || disposed_)
        co_return;
    markDirty();
    notifyNow();
}

QCoro::Task<> EditableAudioArtifact::previousTake()
{
    if (takes_.isEmpty() || disposed_)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    cancelRender();
    player_->pause();
    const AudioTake dropped = source_;
    source_ = takes_.takeLast();
    params_ = AudioEditParams::defaults();
    clearBaked();
    resetRender();
    playerReady_ = false;
    co_await loadSource();
    deleteQuietly(dropped.path);
    if (!*alive || disposed_)
        co_return;
    markDirty();
    notifyNow();
}

QCoro::Task<> EditableAudioArtifact::setMusicBedFromBytes(QByteArray bytes, QString fileName)
{
    const std::shared_ptr<bool> alive = alive_;
    const AudioTake staged = co_await stageBytes(std::move(bytes), std::move(fileName), false);
    fileName = staged.fileName;
    if (!*alive || disposed_) {
        deleteQuietly(staged.path);
        co_return;
    }
    cancelRender();
    if (bed_)
        pendingDeletions_ << bed_->path;
    bed_ = AudioBed { staged.path, fileName, staged.info.durationMs };
    bedReady_ = false;
    AudioClipPlayer* bedPlayer = bedPlayer_;
    const std::optional<QString> failed = co_await bedPlayer->loadAndWait(QUrl::fromLocalFile(staged.path));
    if (!*alive || disposed_)
        co_return;
    if (bed_ && bed_->path == staged.path) {
        if (failed) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[EditableAudioArtifact] bed player failed: ") + *failed;
        } else {
            bedPlayer_->setLooping(true);
            bedReady_ = true;
            applyBedLevel();
            if (player_->isPlaying())
                syncBedPlaying(true);
        }
    }
    clearBaked();
    resetRender();
    markDirty();
    notifyNow();
}

QCoro::Task<> EditableAudioArtifact::clearMusicBed()
{
    if (!bed_ || disposed_)
        co_return;
    cancelRender();
    const QString path = bed_->path;
    bed_.reset();
    bedReady_ = false;
    bedPlayer_->stop();
    pendingDeletions_ << path;
    clearBaked();
    resetRender();
    markDirty();
    notifyNow();
}

// ---- rendering

QCoro::Task<> EditableAudioArtifact::exportAudio()
{
    if (bakedBytes_ || disposed_)
        co_return;
    std::shared_ptr<Export> run = exportInFlight_;
    if (!run) {
        run = std::make_shared<Export>();
        exportInFlight_ = run;
        ErrorHooks::guardDetached(runExport(run));
    }
    const Export::Outcome outcome = co_await run->done.wait();
    const std::exception_ptr failure = outcome.failure;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> EditableAudioArtifact::runExport(std::shared_ptr<Export> run)
{
    const std::shared_ptr<bool> alive = alive_;
    auto handle = std::make_shared<FfmpegRenderHandle>();
    renderHandle_ = handle;
    renderPhase_ = AudioRenderPhase::rendering;
    renderProgress_ = 0.0;
    renderError_.reset();
    notifyNow();

    const QString expected = fingerprint();
    const QString output = tempFile(QStringLiteral("quenby_audio_") + editableAudioUuid() + QStringLiteral(".m4a"));
    std::optional<QString> bedPath;
    if (bed_)
        bedPath = bed_->path;
    const QStringList args = buildAudioFfmpegArgs(source_.info, source_.path, bedPath, output, params_);
    const qint64 total = params_.trimmedDurationMs(durationMs());

    std::exception_ptr failure;
    bool kept = false;
    try {
        // Built before the await: g++ 12 may destroy temporaries of an awaited call twice.
        const std::function<void(double)> onProgress = [alive, this](double fraction) {
            if (!*alive || disposed_)
                return;
            renderProgress_ = fraction;
            notifyNow();
        };
        co_await FfmpegService::instance().render(args, total, handle, onProgress);
        if (*alive && !disposed_) {
            if (fingerprint() != expected) {
                deleteQuietly(output);
                renderPhase_ = AudioRenderPhase::idle;
                renderProgress_ = 0.0;
                notifyNow();
                throw FfmpegException(QString::fromLatin1(kStaleText));
            }
            QFile file(output);
            if (!file.open(QIODevice::ReadOnly))
                throw FfmpegException(QString::fromLatin1(kRenderFailedText));
            const QByteArray bytes = file.readAll();
            file.close();
            clearBaked();
            bakedBytes_ = bytes;
            bakedPath_ = output;
            kept = true;
            renderPhase_ = AudioRenderPhase::done;
            renderProgress_ = 1.0;
            notifyNow();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!kept)
        deleteQuietly(output);
    if (failure && *alive) {
        try {
            std::rethrow_exception(failure);
        } catch (const FfmpegCancelledException&) {
            failure = nullptr;
            renderPhase_ = AudioRenderPhase::idle;
            renderProgress_ = 0.0;
            notifyNow();
        } catch (const FfmpegException& error) {
            renderPhase_ = AudioRenderPhase::error;
            renderError_ = error.message();
            notifyNow();
        } catch (const std::exception& error) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[EditableAudioArtifact] render failed: ") + QString::fromUtf8(error.what());
            renderPhase_ = AudioRenderPhase::error;
            renderError_ = QString::fromLatin1(kRenderFailedText);
            failure = std::make_exception_ptr(FfmpegException(*renderError_));
            notifyNow();
        }
    } else if (failure) {
        failure = nullptr; // nobody is left to tell
    }
    if (*alive && exportInFlight_ == run)
        exportInFlight_.reset();
    run->done.complete(Export::Outcome { failure });
}

QCoro::Task<> EditableAudioArtifact::flush()
{
    const std::shared_ptr<bool> alive = alive_;
    if (!bakedBytes_)
        co_await exportAudio();
    if (!*alive)
        throw FfmpegException(QString::fromLatin1(kNothingToSaveText));
    if (!bakedBytes_ && !disposed_)
        co_await exportAudio();
    if (!*alive || !bakedBytes_)
        throw FfmpegException(QString::fromLatin1(kNothingToSaveText));
}

QByteArray EditableAudioArtifact::serialize() const
{
    return bakedBytes_.value_or(QByteArray());
}

QString EditableAudioArtifact::fingerprint() const
{
    const QString identity = takes_.isEmpty() ? sourceUrl_ : source_.path;
    QString text = QStringLiteral("audio:") + editableAudioSha256(identity).left(16);
    if (bed_)
        text += QStringLiteral(":bed=") + editableAudioSha256(bed_->path).left(12);
    return text + QLatin1Char(':') + editableAudioSha256(params_.canonical());
}

void EditableAudioArtifact::resetAfterSave()
{
    params_ = AudioEditParams::defaults();
    clearBaked();
    resetRender();
    applyPreviewClip();
    applyBedLevel();
}

void EditableAudioArtifact::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    cancelRender();
    player_->release();
    bedPlayer_->release();
    clearBaked();
    for (const AudioTake& take : std::as_const(takes_))
        deleteQuietly(take.path);
    if (!takes_.isEmpty())
        deleteQuietly(source_.path);
    if (bed_)
        deleteQuietly(bed_->path);
    for (const QString& path : std::as_const(pendingDeletions_))
        deleteQuietly(path);
    pendingDeletions_.clear();
    EditableAudio::dispose();
}
