// Sends one instruction from the artifact panel or a studio editor to the assistant as a background run:
// checks that the conversation is free (GET /conversation/<id>/run-status on the assistant host, 5 s),
// posts the run to /conversation/respond as an event stream, reads the stream only until the server
// names the conversation that took the run (its `{"type":"meta","conversationId":...}` event) and then
// closes the connection, leaving the run to the server. A run that started a new conversation has the
// artifact bound to that conversation.
//
// Outcomes of `send`: busy (the conversation is still answering; nothing posted), gone (the conversation
// no longer exists; nothing posted), or sent (the conversation that took the run, and whether binding
// the artifact to a new conversation failed). Failures reach the caller: `PanelSendUncertain` when the
// run may or may not have reached the server (no answer within 30 s, a broken stream, "[DONE]" or the
// end before any meta event), `PanelRunRefused` ("Run was refused: <status>") for an answer other than
// 200, and transport failures before any answer. A run status that cannot be told counts as free.
//
// The three operations are seams given at construction; empty ones take the real requests. The default
// binder is `ArtifactIO::bindArtifactOrThrow` unless `setDefaultBinder` put another in place.
//
// Tests: `tests/panel_handoff/` (against the stand-in's assistant host, `tests/support/seed_panel_run.h`).
#pragma once

#include "models/bound_artifact.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

// One instruction to send.
struct PanelRun {
    std::optional<QString> conversationId; // none: start a new conversation
    QString instruction;
    std::optional<QString> activeArtifactId;
    std::optional<QString> fingerprint;
    std::optional<QStringList> attachedArtifactIds;
};

struct PanelSendResult {
    bool busy = false;
    bool gone = false;
    std::optional<QString> conversationId;
    bool bindFailed = false;

    static PanelSendResult busyResult() { return { .busy = true }; }
    static PanelSendResult goneResult() { return { .gone = true }; }
    static PanelSendResult sent(QString conversationId, bool bindFailed = false)
    {
        return { .conversationId = std::move(conversationId), .bindFailed = bindFailed };
    }
    friend bool operator==(const PanelSendResult&, const PanelSendResult&) = default;
};

// The run may or may not have reached the server.
class PanelSendUncertain : public std::runtime_error {
public:
    PanelSendUncertain() : std::runtime_error("The run may not have reached the server") {}
};

// The respond endpoint answered with a status other than 200.
class PanelRunRefused : public std::runtime_error {
public:
    explicit PanelRunRefused(int status)
        : std::runtime_error(QStringLiteral("Run was refused: %1").arg(status).toStdString())
        , status_(status)
    {
    }
    int status() const { return status_; }

private:
    int status_;
};

enum class RunState { active, idle, gone, unknown };

// Reads an event stream chunk by chunk for the meta event that names the conversation. Lines are only
// looked at once complete; "[DONE]" ends the reading without an id.
class PanelMetaReader {
public:
    enum class Outcome { reading, found, done };
    // Feeds one chunk; found: `conversationId()` holds the id.
    Outcome feed(const QString& chunk);
    Outcome outcome() const { return outcome_; }
    std::optional<QString> conversationId() const { return conversationId_; }

private:
    QString carry_;
    Outcome outcome_ = Outcome::reading;
    std::optional<QString> conversationId_;
};

class PanelRunSender {
public:
    using PostAndDetach = std::function<QCoro::Task<QString>(PanelRun run)>;
    using AskRunStatus = std::function<QCoro::Task<RunState>(QString conversationId)>;
    // Completes, or throws when the binding failed.
    using BindArtifact = std::function<QCoro::Task<>(QString conversationId, BoundArtifact artifact)>;

    static constexpr qint64 kRunStatusTimeoutMs = 5000;
    static constexpr qint64 kPostTimeoutMs = 30000;

    struct Operations {
        PostAndDetach postAndDetach;
        AskRunStatus askRunStatus;
        BindArtifact bindArtifact;
    };

    explicit PanelRunSender(Operations operations = {});

    QCoro::Task<PanelSendResult> send(PanelRun run, std::optional<BoundArtifact> binding = std::nullopt);

    // The real requests.
    static QCoro::Task<QString> postAndDetach(PanelRun run);
    static QCoro::Task<RunState> askRunStatus(QString conversationId);
    // The JSON body of a post: history, command, conversationId, activeArtifactId, fingerprint (null when
    // none), attachedArtifactIds only when not empty.
    static QByteArray requestBody(const PanelRun& run);
    // The conversation id the stream's chunks announce, or none.
    static std::optional<QString> metaConversationId(const QStringList& chunks);

    static void setDefaultBinder(BindArtifact binder);
    static const BindArtifact& defaultBinder();

private:
    Operations operations_;
};
