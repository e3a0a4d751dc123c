#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_messaging.h"
#include "services/console_log_service.h"
#include "view_models/messaging/messaging_inbox_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

constexpr char kInboxListPath[] = "/social-messaging/conversations";

QStringList inboxIds(const QList<SocialConversation>& conversations)
{
    QStringList ids;
    for (const SocialConversation& conversation : conversations)
        ids.append(conversation.id);
    return ids;
}

QStringList inboxKeys(const QList<MessagingAccountOption>& options)
{
    QStringList keys;
    for (const MessagingAccountOption& option : options)
        keys.append(option.key + QLatin1Char('=') + option.label);
    return keys;
}

QStringList inboxConsole()
{
    QStringList lines;
    for (const ConsoleLogEntry& entry : ConsoleLogService::instance().logs())
        lines.append(entry.message);
    return lines;
}

// Records whether the placeholders (conversations loading) ever showed while it lives.
struct InboxPlaceholderWatch {
    explicit InboxPlaceholderWatch(MessagingInboxModel& model)
    {
        connection = QObject::connect(&model, &ChangeNotifier::changed, [this, &model] { shown = shown || model.isConversationsLoading(); });
    }
    ~InboxPlaceholderWatch() { QObject::disconnect(connection); }
    bool shown = false;
    QMetaObject::Connection connection;
};

} // namespace

// The inbox's loads, cache, filters and wording against the stand-in service, on a fake clock.
class MessagingInboxModelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        ConsoleLogService::instance().clear();
        cache_ = std::make_unique<MessagingConversationCache>();
        model_ = std::make_unique<MessagingInboxModel>(&fx_->clock, cache_.get());
    }
    void cleanup()
    {
        model_.reset();
        cache_.reset();
        fx_.reset();
    }

    // Pages, Instagram and WhatsApp merged newest first; profiles with pages and other platforms left out.
    void loadsEveryAccountNewestFirst()
    {
        QVERIFY(model_->isLoading());
        fx_->run(model_->loadAccounts());
        QVERIFY(!model_->isLoading());
        QVERIFY(!model_->isConversationsLoading());
        QStringList platforms;
        for (const SMAccount& account : model_->accounts())
            platforms.append(account.platform + QLatin1Char('/') + account.platformUserId.value_or(QString()));
        QCOMPARE(platforms, (QStringList { "FACEBOOK/page-harbour", "INSTAGRAM/ig-harbour", "WHATSAPP/wa-harbour" }));
        QCOMPARE(inboxIds(model_->conversations()),
                 (QStringList { "fb-dana", "+1 555 0142", "ig-sam", "ig-noor", "fb-lakeside", "+1 555 0123" }));
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(2));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/whatsapp/messaging/conversations")).size(), qsizetype(1));
        const QStringList console = inboxConsole();
        QVERIFY(console.contains(QStringLiteral(
            "[Messaging] All accounts: [FACEBOOK(fb-owner), FACEBOOK(page-harbour), INSTAGRAM(ig-harbour), TWITTER(x-harbour), WHATSAPP(wa-harbour)]")));
        QVERIFY(console.contains(QStringLiteral(
            "[Messaging] Filtered messaging accounts: [FACEBOOK(page-harbour), INSTAGRAM(ig-harbour), WHATSAPP(wa-harbour)]")));
        QVERIFY(console.contains(QStringLiteral("[Messaging] Loading conversations for platforms: {}, isUnsupported: false (gen=1)")));

        // Who each thread is with, and on which account.
        const SocialConversation instagram = model_->conversations().at(2);
        QCOMPARE(MessagingInboxModel::accountKey(instagram), QStringLiteral("instagram:ig-harbour"));
        QCOMPARE(model_->accountLabel(instagram), std::optional<QString>(QStringLiteral("harbourlanecoffee")));
        QCOMPARE(model_->accountLabel(model_->conversations().at(0)), std::optional<QString>(QStringLiteral("Harbour Lane Coffee")));
        QCOMPARE(model_->accountLabel(model_->conversations().at(1)), std::optional<QString>(QStringLiteral("+1 555 0100")));
    }

    // Acceptance: a fast double flip of the platform filter shows only the second load.
    void doubleFilterFlipShowsOnlyTheSecondLoad()
    {
        fx_->run(model_->loadAccounts());
        fx_->clock.advance(MessagingInboxModel::kCacheMs + 1000); // nothing fresh any more
        auto calls = std::make_shared<int>(0);
        fx_->service.route("GET", kInboxListPath, [calls](const StandInRequest& request, StandInReply& reply) {
            const QString platform = request.queryItem("platform");
            const QJsonObject row { { "id", QStringLiteral("%1-load-%2").arg(platform).arg(++*calls) }, { "updated_time", "2026-03-05T10:00:00Z" } };
            const QJsonObject answer { { "data", QJsonArray { row } } };
            if (*calls == 1) // the first load's answer comes last
                reply.sendLater(50, [answer](StandInReply& later) { later.sendData(answer); });
            else
                reply.sendData(answer);
        });
        testing_kit::AnswerWatch answers(QString::fromLatin1(kInboxListPath));
        model_->togglePlatform(QStringLiteral("INSTAGRAM"));
        QVERIFY(fx_->service.waitForRequest("GET", kInboxListPath));
        model_->togglePlatform(QStringLiteral("FACEBOOK"));
        QVERIFY(answers.wait(3));
        QCOMPARE(model_->generation(), quint64(3));
        QStringList ids = inboxIds(model_->conversations());
        ids.sort();
        QCOMPARE(ids, (QStringList { "facebook-load-2", "instagram-load-3" }));
        QVERIFY(!model_->isConversationsLoading());
        // The late answer did not replace the newer list in the cache either.
        model_->togglePlatform(QStringLiteral("FACEBOOK"));
        QTRY_COMPARE(model_->generation(), quint64(4));
        testing_kit::drainEvents();
        QCOMPARE(inboxIds(model_->conversations()), QStringList { "instagram-load-3" });
    }

    // Within 60 s lists come from the cache without placeholders, also on a return to the page.
    void cachedListsShowWithoutPlaceholders()
    {
        fx_->run(model_->loadAccounts());
        const qsizetype requests = fx_->service.requests().size();
        fx_->clock.advance(59'000);
        {
            InboxPlaceholderWatch watch(*model_);
            model_->togglePlatform(QStringLiteral("FACEBOOK"));
            QTRY_COMPARE(inboxIds(model_->conversations()), (QStringList { "fb-dana", "fb-lakeside" }));
            QVERIFY(!watch.shown);
        }
        // A new page over the same cache.
        model_ = std::make_unique<MessagingInboxModel>(&fx_->clock, cache_.get());
        {
            InboxPlaceholderWatch watch(*model_);
            fx_->run(model_->loadAccounts());
            QCOMPARE(model_->conversations().size(), 6);
            QVERIFY(!watch.shown);
        }
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(2));
        QCOMPARE(fx_->service.requests().size(), requests + 2); // only the accounts again

        // Older than 60 s: fetched again, with placeholders.
        fx_->clock.advance(2000);
        {
            InboxPlaceholderWatch watch(*model_);
            fx_->run(model_->loadConversations());
            QVERIFY(watch.shown);
        }
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(4));
        // A refresh clears the cache first.
        fx_->run(model_->loadAccounts(true));
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(6));
    }

    void platformSelections_data()
    {
        QTest::addColumn<QStringList>("toggles");
        QTest::addColumn<QString>("platformLabel");
        QTest::addColumn<QString>("comingSoon");
        QTest::addColumn<int>("listRequests");
        QTest::newRow("only X: coming soon, nothing loaded") << QStringList { "TWITTER" } << "X" << "X messaging coming soon" << 0;
        QTest::newRow("X and Telegram") << QStringList { "TWITTER", "TELEGRAM" } << "2 platforms" << "X and Telegram messaging coming soon" << 0;
        QTest::newRow("X and Messenger loads the page") << QStringList { "TWITTER", "FACEBOOK" } << "2 platforms" << "" << 1;
    }
    void platformSelections()
    {
        QFETCH(QStringList, toggles);
        QFETCH(QString, platformLabel);
        QFETCH(QString, comingSoon);
        QFETCH(int, listRequests);
        fx_->run(model_->loadAccounts(true));
        cache_->clear();
        const qsizetype before = fx_->service.requestsTo("GET", kInboxListPath).size();
        for (const QString& platform : toggles)
            model_->togglePlatform(platform);
        QTRY_VERIFY(!model_->isConversationsLoading());
        testing_kit::drainEvents();
        QCOMPARE(model_->platformFilterLabel(), platformLabel);
        QCOMPARE(model_->onlyUnsupportedSelected(), !comingSoon.isEmpty());
        if (!comingSoon.isEmpty()) {
            QCOMPARE(model_->comingSoonText(), comingSoon);
            QVERIFY(model_->conversations().isEmpty());
            QVERIFY(inboxConsole().contains(QStringLiteral("[Messaging] All selected platforms are unsupported, showing coming soon")));
        }
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size() - before, qsizetype(listRequests));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/whatsapp/messaging/conversations")).size(), qsizetype(1));
    }

    // The account filter: its options, its label, and how a platform change prunes it.
    void accountFilter()
    {
        fx_->run(model_->loadAccounts());
        QCOMPARE(inboxKeys(model_->accountOptions()),
                 (QStringList { "facebook:page-harbour=Harbour Lane Coffee", "instagram:ig-harbour=ig-harbour", "whatsapp:user=+1 555 0100" }));
        model_->toggleAccount(QStringLiteral("facebook:page-harbour"));
        QCOMPARE(model_->accountFilterLabel(), QStringLiteral("Harbour Lane Coffee"));
        QCOMPARE(inboxIds(model_->displayedConversations()), (QStringList { "fb-dana", "fb-lakeside" }));
        model_->toggleAccount(QStringLiteral("whatsapp:user"));
        QCOMPARE(model_->accountFilterLabel(), QStringLiteral("2 accounts"));
        QCOMPARE(model_->displayedConversations().size(), 4);
        QVERIFY(model_->filtersActive());

        // Choosing Instagram drops the page and WhatsApp from the chosen accounts.
        model_->togglePlatform(QStringLiteral("INSTAGRAM"));
        QVERIFY(model_->selectedAccounts().isEmpty());
        QCOMPARE(inboxKeys(model_->accountOptions()), QStringList { "instagram:ig-harbour=ig-harbour" });
        QCOMPARE(model_->accountFilterLabel(), QStringLiteral("All accounts"));
    }

    void searchMatchesNamesAndSnippets_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("participant name or snippet") << "lake" << QStringList { "ig-sam", "fb-lakeside" };
        QTest::newRow("any case, trimmed") << "  LAKE " << QStringList { "ig-sam", "fb-lakeside" };
        QTest::newRow("blank is no search") << "   " << QStringList { "fb-dana", "+1 555 0142", "ig-sam", "ig-noor", "fb-lakeside", "+1 555 0123" };
        QTest::newRow("nothing matches") << "zebra" << QStringList {};
    }
    void searchMatchesNamesAndSnippets()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        fx_->run(model_->loadAccounts());
        model_->setSearch(search);
        QCOMPARE(inboxIds(model_->displayedConversations()), ids);
    }

    void relativeTimes_data()
    {
        QTest::addColumn<QString>("updated");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59 seconds") << "2026-03-20T11:59:01Z" << "Just now";
        QTest::newRow("59 minutes") << "2026-03-20T11:00:30Z" << "59m ago";
        QTest::newRow("61 minutes") << "2026-03-20T10:59:00Z" << "1h ago";
        QTest::newRow("five and a half days") << "2026-03-14T12:30:00Z" << "5d ago";
        QTest::newRow("8 days") << "2026-03-12T12:00:00Z" << "12 Mar";
        QTest::newRow("early in the month") << "2026-02-05T08:00:00+0000" << "05 Feb";
        QTest::newRow("unreadable") << "last week" << "<none>";
    }
    void relativeTimes()
    {
        QFETCH(QString, updated);
        QFETCH(QString, shown);
        const QDateTime now(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
        QCOMPARE(MessagingInboxModel::relativeTime(updated, now).value_or(QStringLiteral("<none>")), shown);
        QVERIFY(!MessagingInboxModel::relativeTime(std::nullopt, now));
    }

    // A tile opens its thread with every value encoded; absent values are left out.
    void threadLocations()
    {
        fx_->run(model_->loadAccounts());
        const QList<SocialConversation> rows = model_->conversations();
        QCOMPARE(MessagingInboxModel::threadLocation(rows.at(1)),
                 QStringLiteral("/messaging/%2B1%20555%200142?platform=whatsapp&pageId=self&recipientId=%2B1%20555%200142&name=Priya%20Natarajan"));
        QCOMPARE(MessagingInboxModel::threadLocation(rows.at(2)),
                 QStringLiteral("/messaging/ig-sam?platform=instagram&pageId=page-harbour&recipientId=igsid-sam&igAccountId=ig-harbour&name=sam.loves.latte"));
        SocialConversation empty;
        empty.id = QStringLiteral("t/1");
        empty.platform = QStringLiteral("facebook");
        empty.pageId = QStringLiteral("p");
        QCOMPARE(MessagingInboxModel::threadLocation(empty), QStringLiteral("/messaging/t%2F1?platform=facebook&pageId=p&name=Unknown"));
        QCOMPARE(MessagingInboxModel::contextSummary(rows), QStringLiteral("6 conversations, 4 unread"));
        QCOMPARE(MessagingInboxModel::contextRow(rows.at(5)),
                 (QJsonObject { { "id", "+1 555 0123" }, { "platform", "whatsapp" }, { "with", QJsonArray { "Harbour Lane Coffee", "Tom Becker" } },
                                { "lastMessage", "Thanks for the birthday cake!" }, { "unread", 0 } }));
    }

    // Without a cache of the caller's the model keeps its own.
    void ownCacheWithoutOne()
    {
        MessagingInboxModel model(&fx_->clock, nullptr);
        fx_->run(model.loadAccounts());
        QCOMPARE(model.conversations().size(), 6);
        model.togglePlatform(QStringLiteral("FACEBOOK"));
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(2)); // served from its cache
        QCOMPARE(model.conversations().size(), 2);
    }

    // A failed account load is the page's error (no toast) and loads no conversations; a retry recovers.
    void accountFailureAndRetry()
    {
        fx_->service.route("GET", "/sm-accounts/", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });
        fx_->run(model_->loadAccounts());
        QVERIFY(model_->error());
        QVERIFY(!model_->isLoading());
        QVERIFY(fx_->sink.notices.isEmpty());
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(0));
        seedMessaging(fx_->service, LocalHost::General);
        QSignalSpy changes(model_.get(), &ChangeNotifier::changed);
        fx_->run(model_->loadAccounts(true));
        QVERIFY(!model_->error());
        QCOMPARE(model_->conversations().size(), 6);
    }

    // No accounts at all still asks for the WhatsApp inbox; an Instagram account without its page is
    // skipped; a failing list leaves the others on screen.
    void partialInboxes()
    {
        fx_->service.route("GET", "/sm-accounts/", [](const StandInRequest& request, StandInReply& reply) {
            QJsonArray accounts;
            if (request.queryItem("category") == QLatin1String("SOCIAL")) {
                accounts = { QJsonObject { { "platform", "INSTAGRAM" }, { "platformUserId", "ig-lonely" } },
                             QJsonObject { { "platform", "FACEBOOK" }, { "platformUserId", "page-broken" } } };
            }
            reply.sendData(QJsonObject { { "accounts", accounts } });
        });
        fx_->service.route("GET", kInboxListPath, [](const StandInRequest&, StandInReply& reply) { reply.sendError(502, QStringLiteral("bad gateway")); });
        LogCapture log(QStringLiteral("quenby.messaging"));
        fx_->run(model_->loadAccounts());
        QCOMPARE(inboxIds(model_->conversations()), (QStringList { "+1 555 0142", "+1 555 0123" }));
        QVERIFY(log.texts().contains(QStringLiteral("[MessagingPage] IG account ig-lonely has no linkedFacebookPageId — skipping")));
        QCOMPARE(fx_->service.requestsTo("GET", kInboxListPath).size(), qsizetype(1));
        QVERIFY(!inboxConsole().filter(QStringLiteral("[Messaging] Error loading conversations for FACEBOOK: ")).isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<MessagingConversationCache> cache_;
    std::unique_ptr<MessagingInboxModel> model_;
};

QUENBY_TEST(MessagingInboxModelTest)
#include "messaging_inbox_model_test.moc"
