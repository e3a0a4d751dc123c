// The files and references of conversations on the general API host:
// - GET /conversations/:id/artifacts answers {"artifacts": [...]} in the envelope: the files bound to the
//   conversation, newest first; the demo conversation "demo-conversation" has four, any other none.
// - DELETE /conversations/:cid/artifacts/:aid drops one binding (404 when the conversation has no such file).
// - GET /conversations/:id/references answers the list of references; the demo conversation starts with the
//   e-mail thread it was opened from.
// - POST /conversations/:id/references binds one more ("kind" and a non-empty "refKey" needed, else 422) and
//   answers it with its "id" and "boundAt".
// Bindings live as long as the service: each seeded service starts from the demo data.
#include "local_service_seeds.h"
#include "seed_conversation_refs.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

struct SeedConversationRefsState {
    QHash<QString, QJsonArray> artifacts;
    QHash<QString, QJsonArray> references;
    int nextReference = 1;
};

QJsonObject seedConversationRefsFile(const QString& id, const QString& kind, const QString& fileName, const QString& role,
    qint64 secondsAgo)
{
    return QJsonObject {
        { "artifactId", id },
        { "kind", kind },
        { "fileName", fileName },
        { "role", role },
        { "downloadUrl", QStringLiteral("https://files.example.com/demo/") + fileName },
        { "boundAt", QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs) },
    };
}

std::shared_ptr<SeedConversationRefsState> seedConversationRefsDemo()
{
    using namespace seed_conversation_refs;
    auto state = std::make_shared<SeedConversationRefsState>();
    state->artifacts.insert(kDemoConversationId, QJsonArray {
        seedConversationRefsFile(kDemoFileIds[0], "markdown", kDemoFileNames[0], "CREATED", 4 * 60),
        seedConversationRefsFile(kDemoFileIds[1], "csv", kDemoFileNames[1], "REFERENCED", 3 * 3600),
        seedConversationRefsFile(kDemoFileIds[2], "image", kDemoFileNames[2], "DERIVED", 2 * 86400),
        seedConversationRefsFile(kDemoFileIds[3], "pdf", kDemoFileNames[3], "CREATED", 40 * 86400),
    });
    state->references.insert(kDemoConversationId, QJsonArray {
        QJsonObject {
            { "id", "ref-demo-1" },
            { "kind", "email_thread" },
            { "refKey", kDemoReferenceKey },
            { "label", kDemoReferenceLabel },
            { "role", "OPENED_FROM" },
            { "boundAt", QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs) },
        },
    });
    return state;
}

} // namespace

void seedConversationRefs(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = seedConversationRefsDemo();
    service.route("GET", "/conversations/:id/artifacts", [state](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "artifacts", state->artifacts.value(request.param("id")) } });
    });
    service.route("DELETE", "/conversations/:cid/artifacts/:aid", [state](const StandInRequest& request, StandInReply& reply) {
        QJsonArray& files = state->artifacts[request.param("cid")];
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (files.at(i).toObject().value("artifactId").toString() == request.param("aid")) {
                files.removeAt(i);
                reply.sendData(QJsonObject { { "removed", true } });
                return;
            }
        }
        reply.sendError(404, QStringLiteral("This file is not bound to the conversation."));
    });
    service.route("GET", "/conversations/:id/references", [state](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(state->references.value(request.param("id")));
    });
    service.route("POST", "/conversations/:id/references", [state](const StandInRequest& request, StandInReply& reply) {
        QJsonObject reference = request.json().toObject();
        if (!reference.value("kind").isString() || reference.value("refKey").toString().isEmpty()) {
            reply.sendError(422, QStringLiteral("A reference needs a kind and a key."));
            return;
        }
        reference.insert("id", QStringLiteral("ref-%1").arg(state->nextReference++));
        reference.insert("boundAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        state->references[request.param("id")].append(reference);
        reply.sendData(reference, 201);
    });
}
