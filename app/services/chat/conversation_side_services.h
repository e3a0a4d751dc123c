// Small services beside the assistant turn: the artifacts bound to a conversation and the conversations
// of a library document, the reply actions of one messaging thread, and the starter prompts of the home
// screen. Their requests pass suppressErrorToast: failures go to the debug console, never to the global
// toast; approve and decline of a thread's draft throw PendingActionApiError for the page to word.
#pragma once

#include "models/bound_artifact.h"
#include "models/pending_action_snapshot.h"
#include "toolkit/change_notifier.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ConversationArtifactService {
public:
    // GET /conversations/<id>/artifacts: "artifacts", else "data"."artifacts"; empty on any failure.
    static QCoro::Task<QList<BoundArtifact>> list(QString conversationId);
    // GET /documents/<id>/conversations: the string `conversationId` of every object in "data", in order.
    // Throws HttpFailure when the request fails, ServiceStateError ("Document conversations response
    // missing data.") when "data" is no list.
    static QCoro::Task<QStringList> conversationsForDocument(QString documentId);
};

// The recent direct-message reply actions of one messaging thread. Approve and decline change the draft
// at once (APPROVED / REJECTED, marked as changed locally) and put the earlier one back when the server
// refuses; a second decision on a draft whose first is on its way is ignored. After dispose nothing
// changes or notifies.
class PendingActionsForThreadService : public ChangeNotifier {
    Q_OBJECT
public:
    PendingActionsForThreadService(QString platform, QString threadId, QObject* parent = nullptr);
    ~PendingActionsForThreadService() override;

    QList<PendingActionSnapshot> items() const { return items_; }
    bool isLoaded() const { return loaded_; }
    bool isDisposed() const { return disposed_; }

    // Reloads the items; concurrent callers share one request. Listeners hear when it ends.
    QCoro::Task<> refresh();
    // Replaces the item with the same id in place, or appends it; a PENDING one marks the service loaded.
    void upsertSnapshot(const PendingActionSnapshot& snapshot);
    // POST /pending-actions/<id>/approve, then a refresh. Nothing for an unknown id or one being decided.
    // Throws PendingActionApiError ("Could not approve the draft") on refusal; once disposed, the
    // HttpFailure itself.
    QCoro::Task<> approve(QString id);
    // POST /pending-actions/<id>/reject with {reason} or {}; as approve, without a refresh after a refusal.
    QCoro::Task<> decline(QString id, std::optional<QString> reason = std::nullopt);
    bool isDeciding(const QString& id) const { return actionsInFlight_.contains(id); }
    void dispose();
    std::function<void()> disposeCallback();

private:
    QCoro::Task<> runRefresh();
    QCoro::Task<> decide(QString id, bool approving, std::optional<QString> reason);
    void replaceSnapshot(const PendingActionSnapshot& snapshot);

    QString platform_;
    QString threadId_;
    QList<PendingActionSnapshot> items_;
    bool loaded_ = false;
    bool disposed_ = false;
    QSet<QString> actionsInFlight_;
    struct Flight;
    std::shared_ptr<Flight> refreshInFlight_;
};

struct InteractionPreset {
    QString label;
    QString prompt;
    friend bool operator==(const InteractionPreset&, const InteractionPreset&) = default;
};

struct StarterPromptsReply {
    QList<InteractionPreset> prompts;
    bool refreshing = false;
};

// The starter prompts shown before the user typed anything; cleared on a team switch and on sign-out.
// A load runs once until cleared (concurrent and forced calls share the one in flight). An answer
// saying "refreshing" schedules one follow-up fetch kFollowUpDelayMs later on the store's clock; the
// follow-up never schedules another. A clear bumps the generation: answers of an older one are dropped
// and its follow-up cancelled. Failures are logged; the prompts and the loaded flag stay as they were.
// Tests: tests/composer/starter_prompts_test.cpp (the stand-in service and a fake clock).
class StarterPromptsStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFollowUpDelayMs = 8000;
    using Fetcher = std::function<QCoro::Task<StarterPromptsReply>()>;

    static StarterPromptsStore& instance();
    explicit StarterPromptsStore(QObject* parent = nullptr);

    ValueNotifier<QList<InteractionPreset>>& prompts() { return prompts_; }
    bool isLoaded() const { return loaded_; }
    int generation() const { return generation_; }

    // Nothing when loaded (unless forced); the load in flight when there is one; else a new run.
    QCoro::Task<> load(bool force = false);
    // Drops the prompts, the load in flight and the follow-up; replies still on the way are dropped.
    void clear();

    // At most four presets whose label and prompt are non-blank texts, trimmed; from "data" when a map.
    static QList<InteractionPreset> parseStarterPrompts(const QJsonValue& body);
    static bool parseRefreshing(const QJsonValue& body);
    static QCoro::Task<StarterPromptsReply> fetchFromApi();

    // Seams (tests).
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

private:
    QCoro::Task<> run(int generation, bool followUp);

    ValueNotifier<QList<InteractionPreset>> prompts_;
    bool loaded_ = false;
    int generation_ = 0;
    struct Flight;
    std::shared_ptr<Flight> loadInFlight_;
    ClockTimer followUp_;
    Fetcher fetcher_;
    Clock* clock_;
};
