#include "services/chat/conversation_side_services.h"

#include "services/chat/conversation_service.h"
#include "services/chat/pending_action_api_error.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace {

QString sideServicesFailure(const HttpResponse& response)
{
    return toWire(response.error) + (response.hasStatus() ? QStringLiteral(" (status %1)").arg(response.status) : QString())
        + (response.errorText.isEmpty() ? QString() : QStringLiteral(": ") + response.errorText);
}

QList<BoundArtifact> sideServicesArtifactsFailed(const QString& conversationId, const QString& error)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationArtifactService] list(") + conversationId + QStringLiteral(") failed: ") + error;
    return {};
}

HttpRequestOptions sideServicesQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

} // namespace

QCoro::Task<QList<BoundArtifact>> ConversationArtifactService::list(QString conversationId)
{
    const QString path = ConversationService::conversationPath(conversationId) + QStringLiteral("/artifacts");
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), sideServicesQuietOptions());
    if (!response.isSuccess())
        co_return sideServicesArtifactsFailed(conversationId, sideServicesFailure(response));
    const QJsonObject body = response.object();
    QJsonArray list;
    if (body.value(QStringLiteral("artifacts")).isArray())
        list = body.value(QStringLiteral("artifacts")).toArray();
    else if (body.value(QStringLiteral("data")).toObject().value(QStringLiteral("artifacts")).isArray())
        list = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("artifacts")).toArray();
    QString error;
    const auto artifacts = BoundArtifact::listFromJson(list, &error);
    if (!artifacts)
        co_return sideServicesArtifactsFailed(conversationId, error);
    co_return *artifacts;
}

QCoro::Task<QStringList> ConversationArtifactService::conversationsForDocument(QString documentId)
{
    const QString path = QStringLiteral("/documents/") + url::pathSegment(documentId) + QStringLiteral("/conversations");
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), sideServicesQuietOptions());
    HttpFailure::throwIfFailed(response);
    const QJsonValue body = response.data();
    if (!body.isObject() || !body.toObject().value(QStringLiteral("data")).isArray())
        throw ServiceStateError(QStringLiteral("Document conversations response missing data."));
    QStringList ids;
    for (const QJsonValue& entry : body.toObject().value(QStringLiteral("data")).toArray()) {
        const QJsonValue id = entry.toObject().value(QStringLiteral("conversationId"));
        if (entry.isObject() && id.isString())
            ids.append(id.toString());
    }
    co_return ids;
}

struct PendingActionsForThreadService::Flight {
    Completer<bool> done;
};

PendingActionsForThreadService::PendingActionsForThreadService(QString platform, QString threadId, QObject* parent)
    : ChangeNotifier(parent)
    , platform_(std::move(platform))
    , threadId_(std::move(threadId))
{
}

PendingActionsForThreadService::~PendingActionsForThreadService() { dispose(); }

void PendingActionsForThreadService::dispose()
{
    disposed_ = true;
    actionsInFlight_.clear();
}

QCoro::Task<> PendingActionsForThreadService::refresh()
{
    if (disposed_)
        co_return;
    if (refreshInFlight_) {
        const auto flight = refreshInFlight_;
        co_await flight->done.wait();
        co_return;
    }
    const auto flight = std::make_shared<Flight>();
    refreshInFlight_ = flight;
    co_await runRefresh();
}

QCoro::Task<> PendingActionsForThreadService::runRefresh()
{
    QPointer<PendingActionsForThreadService> self(this);
    const auto flight = refreshInFlight_;
    HttpRequestOptions options = sideServicesQuietOptions();
    options.query = {
        { QStringLiteral("actionType"), QStringLiteral("DM_REPLY") },
        { QStringLiteral("threadId"), threadId_ },
        { QStringLiteral("platform"), platform_ },
        { QStringLiteral("status"), QStringLiteral("PENDING,APPROVED,EXECUTED,FAILED,REJECTED,EXPIRED,SUPERSEDED") },
        { QStringLiteral("limit"), QStringLiteral("10") },
    };
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/pending-actions")), options);
    if (!self) {
        flight->done.complete(true);
        co_return;
    }
    if (!disposed_) {
        if (!response.isSuccess()) {
            qCDebug(lcChat).noquote() << QStringLiteral("[PendingActionsForThreadService] refresh failed: ") + sideServicesFailure(response);
        } else if (ApiEnvelope::isSuccess(response.data())) {
            QList<PendingActionSnapshot> items;
            for (const QJsonValue& item : response.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray()) {
                if (item.isObject())
                    items.append(PendingActionSnapshot::fromJson(item.toObject()));
            }
            items_ = items;
            loaded_ = true;
            notifyListeners();
        }
    }
    refreshInFlight_.reset();
    flight->done.complete(true);
    if (!disposed_)
        notifyListeners();
}

void PendingActionsForThreadService::upsertSnapshot(const PendingActionSnapshot& snapshot)
{
    if (disposed_)
        return;
    if (snapshot.status == QLatin1String("PENDING"))
        loaded_ = true;
    replaceSnapshot(snapshot);
}

void PendingActionsForThreadService::replaceSnapshot(const PendingActionSnapshot& snapshot)
{
    if (disposed_)
        return;
    QList<PendingActionSnapshot> next;
    next.reserve(items_.size() + 1);
    bool replaced = false;
    for (const PendingActionSnapshot& item : items_) {
        if (item.id == snapshot.id) {
            next.append(snapshot);
            replaced = true;
        } else {
            next.append(item);
        }
    }
    if (!replaced)
        next.append(snapshot);
    items_ = next;
    notifyListeners();
}

std::function<void()> PendingActionsForThreadService::disposeCallback()
{
    QPointer<PendingActionsForThreadService> self(this);
    return [self] {
        if (self)
            self->dispose();
    };
}

QCoro::Task<> PendingActionsForThreadService::approve(QString id)
{
    co_await decide(std::move(id), true, std::nullopt);
}

QCoro::Task<> PendingActionsForThreadService::decline(QString id, std::optional<QString> reason)
{
    co_await decide(std::move(id), false, std::move(reason));
}

QCoro::Task<> PendingActionsForThreadService::decide(QString id, bool approving, std::optional<QString> reason)
{
    if (disposed_ || actionsInFlight_.contains(id))
        co_return;
    const auto found = std::find_if(items_.cbegin(), items_.cend(), [&](const PendingActionSnapshot& item) { return item.id == id; });
    if (found == items_.cend())
        co_return;
    const PendingActionSnapshot previous = *found;
    actionsInFlight_.insert(id);
    replaceSnapshot(previous.copyWith(approving ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED")));

    QPointer<PendingActionsForThreadService> self(this);
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(id)
        + (approving ? QStringLiteral("/approve") : QStringLiteral("/reject"));
    QJsonObject body;
    if (!approving && reason)
        body.insert(QStringLiteral("reason"), *reason);
    HttpResponse response;
    if (approving)
        response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), HttpBody(), sideServicesQuietOptions());
    else
        response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, sideServicesQuietOptions());
    if (!self)
        co_return;
    if (response.isSuccess()) {
        if (!disposed_)
            co_await refresh();
        if (self)
            actionsInFlight_.remove(id);
        co_return;
    }
    actionsInFlight_.remove(id);
    const HttpFailure failure(response);
    if (disposed_)
        throw failure;
    replaceSnapshot(previous);
    if (approving)
        QCoro::connect(refresh(), this, [] {});
    const QString verb = approving ? QStringLiteral("approve") : QStringLiteral("decline");
    qCDebug(lcChat).noquote() << QStringLiteral("[PendingActionsForThreadService] %1 failed: ").arg(verb) + QString::fromUtf8(failure.what());
    throw PendingActionApiError::fromHttpError(failure, QStringLiteral("Could not %1 the draft").arg(verb));
}

struct StarterPromptsStore::Flight {
    Completer<bool> done;
};

StarterPromptsStore& StarterPromptsStore::instance()
{
    static auto* store = new StarterPromptsStore();
    return *store;
}

StarterPromptsStore::StarterPromptsStore(QObject* parent)
    : QObject(parent)
    , fetcher_(&StarterPromptsStore::fetchFromApi)
    , clock_(&Clock::system())
{
}

QList<InteractionPreset> StarterPromptsStore::parseStarterPrompts(const QJsonValue& body)
{
    QList<InteractionPreset> presets;
    if (!body.isObject())
        return presets;
    const QJsonObject data = body.toObject().value(QStringLiteral("data")).isObject()
        ? body.toObject().value(QStringLiteral("data")).toObject()
        : body.toObject();
    for (const QJsonValue& element : data.value(QStringLiteral("prompts")).toArray()) {
        const QJsonObject item = element.toObject();
        const QJsonValue labelValue = item.value(QStringLiteral("label"));
        const QJsonValue promptValue = item.value(QStringLiteral("prompt"));
        if (!labelValue.isString() || !promptValue.isString() || labelValue.toString().trimmed().isEmpty()
            || promptValue.toString().trimmed().isEmpty())
            continue;
        presets.append({ labelValue.toString().trimmed(), promptValue.toString().trimmed() });
        if (presets.size() == 4)
            break;
    }
    return presets;
}

bool StarterPromptsStore::parseRefreshing(const QJsonValue& body)
{
    if (!body.isObject())
        return false;
    const QJsonObject data = body.toObject().value(QStringLiteral("data")).isObject()
        ? body.toObject().value(QStringLiteral("data")).toObject()
        : body.toObject();
    return data.value(QStringLiteral("refreshing")) == QJsonValue(true);
}

QCoro::Task<StarterPromptsReply> StarterPromptsStore::fetchFromApi()
{
    HttpRequestOptions options = sideServicesQuietOptions();
    options.headers.append({ QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json") });
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/dashboard/starter-prompts")), options);
    if (!response.isSuccess())
        throw std::runtime_error(sideServicesFailure(response).toStdString());
    const QJsonValue body = response.data();
    co_return StarterPromptsReply { parseStarterPrompts(body), parseRefreshing(body) };
}

QCoro::Task<> StarterPromptsStore::load(bool force)
{
    if (loaded_ && !force)
        co_return;
    if (loadInFlight_) {
        const auto flight = loadInFlight_;
        co_await flight->done.wait();
        co_return;
    }
    const auto flight = std::make_shared<Flight>();
    loadInFlight_ = flight;
    QPointer<StarterPromptsStore> self(this);
    co_await run(generation_, false);
    if (self && loadInFlight_ == flight)
        loadInFlight_.reset();
    flight->done.complete(true);
}

QCoro::Task<> StarterPromptsStore::run(int generation, bool followUp)
{
    QPointer<StarterPromptsStore> self(this);
    StarterPromptsReply reply;
    try {
        reply = co_await fetcher_();
    } catch (const std::exception& error) {
        if (self)
            qCDebug(lcChat).noquote() << QStringLiteral("[StarterPrompts] load failed: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self || generation != generation_)
        co_return; // cleared meanwhile (team switch, sign-out)
    prompts_.setValue(reply.prompts);
    loaded_ = true;
    if (reply.refreshing && !followUp) {
        followUp_ = clock_->singleShot(kFollowUpDelayMs, this, [this, generation] {
            if (generation == generation_)
                QCoro::connect(run(generation, true), this, [] {});
        });
    }
}

void StarterPromptsStore::clear()
{
    followUp_.stop();
    ++generation_;
    loadInFlight_.reset();
    loaded_ = false;
    prompts_.setValue({});
}
