#include "services/dictation/transcription_service.h"

#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QWebSocket>
#include <QtEndian>

#include <cmath>
#include <exception>
#include <stdexcept>

// Failures, as the composer shows them:
//   permission_denied       "Microphone permission denied"
//   not_authenticated       "No auth token available"
//   auth_timeout            "getAccessToken hung: " + the time-out's text
//   connect_timeout         "Did not receive ready from server within 6000ms"
//   ws_closed_before_ready  "WS closed during handshake (code=<code> reason=\"<reason>\"). Likely an auth or
//                           backend routing problem."
//   ws_error                the socket's error text
//   recorder_start_failed   the recorder's reason
//   start_error             the text of any other exception while starting
//   <server code> or "server_error": the server's message or "Unknown error"

namespace {

constexpr char kTranscriptionTag[] = "[TranscriptionService] ";

void transcriptionLog(const QString& text)
{
    qCDebug(lcDictation).noquote() << QLatin1String(kTranscriptionTag) + text;
}

struct TranscriptionTokenOutcome {
    bool timedOut = false;
    std::optional<QString> token;
    std::optional<QString> failure; // the text of an exception the token source threw
};

// Runs the token source on its own, so that the caller's wait can end at the time-out while the source
// is still busy; whichever finishes first completes `done`.
QCoro::Task<> transcriptionReadToken(TranscriptionService::AccessTokenSource source,
                                     Completer<TranscriptionTokenOutcome> done)
{
    TranscriptionTokenOutcome outcome;
    try {
        outcome.token = co_await source();
    } catch (const std::exception& error) {
        outcome.failure = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.failure = QStringLiteral("unknown error while reading the access token");
    }
    done.complete(outcome);
}

} // namespace

QString toWire(TranscriptionState state)
{
    switch (state) {
    case TranscriptionState::idle: return QStringLiteral("idle");
    case TranscriptionState::connecting: return QStringLiteral("connecting");
    case TranscriptionState::recording: return QStringLiteral("recording");
    case TranscriptionState::stopping: return QStringLiteral("stopping");
    case TranscriptionState::transcribing: return QStringLiteral("transcribing");
    case TranscriptionState::error: return QStringLiteral("error");
    }
    return {};
}

TranscriptionService& TranscriptionService::instance()
{
    static auto* service = new TranscriptionService;
    return *service;
}

TranscriptionService::TranscriptionService(QObject* parent)
    : ChangeNotifier(parent)
    , clock_(&Clock::system())
    , recorderFactory_([] { return AudioRecorder::createPlatform(); })
    , tokenSource_([] { return AuthService::instance().getAccessToken(); })
{
}

TranscriptionService::~TranscriptionService()
{
    tearDown();
}

void TranscriptionService::setRecorderFactory(RecorderFactory factory)
{
    if (recorder_) {
        recorder_->stop();
        recorder_.reset();
    }
    recorderFactory_ = std::move(factory);
}

void TranscriptionService::setAccessTokenSource(AccessTokenSource source)
{
    tokenSource_ = std::move(source);
}

void TranscriptionService::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

bool TranscriptionService::isActive() const
{
    return state_ == TranscriptionState::connecting || state_ == TranscriptionState::recording
        || state_ == TranscriptionState::stopping || state_ == TranscriptionState::transcribing;
}

QString TranscriptionService::liveTranscript() const
{
    if (partialText_.isEmpty())
        return committed_;
    if (committed_.isEmpty())
        return partialText_;
    return committed_ + QLatin1Char(' ') + partialText_;
}

QUrl TranscriptionService::socketUrl(const QString& aiBaseUrl, const QString& accessToken)
{
    QString base = aiBaseUrl;
    if (base.startsWith(QLatin1String("https")))
        base.replace(0, 5, QStringLiteral("wss"));
    else if (const qsizetype at = base.indexOf(QLatin1String("http")); at >= 0)
        base.replace(at, 4, QStringLiteral("ws"));
    const QString address = base + QLatin1String(kSocketPath) + QStringLiteral("?token=")
                          + QString::fromLatin1(QUrl::toPercentEncoding(accessToken));
    return QUrl(address, QUrl::StrictMode);
}

std::optional<double> TranscriptionService::levelOf(const QByteArray& chunk)
{
    const qsizetype samples = chunk.size() / 2;
    if (samples == 0)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(chunk.constData());
    double sum = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        const double value = qFromLittleEndian<qint16>(bytes + 2 * i) / 32768.0;
        sum += value * value;
    }
    return std::sqrt(sum / double(samples));
}

AudioRecorder* TranscriptionService::recorder()
{
    if (!recorder_)
        recorder_ = recorderFactory_();
    return recorder_.get();
}

quint64 TranscriptionService::start()
{
    if (state_ != TranscriptionState::idle && state_ != TranscriptionState::error) {
        transcriptionLog(QStringLiteral("start() ignored (state=%1)").arg(toWire(state_)));
        return 0;
    }
    const quint64 dictation = ++dictationId_;
    partialText_.clear();
    committed_.clear();
    errorMessage_.reset();
    levels_.setValue({});
    setState(TranscriptionState::connecting);
    [[maybe_unused]] auto starting = runStart(dictation);
    return dictation;
}

QCoro::Task<> TranscriptionService::runStart(quint64 dictation)
{
    QPointer<TranscriptionService> self(this);
    try {
        AudioRecorder* microphone = recorder();
        if (!microphone)
            throw std::runtime_error("no audio recorder");
        const bool allowed = co_await microphone->requestPermission();
        if (!self || !isCurrent(dictation))
            co_return;
        if (!allowed) {
            fail(QStringLiteral("permission_denied"), QStringLiteral("Microphone permission denied"));
            co_return;
        }
        if (const std::optional<QString> sessionError = microphone->activateSession())
            transcriptionLog(QStringLiteral("audio session config failed: ") + *sessionError);

        bool timedOut = false;
        const std::optional<QString> token = co_await readAccessToken(&timedOut);
        if (!self || !isCurrent(dictation))
            co_return;
        if (timedOut) {
            fail(QStringLiteral("auth_timeout"),
                 QStringLiteral("getAccessToken hung: no answer within %1ms").arg(kAccessTokenTimeoutMs));
            co_return;
        }
        if (!token || token->isEmpty()) {
            fail(QStringLiteral("not_authenticated"), QStringLiteral("No auth token available"));
            co_return;
        }
        openSocket(*token);
    } catch (const std::exception& error) {
        if (self && isCurrent(dictation))
            fail(QStringLiteral("start_error"), masked(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<std::optional<QString>> TranscriptionService::readAccessToken(bool* timedOut)
{
    Completer<TranscriptionTokenOutcome> done;
    ClockTimer limit = clock_->singleShot(kAccessTokenTimeoutMs, this, [done] {
        done.complete(TranscriptionTokenOutcome {.timedOut = true});
    });
    [[maybe_unused]] auto reading = transcriptionReadToken(tokenSource_, done);
    const TranscriptionTokenOutcome outcome = co_await done.wait();
    limit.stop();
    if (outcome.failure)
        throw std::runtime_error(outcome.failure->toStdString());
    *timedOut = outcome.timedOut;
    co_return outcome.token;
}

void TranscriptionService::openSocket(const QString& token)
{
    token_ = token;
    const QUrl address = socketUrl(ApiHttpClient::baseUrlFor(MicroserviceHost::Ai), token);
    transcriptionLog(QStringLiteral("start: connecting WS to ")
                     + address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment));

    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = socket;
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this](const QString& message) { onSocketMessage(message.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, &TranscriptionService::onSocketMessage);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != socket_)
            return;
        const QString text = masked(socket->errorString());
        transcriptionLog(QStringLiteral("WS error: ") + text);
        fail(QStringLiteral("ws_error"), text);
    });
    connect(socket, &QWebSocket::disconnected, this, &TranscriptionService::onSocketClosed);

    // A wait left over from an earlier attempt must not count against this one.
    readyTimer_.stop();
    readyTimer_ = clock_->singleShot(kReadyTimeoutMs, this, [this] {
        if (state_ != TranscriptionState::connecting)
            return;
        fail(QStringLiteral("connect_timeout"),
             QStringLiteral("Did not receive ready from server within %1ms").arg(kReadyTimeoutMs));
    });
    socket->open(address);
}

void TranscriptionService::onSocketMessage(const QByteArray& payload)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        transcriptionLog(QStringLiteral("malformed server message: ") + parseError.errorString());
        return;
    }
    if (state_ == TranscriptionState::stopping || state_ == TranscriptionState::transcribing)
        armFinishTimer();
    const QJsonObject message = document.object();
    const QString type = message.value(QLatin1String("type")).toString();
    if (type == QLatin1String("ready")) {
        readyTimer_.stop();
        onReady();
    } else if (type == QLatin1String("partial")) {
        partialText_ = message.value(QLatin1String("text")).toString();
        notifyListeners();
    } else if (type == QLatin1String("final")) {
        const QString text = message.value(QLatin1String("text")).toString().trimmed();
        if (!text.isEmpty()) {
            if (!committed_.isEmpty())
                committed_ += QLatin1Char(' ');
            committed_ += text;
        }
        partialText_.clear();
        notifyListeners();
    } else if (type == QLatin1String("transcribing")) {
        if (isActive()) {
            setState(TranscriptionState::transcribing);
            armFinishTimer();
        }
    } else if (type == QLatin1String("error")) {
        const QString code = message.value(QLatin1String("code")).toString();
        const QString text = message.value(QLatin1String("message")).toString();
        fail(code.isEmpty() ? QStringLiteral("server_error") : code,
             text.isEmpty() ? QStringLiteral("Unknown error") : text);
    }
    // "speech_start", "speech_stop" and anything else: nothing to do.
}

void TranscriptionService::onReady()
{
    if (state_ != TranscriptionState::connecting)
        return;
    speechDetected_ = false;
    AudioRecorder* microphone = recorder();
    audioConnection_ = connect(microphone, &AudioRecorder::chunk, this, &TranscriptionService::onChunk);
    audioErrorConnection_ = connect(microphone, &AudioRecorder::streamError, this, [](const QString& error) {
        transcriptionLog(QStringLiteral("recorder stream error: ") + error);
    });
    if (const std::optional<QString> error = microphone->start(AudioRecordingSettings {})) {
        fail(QStringLiteral("recorder_start_failed"), *error);
        return;
    }
    setState(TranscriptionState::recording);
}

void TranscriptionService::onChunk(const QByteArray& chunk)
{
    if (state_ != TranscriptionState::recording || !socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    socket_->sendBinaryMessage(chunk);
    const std::optional<double> level = levelOf(chunk);
    if (!level)
        return;
    QList<double> history = levels_.value();
    if (history.size() >= kLevelHistory)
        history.erase(history.begin(), history.begin() + (history.size() - kLevelHistory + 1));
    history.append(*level);
    levels_.setValue(std::move(history));

    if (*level > kSpeechThreshold) {
        if (!speechDetected_) {
            speechDetected_ = true;
            transcriptionLog(QStringLiteral("first speech detected (rms=%1)").arg(*level, 0, 'f', 4));
        }
        silenceTimer_ = clock_->singleShot(kSilenceTimeoutMs, this, [this] {
            transcriptionLog(QStringLiteral("silence timeout after speech — auto-stopping"));
            stop();
        });
    }
}

void TranscriptionService::stop()
{
    if (state_ != TranscriptionState::recording && state_ != TranscriptionState::connecting)
        return;
    setState(TranscriptionState::stopping);
    disconnect(audioConnection_);
    disconnect(audioErrorConnection_);
    if (recorder_)
        recorder_->stop();
    silenceTimer_.stop();
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->sendTextMessage(QStringLiteral(R"({"type":"stop"})"));
        armFinishTimer();
        return;
    }
    // The connection was still being made: no server holds anything of this dictation.
    tearDown();
    setState(TranscriptionState::idle);
}

void TranscriptionService::armFinishTimer()
{
    finishTimer_ = clock_->singleShot(kFinishTimeoutMs, this, [this] {
        if (state_ != TranscriptionState::stopping && state_ != TranscriptionState::transcribing)
            return;
        transcriptionLog(QStringLiteral("no close from the server within %1ms after stop; closing").arg(kFinishTimeoutMs));
        tearDown();
        setState(TranscriptionState::idle);
    });
}

void TranscriptionService::onSocketClosed()
{
    if (!socket_)
        return;
    // A connection that failed before the handshake (refused, unreachable, TLS) may report its close
    // before its error: it is a socket error, not a server's close.
    if (state_ == TranscriptionState::connecting && socket_->error() != QAbstractSocket::UnknownSocketError
        && socket_->error() != QAbstractSocket::RemoteHostClosedError) {
        const QString text = masked(socket_->errorString());
        transcriptionLog(QStringLiteral("WS error: ") + text);
        fail(QStringLiteral("ws_error"), text);
        return;
    }
    const int code = socket_->closeCode();
    const QString reason = masked(socket_->closeReason());
    transcriptionLog(QStringLiteral("WS closed by server code=%1 reason=\"%2\"").arg(code).arg(reason));
    switch (state_) {
    case TranscriptionState::connecting:
        fail(QStringLiteral("ws_closed_before_ready"),
             QStringLiteral("WS closed during handshake (code=%1 reason=\"%2\"). Likely an auth or backend routing problem.")
                 .arg(code)
                 .arg(reason));
        break;
    case TranscriptionState::recording:
    case TranscriptionState::stopping:
    case TranscriptionState::transcribing:
        tearDown();
        setState(TranscriptionState::idle);
        break;
    case TranscriptionState::idle:
    case TranscriptionState::error:
        break;
    }
}

void TranscriptionService::fail(const QString& code, const QString& message)
{
    transcriptionLog(QStringLiteral("FAIL ") + code + QStringLiteral(": ") + message);
    errorMessage_ = message;
    tearDown();
    setState(TranscriptionState::error);
}

void TranscriptionService::tearDown()
{
    disconnect(audioConnection_);
    disconnect(audioErrorConnection_);
    silenceTimer_.stop();
    readyTimer_.stop();
    finishTimer_.stop();
    if (recorder_)
        recorder_->stop();
    if (QWebSocket* socket = socket_.data()) {
        socket_ = nullptr;
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
        socket->deleteLater();
    }
    token_.clear();
}

void TranscriptionService::setState(TranscriptionState next)
{
    if (state_ == next)
        return;
    state_ = next;
    notifyListeners();
}

QString TranscriptionService::masked(QString text) const
{
    if (token_.isEmpty())
        return text;
    text.replace(token_, QStringLiteral("***"));
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(token_));
    if (encoded != token_)
        text.replace(encoded, QStringLiteral("***"));
    return text;
}
