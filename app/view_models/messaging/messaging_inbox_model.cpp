#include "view_models/messaging/messaging_inbox_model.h"

#include "services/console_log_service.h"
#include "services/messaging/social_messaging_service.h"
#include "services/messaging/whatsapp_messaging_service.h"
#include "services/social/sm_account_service.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/json_read.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>

#include <algorithm>
#include <vector>

namespace {

const QSet<QString>& messagingInboxSupported()
{
    static const QSet<QString> supported { QStringLiteral("FACEBOOK"), QStringLiteral("INSTAGRAM"), QStringLiteral("WHATSAPP") };
    return supported;
}

QString messagingInboxAccountList(const QList<SMAccount>& accounts)
{
    QStringList parts;
    for (const SMAccount& account : accounts)
        parts.append(account.platform + QLatin1Char('(') + account.platformUserId.value_or(QStringLiteral("null")) + QLatin1Char(')'));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

std::optional<QString> messagingInboxNonEmpty(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

// The first "displayPhoneNumber" of the account's "phoneNumbers", when there is one.
std::optional<QString> messagingInboxPhoneNumber(const SMAccount& account)
{
    if (!account.metadata)
        return std::nullopt;
    const QJsonArray numbers = account.metadata->value(QStringLiteral("phoneNumbers")).toArray();
    if (numbers.isEmpty())
        return std::nullopt;
    const QJsonValue value = numbers.first().toObject().value(QStringLiteral("displayPhoneNumber"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.toVariant().toString();
}

} // namespace

// ---- cache ----------------------------------------------------------------------------------------

std::optional<QList<SocialConversation>> MessagingConversationCache::fresh(const QString& key, const QDateTime& now, qint64 maxAgeMs) const
{
    const auto found = entries_.constFind(key);
    if (found == entries_.cend() || found->fetchedAt.msecsTo(now) >= maxAgeMs)
        return std::nullopt;
    return found->conversations;
}

void MessagingConversationCache::put(const QString& key, QList<SocialConversation> conversations, const QDateTime& fetchedAt,
                                     quint64 ticket)
{
    const auto found = entries_.constFind(key);
    if (found != entries_.cend() && found->ticket > ticket)
        return;
    entries_.insert(key, Entry { std::move(conversations), fetchedAt, ticket });
}

void MessagingConversationCache::useFor(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    entries_.clear();
}

// ---- model ----------------------------------------------------------------------------------------

struct MessagingInboxModel::Collected {
    QList<SocialConversation> conversations;
};

MessagingInboxModel::MessagingInboxModel(Clock* clock, MessagingConversationCache* cache, QObject* parent)
    : ChangeNotifier(parent)
    , clock_(clock ? clock : &Clock::system())
    , cache_(cache ? cache : &ownCache_)
{
}

MessagingInboxModel::~MessagingInboxModel() = default;

const QStringList& MessagingInboxModel::allPlatforms()
{
    static const QStringList platforms { QStringLiteral("FACEBOOK"), QStringLiteral("INSTAGRAM"), QStringLiteral("TWITTER"),
                                         QStringLiteral("WHATSAPP"), QStringLiteral("TELEGRAM") };
    return platforms;
}

bool MessagingInboxModel::isSupportedPlatform(const QString& platform) { return messagingInboxSupported().contains(platform); }

QString MessagingInboxModel::platformLabel(const QString& platform)
{
    static const QHash<QString, QString> labels { { QStringLiteral("FACEBOOK"), QStringLiteral("Messenger") },
                                                  { QStringLiteral("INSTAGRAM"), QStringLiteral("Instagram") },
                                                  { QStringLiteral("TWITTER"), QStringLiteral("X") },
                                                  { QStringLiteral("WHATSAPP"), QStringLiteral("WhatsApp") },
                                                  { QStringLiteral("TELEGRAM"), QStringLiteral("Telegram") } };
    return labels.value(platform, platform);
}

QString MessagingInboxModel::platformIconAsset(const QString& platform)
{
    static const QHash<QString, QString> icons { { QStringLiteral("FACEBOOK"), QStringLiteral("facebook") },
                                                 { QStringLiteral("INSTAGRAM"), QStringLiteral("instagram") },
                                                 { QStringLiteral("TWITTER"), QStringLiteral("x") },
                                                 { QStringLiteral("WHATSAPP"), QStringLiteral("whatsapp") },
                                                 { QStringLiteral("TELEGRAM"), QStringLiteral("telegram") } };
    return QStringLiteral("assets/icons/") + icons.value(platform.toUpper(), QStringLiteral("messaging")) + QStringLiteral(".svg");
}

QString MessagingInboxModel::accountKey(const SocialConversation& conversation)
{
    if (conversation.platform.toUpper() == QLatin1String("WHATSAPP"))
        return QLatin1String(kWhatsAppKey);
    return conversation.platform.toLower() + QLatin1Char(':') + conversation.sourceIgAccountId.value_or(conversation.pageId);
}

bool MessagingInboxModel::isFetched(const SMAccount& account)
{
    return account.platformUserId && account.upperPlatform() != QLatin1String("WHATSAPP");
}

QString MessagingInboxModel::cacheKey(const SMAccount& account)
{
    return account.platform + QLatin1Char(':') + account.platformUserId.value_or(QString());
}

QDateTime MessagingInboxModel::updatedAt(const SocialConversation& conversation)
{
    if (conversation.updatedTime) {
        const json::IsoTimestamp parsed = json::IsoTimestamp::parse(*conversation.updatedTime);
        if (parsed.isValid()) {
            if (parsed.hasZone)
                return parsed.utc;
            // Without a zone the time is the device's wall-clock time.
            return QDateTime(parsed.utc.date(), parsed.utc.time(), Qt::LocalTime);
        }
    }
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
}

std::optional<QString> MessagingInboxModel::relativeTime(const std::optional<QString>& updatedTime, const QDateTime& now)
{
    if (!updatedTime)
        return std::nullopt;
    const json::IsoTimestamp parsed = json::IsoTimestamp::parse(*updatedTime);
    if (!parsed.isValid())
        return std::nullopt;
    SocialConversation probe;
    probe.updatedTime = updatedTime;
    const QDateTime at = updatedAt(probe);
    const qint64 seconds = at.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QStringLiteral("%1m ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 7)
        return QStringLiteral("%1d ago").arg(days);
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // The day and month as the time was written (UTC when it carried a zone).
    const QDate date = parsed.utc.date();
    return QStringLiteral("%1 %2").arg(date.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(months[date.month() - 1]));
}

QString MessagingInboxModel::threadLocation(const SocialConversation& conversation)
{
    QueryItems query { { QStringLiteral("platform"), conversation.platform }, { QStringLiteral("pageId"), conversation.pageId } };
    if (const std::optional<QString> recipient = conversation.recipientId())
        query.append({ QStringLiteral("recipientId"), *recipient });
    if (conversation.sourceIgAccountId)
        query.append({ QStringLiteral("igAccountId"), *conversation.sourceIgAccountId });
    query.append({ QStringLiteral("name"), conversation.displayName() });
    return url::appendQuery(QStringLiteral("/messaging/") + url::pathSegment(conversation.id), query, QueryEncoding::Plain);
}

QJsonObject MessagingInboxModel::contextRow(const SocialConversation& conversation)
{
    QJsonObject row { { QStringLiteral("id"), conversation.id }, { QStringLiteral("platform"), conversation.platform } };
    if (!conversation.participants.isEmpty()) {
        QStringList names;
        for (const SocialParticipant& participant : conversation.participants)
            names.append(participant.name);
        row.insert(QStringLiteral("with"), QJsonArray::fromStringList(names));
    }
    if (conversation.snippet && !conversation.snippet->trimmed().isEmpty())
        row.insert(QStringLiteral("lastMessage"), *conversation.snippet);
    row.insert(QStringLiteral("unread"), conversation.unreadCount);
    return row;
}

QString MessagingInboxModel::contextSummary(const QList<SocialConversation>& conversations)
{
    int unread = 0;
    for (const SocialConversation& conversation : conversations)
        unread += conversation.unreadCount;
    if (unread > 0)
        return QStringLiteral("%1 conversations, %2 unread").arg(conversations.size()).arg(unread);
    return QStringLiteral("%1 conversations").arg(conversations.size());
}

QList<SocialConversation> MessagingInboxModel::sortedNewestFirst(QList<SocialConversation> conversations)
{
    // Each time is read once (reading it in every comparison made the merge of a few thousand threads take
    // a good part of a second).
    QList<std::pair<qint64, qsizetype>> order;
    order.reserve(conversations.size());
    for (qsizetype i = 0; i < conversations.size(); ++i)
        order.append({ updatedAt(conversations.at(i)).toMSecsSinceEpoch(), i });
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<SocialConversation> sorted;
    sorted.reserve(conversations.size());
    for (const auto& entry : order)
        sorted.append(std::move(conversations[entry.second]));
    return sorted;
}

// ---- loading --------------------------------------------------------------------------------------

QCoro::Task<> MessagingInboxModel::loadAccounts(bool refresh)
{
    QPointer<MessagingInboxModel> self(this);
    cacheRef().useFor(SMAccountService::userId());
    if (refresh) {
        cacheRef().clear();
        loading_ = true;
        error_ = nullptr;
        notifyListeners();
    }
    try {
        // Both at once: a task runs from the moment it is made.
        QCoro::Task<QList<SMAccount>> social = SMAccountService::getAccounts(QStringLiteral("SOCIAL"), true);
        QCoro::Task<QList<SMAccount>> whatsapp = SMAccountService::getAccounts(QStringLiteral("WHATSAPP"), true);
        QList<SMAccount> all = co_await std::move(social);
        QList<SMAccount> whatsappAccounts = co_await std::move(whatsapp);
        if (!self)
            co_return;
        all.append(whatsappAccounts);
        ConsoleLogService::instance().info(QStringLiteral("All accounts: ") + messagingInboxAccountList(all));
        QList<SMAccount> kept;
        for (const SMAccount& account : std::as_const(all)) {
            const QString platform = account.upperPlatform();
            if (!messagingInboxSupported().contains(platform))
                continue;
            if (platform == QLatin1String("FACEBOOK") && account.metadata) {
                const QJsonValue pages = account.metadata->value(QStringLiteral("pages"));
                if (!pages.isUndefined() && !pages.isNull())
                    continue; // a profile that manages pages, not a page
            }
            kept.append(account);
        }
        ConsoleLogService::instance().info(QStringLiteral("Filtered messaging accounts: ") + messagingInboxAccountList(kept));
        accounts_ = std::move(kept);
        loading_ = false;
        notifyListeners();
    } catch (...) {
        if (!self)
            co_return;
        error_ = std::current_exception();
        loading_ = false;
        notifyListeners();
        co_return;
    }
    co_await loadConversations();
}

QList<SMAccount> MessagingInboxModel::accountsInScope() const
{
    if (selectedPlatforms_.isEmpty())
        return accounts_;
    QList<SMAccount> scoped;
    for (const SMAccount& account : accounts_) {
        if (selectedPlatforms_.contains(account.upperPlatform()))
            scoped.append(account);
    }
    return scoped;
}

bool MessagingInboxModel::whatsAppInScope() const
{
    return selectedPlatforms_.isEmpty() || selectedPlatforms_.contains(QStringLiteral("WHATSAPP"));
}

bool MessagingInboxModel::onlyUnsupportedSelected() const
{
    if (selectedPlatforms_.isEmpty())
        return false;
    return std::none_of(selectedPlatforms_.cbegin(), selectedPlatforms_.cend(), isSupportedPlatform);
}

QCoro::Task<> MessagingInboxModel::loadConversations()
{
    QPointer<MessagingInboxModel> self(this);
    const quint64 generation = ++generation_;
    const bool unsupported = onlyUnsupportedSelected();
    ConsoleLogService::instance().info(QStringLiteral("Loading conversations for platforms: {%1}, isUnsupported: %2 (gen=%3)")
                                           .arg(selectedPlatforms_.join(QStringLiteral(", ")),
                                                unsupported ? QStringLiteral("true") : QStringLiteral("false"))
                                           .arg(generation));
    if (unsupported) {
        ConsoleLogService::instance().warn(QStringLiteral("All selected platforms are unsupported, showing coming soon"));
        conversations_.clear();
        conversationsLoading_ = false;
        notifyListeners();
        co_return;
    }
    const QList<SMAccount> scoped = accountsInScope();
    const bool whatsapp = whatsAppInScope();
    if (scoped.isEmpty() && !whatsapp) {
        conversations_.clear();
        conversationsLoading_ = false;
        notifyListeners();
        co_return;
    }
    // Placeholders only when something must come from the network.
    const QDateTime now = clock_->now();
    bool stale = whatsapp && !cacheRef().fresh(QLatin1String(kWhatsAppKey), now, kCacheMs);
    for (const SMAccount& account : scoped) {
        if (isFetched(account) && !cacheRef().fresh(cacheKey(account), now, kCacheMs))
            stale = true;
    }
    if (stale) {
        conversations_.clear();
        conversationsLoading_ = true;
        notifyListeners();
    }

    auto collected = std::make_shared<Collected>();
    std::vector<QCoro::Task<>> fetches;
    for (const SMAccount& account : scoped) {
        if (isFetched(account))
            fetches.push_back(fetchAccountInto(account, generation, collected));
    }
    if (whatsapp)
        fetches.push_back(fetchWhatsAppInto(generation, collected));
    for (QCoro::Task<>& fetch : fetches)
        co_await std::move(fetch);
    if (!self)
        co_return;
    mergeAndUpdate(collected->conversations, generation);
}

QCoro::Task<> MessagingInboxModel::fetchAccountInto(SMAccount account, quint64 generation, std::shared_ptr<Collected> collected)
{
    QPointer<MessagingInboxModel> self(this);
    QList<SocialConversation> list;
    try {
        list = co_await fetchForAccount(account);
    } catch (...) {
        ConsoleLogService::instance().error(QStringLiteral("Error loading conversations for %1: %2")
                                                .arg(account.platform, exceptionText(std::current_exception())));
        co_return;
    }
    if (!self || generation != generation_)
        co_return;
    collected->conversations.append(list);
    mergeAndUpdate(collected->conversations, generation);
}

QCoro::Task<> MessagingInboxModel::fetchWhatsAppInto(quint64 generation, std::shared_ptr<Collected> collected)
{
    QPointer<MessagingInboxModel> self(this);
    QList<SocialConversation> list;
    try {
        list = co_await fetchWhatsApp();
    } catch (...) {
        ConsoleLogService::instance().error(QStringLiteral("Error loading WhatsApp conversations: ") + exceptionText(std::current_exception()));
        co_return;
    }
    if (!self || generation != generation_)
        co_return;
    collected->conversations.append(list);
    mergeAndUpdate(collected->conversations, generation);
}

QCoro::Task<QList<SocialConversation>> MessagingInboxModel::fetchForAccount(SMAccount account)
{
    const QString key = cacheKey(account);
    if (std::optional<QList<SocialConversation>> cached = cacheRef().fresh(key, clock_->now(), kCacheMs))
        co_return *cached;
    const QString platformUserId = account.platformUserId.value_or(QString());
    std::optional<QString> igAccountId;
    QString pageId = platformUserId;
    if (account.upperPlatform() == QLatin1String("INSTAGRAM")) {
        const std::optional<QString> linked = account.metadata
            ? messagingInboxNonEmpty(account.metadata->value(QStringLiteral("linkedFacebookPageId")))
            : std::nullopt;
        if (!linked) {
            qCDebug(lcMessaging).noquote() << QStringLiteral("[MessagingPage] IG account %1 has no linkedFacebookPageId — skipping").arg(platformUserId);
            co_return QList<SocialConversation>();
        }
        igAccountId = platformUserId;
        pageId = *linked;
    }
    QPointer<MessagingConversationCache> cache = &cacheRef();
    Clock* clock = clock_;
    const quint64 ticket = cache->takeTicket();
    SocialConversationsResponse answer = co_await SocialMessagingService::getConversations(igAccountId, pageId, account.platform.toLower());
    if (cache)
        cache->put(key, answer.data, clock->now(), ticket);
    co_return answer.data;
}

QCoro::Task<QList<SocialConversation>> MessagingInboxModel::fetchWhatsApp()
{
    const QString key = QLatin1String(kWhatsAppKey);
    if (std::optional<QList<SocialConversation>> cached = cacheRef().fresh(key, clock_->now(), kCacheMs))
        co_return *cached;
    QPointer<MessagingConversationCache> cache = &cacheRef();
    Clock* clock = clock_;
    const quint64 ticket = cache->takeTicket();
    SocialConversationsResponse answer = co_await WhatsAppMessagingService::getConversations();
    if (cache)
        cache->put(key, answer.data, clock->now(), ticket);
    co_return answer.data;
}

void MessagingInboxModel::mergeAndUpdate(const QList<SocialConversation>& list, quint64 generation)
{
    if (generation != generation_)
        return;
    conversations_ = sortedNewestFirst(list);
    conversationsLoading_ = false;
    notifyListeners();
}

// ---- filters --------------------------------------------------------------------------------------

void MessagingInboxModel::togglePlatform(const QString& platform)
{
    if (selectedPlatforms_.contains(platform))
        selectedPlatforms_.removeAll(platform);
    else
        selectedPlatforms_.append(platform);
    if (!selectedPlatforms_.isEmpty()) {
        QStringList kept;
        for (const QString& key : std::as_const(selectedAccounts_)) {
            if (key == QLatin1String(kWhatsAppKey)) {
                if (selectedPlatforms_.contains(QStringLiteral("WHATSAPP")))
                    kept.append(key);
                continue;
            }
            const qsizetype colon = key.indexOf(QLatin1Char(':'));
            if (colon < 0 || selectedPlatforms_.contains(key.left(colon).toUpper()))
                kept.append(key);
        }
        selectedAccounts_ = kept;
    }
    notifyListeners();
    QCoro::connect(loadConversations(), this, [] {});
}

void MessagingInboxModel::toggleAccount(const QString& key)
{
    if (selectedAccounts_.contains(key))
        selectedAccounts_.removeAll(key);
    else
        selectedAccounts_.append(key);
    notifyListeners();
}

void MessagingInboxModel::setSearch(const QString& text)
{
    if (search_ == text)
        return;
    search_ = text;
    notifyListeners();
}

// ---- what is shown --------------------------------------------------------------------------------

QList<SocialConversation> MessagingInboxModel::displayedConversations() const
{
    const QString needle = search_.trimmed().toLower();
    QList<SocialConversation> shown;
    for (const SocialConversation& conversation : conversations_) {
        if (!selectedAccounts_.isEmpty() && !selectedAccounts_.contains(accountKey(conversation)))
            continue;
        if (!needle.isEmpty()) {
            const bool byName = std::any_of(conversation.participants.cbegin(), conversation.participants.cend(),
                                            [&needle](const SocialParticipant& p) { return p.name.toLower().contains(needle); });
            if (!byName && !conversation.snippet.value_or(QString()).toLower().contains(needle))
                continue;
        }
        shown.append(conversation);
    }
    return shown;
}

std::optional<QString> MessagingInboxModel::accountLabel(const SocialConversation& conversation) const
{
    if (conversation.platform.toUpper() == QLatin1String("WHATSAPP")) {
        for (const SMAccount& account : accounts_) {
            if (account.upperPlatform() != QLatin1String("WHATSAPP"))
                continue;
            if (const std::optional<QString> phone = messagingInboxPhoneNumber(account))
                return phone;
            return account.displayName;
        }
        return std::nullopt;
    }
    const QString id = conversation.sourceIgAccountId.value_or(conversation.pageId);
    for (const SMAccount& account : accounts_) {
        if (account.platformUserId == id)
            return account.displayName ? account.displayName : account.username;
    }
    return std::nullopt;
}

QList<MessagingAccountOption> MessagingInboxModel::accountOptions() const
{
    const QStringList platforms = selectedPlatforms_.isEmpty()
        ? QStringList { QStringLiteral("FACEBOOK"), QStringLiteral("INSTAGRAM"), QStringLiteral("WHATSAPP") }
        : selectedPlatforms_;
    QList<MessagingAccountOption> options;
    const auto hasWhatsApp = [&options] {
        return std::any_of(options.cbegin(), options.cend(),
                           [](const MessagingAccountOption& option) { return option.key == QLatin1String(kWhatsAppKey); });
    };
    for (const SMAccount& account : accounts_) {
        const QString platform = account.upperPlatform();
        if (!platforms.contains(platform) || !account.platformUserId)
            continue;
        if (platform == QLatin1String("WHATSAPP")) {
            if (!hasWhatsApp()) {
                const QString label = messagingInboxPhoneNumber(account).value_or(account.displayName.value_or(QStringLiteral("WhatsApp")));
                options.append({ QLatin1String(kWhatsAppKey), label, platform });
            }
            continue;
        }
        options.append({ platform.toLower() + QLatin1Char(':') + *account.platformUserId,
                         account.displayName.value_or(*account.platformUserId), platform });
    }
    if (platforms.contains(QStringLiteral("WHATSAPP")) && !hasWhatsApp())
        options.append({ QLatin1String(kWhatsAppKey), QStringLiteral("WhatsApp"), QStringLiteral("WHATSAPP") });
    return options;
}

QString MessagingInboxModel::platformFilterLabel() const
{
    if (selectedPlatforms_.isEmpty())
        return QStringLiteral("All platforms");
    if (selectedPlatforms_.size() == 1)
        return platformLabel(selectedPlatforms_.first());
    return QStringLiteral("%1 platforms").arg(selectedPlatforms_.size());
}

QString MessagingInboxModel::accountFilterLabel() const
{
    if (selectedAccounts_.isEmpty())
        return QStringLiteral("All accounts");
    if (selectedAccounts_.size() == 1) {
        for (const MessagingAccountOption& option : accountOptions()) {
            if (option.key == selectedAccounts_.first())
                return option.label;
        }
        return QStringLiteral("All accounts");
    }
    return QStringLiteral("%1 accounts").arg(selectedAccounts_.size());
}

QString MessagingInboxModel::comingSoonText() const
{
    QStringList labels;
    for (const QString& platform : selectedPlatforms_) {
        if (!isSupportedPlatform(platform))
            labels.append(platformLabel(platform));
    }
    return labels.join(QStringLiteral(" and ")) + QStringLiteral(" messaging coming soon");
}
