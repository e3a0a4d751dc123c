#include "services/panel_run_sender.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/chat/chat_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <memory>

namespace {

PanelRunSender::BindArtifact& panelRunDefaultBinder()
{
    static PanelRunSender::BindArtifact binder = [](QString conversationId, BoundArtifact artifact) {
        return ArtifactIO::bindArtifactOrThrow(std::move(conversationId), std::move(artifact));
    };
    return binder;
}

QString panelRunLine(const QString& text) { return QStringLiteral("[PanelRunSender] ") + text; }

} // namespace

PanelMetaReader::Outcome PanelMetaReader::feed(const QString& chunk)
{
    if (outcome_ != Outcome::reading)
        return outcome_;
    QStringList pieces = (carry_ + chunk).split(QLatin1Char('\n'));
    carry_ = pieces.takeLast();
    for (const QString& piece : pieces) {
        const QString line = piece.trimmed();
        if (!line.startsWith(QLatin1String("data:")))
            continue;
        const QString data = line.mid(5).trimmed();
        if (data == QLatin1String("[DONE]")) {
            outcome_ = Outcome::done;
            return outcome_;
        }
        const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject event = document.object();
        const QJsonValue id = event.value(QStringLiteral("conversationId"));
        if (event.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("meta")) && id.isString()) {
            conversationId_ = id.toString();
            outcome_ = Outcome::found;
            return outcome_;
        }
    }
    return outcome_;
}

std::optional<QString> PanelRunSender::metaConversationId(const QStringList& chunks)
{
    PanelMetaReader reader;
    for (const QString& chunk : chunks) {
        if (reader.feed(chunk) != PanelMetaReader::Outcome::reading)
            break;
    }
    return reader.conversationId();
}

PanelRunSender::PanelRunSender(Operations operations)
    : operations_(std::move(operations))
{
    if (!operations_.postAndDetach)
        operations_.postAndDetach = &PanelRunSender::postAndDetach;
    if (!operations_.askRunStatus)
        operations_.askRunStatus = &PanelRunSender::askRunStatus;
    if (!operations_.bindArtifact) {
        operations_.bindArtifact = [](QString conversationId, BoundArtifact artifact) -> QCoro::Task<> {
            const BindArtifact binder = defaultBinder();
            if (!binder)
                throw std::runtime_error("No artifact binder is set");
            co_await binder(std::move(conversationId), std::move(artifact));
        };
    }
}

void PanelRunSender::setDefaultBinder(BindArtifact binder) { panelRunDefaultBinder() = std::move(binder); }

const PanelRunSender::BindArtifact& PanelRunSender::defaultBinder() { return panelRunDefaultBinder(); }

QCoro::Task<PanelSendResult> PanelRunSender::send(PanelRun run, std::optional<BoundArtifact> binding)
{
    // Copies: the sender may go away while a step waits.
    const Operations operations = operations_;
    if (run.conversationId) {
        const RunState state = co_await operations.askRunStatus(*run.conversationId);
        if (state == RunState::active)
            co_return PanelSendResult::busyResult();
        if (state == RunState::gone)
            co_return PanelSendResult::goneResult();
    }
    const bool startsNew = !run.conversationId.has_value();
    const QString conversationId = co_await operations.postAndDetach(run);
    bool bindFailed = false;
    if (startsNew && binding) {
        try {
            co_await operations.bindArtifact(conversationId, *binding);
        } catch (const std::exception& error) {
            bindFailed = true;
            qCDebug(lcChat).noquote() << panelRunLine(QStringLiteral("binding to the new conversation failed: ") + QString::fromUtf8(error.what()));
        } catch (...) {
            bindFailed = true;
        }
    }
    co_return PanelSendResult::sent(conversationId, bindFailed);
}

QByteArray PanelRunSender::requestBody(const PanelRun& run)
{
    const QString command = run.instruction.trimmed();
    OrderedJsonArray history;
    history.append(OrderedJsonObject { { QStringLiteral("role"), QStringLiteral("user") }, { QStringLiteral("content"), command } });
    const auto orNull = [](const std::optional<QString>& value) { return value ? OrderedJsonValue(*value) : OrderedJsonValue(nullptr); };
    OrderedJsonObject body;
    body.insert(QStringLiteral("history"), history);
    body.insert(QStringLiteral("command"), command);
    body.insert(QStringLiteral("conversationId"), orNull(run.conversationId));
    body.insert(QStringLiteral("activeArtifactId"), orNull(run.activeArtifactId));
    body.insert(QStringLiteral("fingerprint"), orNull(run.fingerprint));
    if (run.attachedArtifactIds && !run.attachedArtifactIds->isEmpty())
        body.insert(QStringLiteral("attachedArtifactIds"), *run.attachedArtifactIds);
    return body.toJson();
}

QCoro::Task<RunState> PanelRunSender::askRunStatus(QString conversationId)
{
    const auto failed = [](const QString& error) {
        qCDebug(lcChat).noquote() << panelRunLine(QStringLiteral("run-status check failed: ") + error);
        return RunState::unknown;
    };
    const std::optional<HttpHeaders> auth = co_await ChatService::authHeadersForRespond();
    HttpClient client;
    client.setClock(&ApiHttpClient::instance().clock());
    HttpRequestOptions options;
    options.headers = auth.value_or(HttpHeaders {});
    options.extras.suppressErrorToast = true;
    options.connectTimeoutMs = kRunStatusTimeoutMs;
    options.sendTimeoutMs = kRunStatusTimeoutMs;
    options.receiveTimeoutMs = kRunStatusTimeoutMs;
    options.maxResponseBytes = ApiHttpClient::kMaxResponseBytes;
    const HttpResponse response = co_await client.get(ChatService::runStatusUri(conversationId), options);
    if (response.status == 404)
        co_return RunState::gone;
    if (!response.hasStatus())
        co_return failed(response.failureText());
    if (response.status != 200)
        co_return RunState::unknown;
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parse);
    if (parse.error != QJsonParseError::NoError)
        co_return failed(parse.errorString());
    const QJsonValue data = document.isObject() ? document.object().value(QStringLiteral("data")) : QJsonValue();
    if (!data.isObject())
        co_return RunState::unknown;
    const QJsonValue active = data.toObject().value(QStringLiteral("active"));
    if (active.isUndefined() || active.isNull())
        co_return RunState::unknown;
    if (!active.isBool())
        co_return failed(QStringLiteral("data.active is not a flag"));
    co_return active.toBool() ? RunState::active : RunState::idle;
}

QCoro::Task<QString> PanelRunSender::postAndDetach(PanelRun run)
{
    const std::optional<HttpHeaders> auth = co_await ChatService::authHeadersForRespond();
    Clock& clock = ApiHttpClient::instance().clock();
    // One client per send: dropping it at the end closes the connection; the run goes on on the server.
    auto client = std::make_unique<HttpClient>();
    client->setClock(&clock);

    HttpRequestOptions options;
    options.headers = auth.value_or(HttpHeaders {});
    options.headers.append({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
    options.headers.append({ QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream") });
    if (run.conversationId)
        options.headers.append({ QByteArrayLiteral("x-conversation-id"), run.conversationId->toUtf8() });
    options.extras.suppressErrorToast = true;
    options.connectTimeoutMs = 0;
    options.sendTimeoutMs = 0;
    options.receiveTimeoutMs = 0;
    options.maxResponseBytes = ApiHttpClient::kMaxResponseBytes;
    auto abort = std::make_shared<HttpAbortHandle>();
    options.abortHandle = abort;
    auto reader = std::make_shared<PanelMetaReader>();
    auto decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf8);
    options.onBodyChunk = [reader, decoder](const QByteArray& chunk) {
        const QString text = decoder->decode(chunk);
        return reader->feed(text) == PanelMetaReader::Outcome::reading;
    };

    auto timedOut = std::make_shared<bool>(false);
    ClockTimer limit = clock.singleShot(kPostTimeoutMs, nullptr, [abort, timedOut] {
        *timedOut = true;
        abort->abort();
    });
    const HttpResponse response = co_await client->post(ChatService::respondUri(), HttpBody::raw(requestBody(run), "application/json"), options);
    limit.stop();

    if (reader->outcome() == PanelMetaReader::Outcome::found)
        co_return *reader->conversationId();
    if (*timedOut) {
        qCDebug(lcChat).noquote() << panelRunLine(QStringLiteral("no conversation named within 30 s"));
        throw PanelSendUncertain();
    }
    if (response.hasStatus() && response.status != 200)
        throw PanelRunRefused(response.status);
    if (!response.hasStatus())
        throw HttpFailure(response);
    qCDebug(lcChat).noquote() << panelRunLine(reader->outcome() == PanelMetaReader::Outcome::done
                                                  ? QStringLiteral("the stream ended before naming a conversation")
                                                  : QStringLiteral("no conversation named: ") + response.failureText());
    throw PanelSendUncertain();
}
