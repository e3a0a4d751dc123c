// What the direct-message inbox shows, decided without widgets: the messaging accounts, the merged
// conversations of the chosen platforms (newest first), the platform and account filters, the search,
// and the wording of filters, tiles and relative times.
//
// Loading: the accounts of the categories "SOCIAL" and "WHATSAPP" are read together; Facebook,
// Instagram and WhatsApp accounts are kept, except Facebook profiles that list "pages". Then every
// account in scope (and the WhatsApp inbox) is fetched at once; each answer is merged as it comes. A
// load takes a new generation: answers and the final merge of older loads change nothing. Lists are
// cached per account for kCacheMs in a MessagingConversationCache that outlives the page (the view
// tree's, for the signed-in user); a load that finds every list fresh shows no placeholders. A refresh
// (pull, retry) clears the cache first.
//
// Filters never reload except a platform change; the account filter and the search only narrow what is
// shown. Log-console entries go to ConsoleLogService ("[Messaging] ...").
//
// Tests: tests/messaging/messaging_inbox_model_test.cpp (the stand-in service and a fake clock).
#pragma once

#include "models/messaging/social_conversation.h"
#include "models/social/sm_account.h"
#include "toolkit/change_notifier.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class Clock;

// The inbox's conversation lists by account, kept between visits of the page.
class MessagingConversationCache : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QList<SocialConversation> conversations;
        QDateTime fetchedAt;
        quint64 ticket = 0;
    };

    using QObject::QObject;

    // The entry of `key` while it is younger than `maxAgeMs` at `now`, for the user the cache holds.
    std::optional<QList<SocialConversation>> fresh(const QString& key, const QDateTime& now, qint64 maxAgeMs) const;
    // A number for a request about to be sent; later requests get larger ones.
    quint64 takeTicket() { return ++tickets_; }
    // Keeps the answer of the request with `ticket`, unless the entry holds the answer of a later request
    // already (an older request that answers last never replaces newer lists).
    void put(const QString& key, QList<SocialConversation> conversations, const QDateTime& fetchedAt, quint64 ticket);
    void clear() { entries_.clear(); }
    // Another user's lists are never served: a new user empties the cache.
    void useFor(const QString& userId);

private:
    QString userId_;
    QHash<QString, Entry> entries_;
    quint64 tickets_ = 0;
};

struct MessagingAccountOption {
    QString key;
    QString label;
    QString platform; // upper case
    friend bool operator==(const MessagingAccountOption&, const MessagingAccountOption&) = default;
};

class MessagingInboxModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kCacheMs = 60'000;
    static constexpr const char* kWhatsAppKey = "whatsapp:user";

    // `cache` may be null (the model keeps its own); it is not owned.
    MessagingInboxModel(Clock* clock, MessagingConversationCache* cache, QObject* parent = nullptr);
    ~MessagingInboxModel() override;

    // ---- state ----
    bool isLoading() const { return loading_; }
    std::exception_ptr error() const { return error_; }
    const QList<SMAccount>& accounts() const { return accounts_; }
    const QStringList& selectedPlatforms() const { return selectedPlatforms_; }
    const QStringList& selectedAccounts() const { return selectedAccounts_; }
    const QString& search() const { return search_; }
    const QList<SocialConversation>& conversations() const { return conversations_; }
    bool isConversationsLoading() const { return conversationsLoading_; }
    quint64 generation() const { return generation_; }

    // ---- loading ----
    // Reads the accounts, then the conversations. `refresh` clears the cache and the error first.
    QCoro::Task<> loadAccounts(bool refresh = false);
    QCoro::Task<> loadConversations();

    // ---- filters ----
    void togglePlatform(const QString& platform);
    void toggleAccount(const QString& key);
    void setSearch(const QString& text);

    // ---- what is shown ----
    // The conversations of the chosen accounts that match the search.
    QList<SocialConversation> displayedConversations() const;
    QList<MessagingAccountOption> accountOptions() const;
    std::optional<QString> accountLabel(const SocialConversation& conversation) const;
    QString platformFilterLabel() const;
    QString accountFilterLabel() const;
    // Only platforms that are not supported yet are chosen.
    bool onlyUnsupportedSelected() const;
    // "X and Telegram messaging coming soon".
    QString comingSoonText() const;
    // The platform icon shows on tiles unless exactly one platform is chosen.
    bool showsPlatformIcons() const { return selectedPlatforms_.size() != 1; }
    bool filtersActive() const { return !selectedPlatforms_.isEmpty() || !selectedAccounts_.isEmpty(); }

    // ---- wording and rules ----
    static const QStringList& allPlatforms();     // FACEBOOK, INSTAGRAM, TWITTER, WHATSAPP, TELEGRAM
    static bool isSupportedPlatform(const QString& platform);
    static QString platformLabel(const QString& platform);
    static QString platformIconAsset(const QString& platform); // "assets/icons/<name>.svg"
    static QString accountKey(const SocialConversation& conversation);
    static QDateTime updatedAt(const SocialConversation& conversation); // 2000-01-01 when it does not parse
    // "Just now", "5m ago", "3h ago", "2d ago", else "05 Mar"; nullopt without a parsable time.
    static std::optional<QString> relativeTime(const std::optional<QString>& updatedTime, const QDateTime& now);
    // "/messaging/<id>?platform=..&pageId=..[&recipientId=..][&igAccountId=..]&name=.."
    static QString threadLocation(const SocialConversation& conversation);
    // One row of the screen context: {"id", "platform", "with"?, "lastMessage"?, "unread"}.
    static QJsonObject contextRow(const SocialConversation& conversation);
    static QString contextSummary(const QList<SocialConversation>& conversations);
    // The merged order: newest `updatedTime` first.
    static QList<SocialConversation> sortedNewestFirst(QList<SocialConversation> conversations);

    Clock& clock() const { return *clock_; }
    // Where the lists are kept from now on (null: the model's own).
    void setCache(MessagingConversationCache* cache) { cache_ = cache ? cache : &ownCache_; }

private:
    struct Collected;
    QCoro::Task<> fetchAccountInto(SMAccount account, quint64 generation, std::shared_ptr<Collected> collected);
    QCoro::Task<> fetchWhatsAppInto(quint64 generation, std::shared_ptr<Collected> collected);
    QCoro::Task<QList<SocialConversation>> fetchForAccount(SMAccount account);
    QCoro::Task<QList<SocialConversation>> fetchWhatsApp();
    void mergeAndUpdate(const QList<SocialConversation>& list, quint64 generation);
    QList<SMAccount> accountsInScope() const;
    bool whatsAppInScope() const;
    static bool isFetched(const SMAccount& account);
    MessagingConversationCache& cacheRef() { return cache_ ? *cache_ : ownCache_; }
    static QString cacheKey(const SMAccount& account);

    Clock* clock_;
    MessagingConversationCache ownCache_; // made before cache_ points at it
    QPointer<MessagingConversationCache> cache_;
    bool loading_ = true;
    std::exception_ptr error_;
    QList<SMAccount> accounts_;
    QStringList selectedPlatforms_;
    QStringList selectedAccounts_;
    QString search_;
    QList<SocialConversation> conversations_;
    bool conversationsLoading_ = false;
    quint64 generation_ = 0;
};
