// The direct-message inboxes on the general API host: a Facebook page ("Harbour Lane Coffee"), the
// Instagram account linked to it and a WhatsApp number, with a few threads each.
// - GET /sm-accounts/:userId?category=SOCIAL|WHATSAPP: the connected accounts ({"accounts": [...]});
//   SOCIAL also lists the owner's Facebook profile (metadata "pages"), which the inbox leaves out.
// - GET /social-messaging/conversations?platform&pageId&igAccountId&limit: the threads of that page or
//   Instagram account, newest first; GET .../:cid/messages the messages of one, newest first;
//   POST .../:cid/reply adds the message to the thread.
// - GET /whatsapp/messaging/conversations?limit, GET .../:phone/messages, POST .../:phone/reply: the
//   same for WhatsApp, threads keyed by phone number. The thread of seed_messaging::kClosedWhatsAppThread
//   refuses replies with 422, "outcome": "window_closed".
// - GET /connections/vendor-accounts: the vendor catalogue ({"vendors": [...]}) with the "meta" vendor, whose
//   one login connection carries the page's Messenger product (on) and the Instagram account's direct
//   messages (off: seed_messaging::kMessagesOffProduct), so Instagram threads offer "You" alone.
// Times are relative to the moment the service started; unknown threads answer 404.
#include "seed_messaging.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

struct SeedMessagingThread {
    QString platform; // "facebook", "instagram", "whatsapp"
    QString owner;    // the page id, the Instagram account id, or "self"
    QJsonObject conversation;
    QJsonArray messages; // newest first
};

struct SeedMessagingState {
    QList<SeedMessagingThread> threads;
    int replies = 0;
};

QString seedMessagingAgo(const QDateTime& start, qint64 minutes)
{
    return start.addSecs(-minutes * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"));
}

QJsonObject seedMessagingPerson(const QString& id, const QString& name, bool username = false)
{
    return QJsonObject { { QStringLiteral("id"), id }, { username ? QStringLiteral("username") : QStringLiteral("name"), name } };
}

// `lines`: {from id, text, minutes ago}, oldest first; the thread's snippet and time are its last line.
SeedMessagingThread seedMessagingThread(const QDateTime& start, const QString& platform, const QString& owner, const QString& id,
                                        const QJsonObject& business, const QJsonObject& customer, int unread,
                                        const QList<std::tuple<bool, QString, qint64>>& lines)
{
    SeedMessagingThread thread { platform, owner, {}, {} };
    int number = 0;
    for (const auto& [fromBusiness, text, minutes] : lines) {
        const QJsonObject from = fromBusiness ? business : customer;
        const QJsonObject to = fromBusiness ? customer : business;
        thread.messages.prepend(QJsonObject { { QStringLiteral("id"), QStringLiteral("%1-m%2").arg(id).arg(++number) },
                                              { QStringLiteral("message"), text },
                                              { QStringLiteral("created_time"), seedMessagingAgo(start, minutes) },
                                              { QStringLiteral("from"), from },
                                              { QStringLiteral("to"), QJsonObject { { QStringLiteral("data"), QJsonArray { to } } } } });
    }
    const auto& [lastFromBusiness, lastText, lastMinutes] = lines.last();
    Q_UNUSED(lastFromBusiness)
    thread.conversation = QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("snippet"), lastText },
        { QStringLiteral("updated_time"), seedMessagingAgo(start, lastMinutes) },
        { QStringLiteral("unread_count"), unread },
        { QStringLiteral("message_count"), int(lines.size()) },
        { QStringLiteral("participants"), QJsonObject { { QStringLiteral("data"), QJsonArray { business, customer } } } },
    };
    return thread;
}

QList<SeedMessagingThread> seedMessagingThreads()
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QJsonObject page = seedMessagingPerson(seed_messaging::kPageId, QStringLiteral("Harbour Lane Coffee"));
    const QJsonObject insta = seedMessagingPerson(seed_messaging::kIgAccountId, QStringLiteral("harbourlanecoffee"), true);
    const QJsonObject whatsapp = seedMessagingPerson(QStringLiteral("self"), QStringLiteral("Harbour Lane Coffee"));
    const QString ig = QString::fromLatin1(seed_messaging::kIgAccountId);
    return {
        seedMessagingThread(start, "facebook", seed_messaging::kPageId, seed_messaging::kFacebookThread, page,
                            seedMessagingPerson("psid-dana", "Dana Whitfield"), 2,
                            { { false, "Hi! Are you open on Sunday?", 190 },
                              { true, "We are, 8 until 2.", 180 },
                              { false, "Great. Do you have oat milk?", 6 },
                              { false, "And is there parking nearby?", 4 } }),
        seedMessagingThread(start, "facebook", seed_messaging::kPageId, "fb-lakeside", page,
                            seedMessagingPerson("psid-lakeside", "Lakeside Bakery"), 0,
                            { { false, "Could we supply your pastries from next month?", 60 * 30 },
                              { true, "Happy to talk. Could you send a price list?", 60 * 29 } }),
        seedMessagingThread(start, "instagram", ig, "ig-sam", insta, seedMessagingPerson("igsid-sam", "sam.loves.latte", true), 1,
                            { { false, "Loved the photos from the lakefront market!", 35 } }),
        seedMessagingThread(start, "instagram", ig, "ig-noor", insta, seedMessagingPerson("igsid-noor", "Noor Haddad"), 0,
                            { { false, "Do you do gift cards?", 60 * 26 }, { true, "Yes, at the counter or online.", 60 * 25 } }),
        seedMessagingThread(start, "whatsapp", "self", "+1 555 0142", whatsapp, seedMessagingPerson("+1 555 0142", "Priya Natarajan"), 1,
                            { { false, "Is the back room free on Saturday afternoon?", 15 } }),
        seedMessagingThread(start, "whatsapp", "self", seed_messaging::kClosedWhatsAppThread, whatsapp,
                            seedMessagingPerson(seed_messaging::kClosedWhatsAppThread, "Tom Becker"), 0,
                            { { false, "Thanks for the birthday cake!", 60 * 24 * 8 } }),
    };
}

QJsonArray seedMessagingAccounts(const QString& category)
{
    if (category == QLatin1String("WHATSAPP")) {
        return { QJsonObject { { "id", "acc-wa" }, { "platform", "WHATSAPP" }, { "platformUserId", "wa-harbour" },
                               { "displayName", "Harbour Lane WhatsApp" }, { "accountStatus", "ACTIVE" },
                               { "metadata", QJsonObject { { "phoneNumbers", QJsonArray { QJsonObject { { "displayPhoneNumber", "+1 555 0100" } } } } } } } };
    }
    return {
        QJsonObject { { "id", "acc-fb-profile" }, { "platform", "FACEBOOK" }, { "platformUserId", "fb-owner" },
                      { "displayName", "Alex Morgan" },
                      { "metadata", QJsonObject { { "pages", QJsonArray { QJsonObject { { "id", seed_messaging::kPageId } } } } } } },
        QJsonObject { { "id", "acc-fb-page" }, { "platform", "FACEBOOK" }, { "platformUserId", seed_messaging::kPageId },
                      { "displayName", "Harbour Lane Coffee" }, { "accountStatus", "ACTIVE" } },
        QJsonObject { { "id", "acc-ig" }, { "platform", "INSTAGRAM" }, { "platformUserId", seed_messaging::kIgAccountId },
                      { "username", "harbourlanecoffee" }, { "accountStatus", "ACTIVE" },
                      { "metadata", QJsonObject { { "linkedFacebookPageId", seed_messaging::kPageId } } } },
        QJsonObject { { "id", "acc-x" }, { "platform", "TWITTER" }, { "platformUserId", "x-harbour" }, { "username", "harbourlane" } },
    };
}

QJsonObject seedMessagingVendorCatalogue()
{
    const QString login = QStringLiteral("conn-meta-harbour");
    const QJsonObject facebookCard { { "key", "meta_facebook" },
                                     { "surfaces", QJsonArray { QJsonObject { { "product", "meta_messenger" } } } },
                                     { "items", QJsonArray { QJsonObject { { "id", QStringLiteral("page:") + seed_messaging::kPageId },
                                                                           { "loginConnectionId", login } } } } };
    const QJsonObject instagramCard { { "key", "meta_instagram" },
                                      { "surfaces", QJsonArray { QJsonObject {}, QJsonObject { { "product", seed_messaging::kMessagesOffProduct } } } },
                                      { "items", QJsonArray { QJsonObject { { "id", QStringLiteral("ig:") + seed_messaging::kIgAccountId },
                                                                            { "loginConnectionId", login } } } } };
    const QJsonObject account { { "connectionIds", QJsonArray { login } },
                                { "products", QJsonArray { QJsonObject { { "key", "meta_messenger" }, { "state", "on" } },
                                                           QJsonObject { { "key", seed_messaging::kMessagesOffProduct }, { "state", "off" } } } } };
    const QJsonObject meta { { "key", "meta" }, { "productCards", QJsonArray { facebookCard, instagramCard } },
                             { "accounts", QJsonArray { account } } };
    return QJsonObject { { "vendors", QJsonArray { meta } } };
}

SeedMessagingThread* seedMessagingFind(SeedMessagingState& state, const QString& platform, const QString& id)
{
    for (SeedMessagingThread& thread : state.threads) {
        if (thread.platform == platform && thread.conversation.value("id").toString() == id)
            return &thread;
    }
    return nullptr;
}

void seedMessagingList(SeedMessagingState& state, const QString& platform, const QString& owner, StandInReply& reply)
{
    QJsonArray list;
    for (const SeedMessagingThread& thread : state.threads) {
        if (thread.platform == platform && thread.owner == owner)
            list.append(thread.conversation);
    }
    reply.sendData(QJsonObject { { "data", list }, { "paging", QJsonObject { { "cursors", QJsonObject { { "after", "end" } } } } } });
}

void seedMessagingMessages(SeedMessagingState& state, const QString& platform, const QString& id, StandInReply& reply)
{
    SeedMessagingThread* thread = seedMessagingFind(state, platform, id);
    if (!thread) {
        reply.sendError(404, QStringLiteral("Conversation not found"));
        return;
    }
    reply.sendData(QJsonObject { { "data", thread->messages } });
}

void seedMessagingReply(SeedMessagingState& state, const QString& platform, const QString& id, const QString& text, StandInReply& reply)
{
    SeedMessagingThread* thread = seedMessagingFind(state, platform, id);
    if (!thread) {
        reply.sendError(404, QStringLiteral("Conversation not found"));
        return;
    }
    if (id == QLatin1String(seed_messaging::kClosedWhatsAppThread)) {
        reply.sendError(422, QString::fromLatin1(seed_messaging::kWindowClosedMessage),
                        QJsonObject { { "outcome", "window_closed" }, { "code", "window_closed" } });
        return;
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"));
    const QJsonArray participants = thread->conversation.value("participants").toObject().value("data").toArray();
    const QString messageId = QStringLiteral("%1-r%2").arg(id).arg(++state.replies);
    thread->messages.prepend(QJsonObject { { "id", messageId }, { "message", text }, { "created_time", now }, { "from", participants.first() } });
    thread->conversation.insert("snippet", text);
    thread->conversation.insert("updated_time", now);
    reply.sendData(QJsonObject { { "messageId", messageId } });
}

} // namespace

void seedMessaging(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<SeedMessagingState>();
    state->threads = seedMessagingThreads();

    const auto accounts = [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "accounts", seedMessagingAccounts(request.queryItem("category")) } });
    };
    service.route("GET", "/sm-accounts/", accounts);
    service.route("GET", "/sm-accounts/:userId", accounts);

    service.route("GET", "/social-messaging/conversations", [state](const StandInRequest& request, StandInReply& reply) {
        const QString platform = request.queryItem("platform");
        const QString owner = platform == QLatin1String("instagram") ? request.queryItem("igAccountId") : request.queryItem("pageId");
        seedMessagingList(*state, platform, owner, reply);
    });
    service.route("GET", "/social-messaging/conversations/:cid/messages", [state](const StandInRequest& request, StandInReply& reply) {
        seedMessagingMessages(*state, request.queryItem("platform"), request.param("cid"), reply);
    });
    service.route("POST", "/social-messaging/conversations/:cid/reply", [state](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        seedMessagingReply(*state, body.value("platform").toString(), request.param("cid"), body.value("message").toString(), reply);
    });
    service.route("GET", "/whatsapp/messaging/conversations", [state](const StandInRequest&, StandInReply& reply) {
        seedMessagingList(*state, QStringLiteral("whatsapp"), QStringLiteral("self"), reply);
    });
    service.route("GET", "/whatsapp/messaging/conversations/:phone/messages", [state](const StandInRequest& request, StandInReply& reply) {
        seedMessagingMessages(*state, QStringLiteral("whatsapp"), request.param("phone"), reply);
    });
    service.route("GET", "/connections/vendor-accounts", [](const StandInRequest&, StandInReply& reply) {
        reply.sendData(seedMessagingVendorCatalogue());
    });
    service.route("POST", "/whatsapp/messaging/conversations/:phone/reply", [state](const StandInRequest& request, StandInReply& reply) {
        seedMessagingReply(*state, QStringLiteral("whatsapp"), request.param("phone"), request.json().toObject().value("message").toString(), reply);
    });
}
