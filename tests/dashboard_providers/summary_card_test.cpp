#include "test_registry.h"

#include "provider_harness.h"

#include <QLocale>
#include <QTest>

namespace {

// What a summary card must show; a null column is not looked at.
struct SummaryExpect {
    QVariant title;
    QVariant subtitle;
    QVariant description;
};

void summaryRow(const char* name, const char* module, const char* payload, const SummaryExpect& expect)
{
    QTest::newRow(name) << QString::fromLatin1(module) << QByteArray(payload) << expect.title << expect.subtitle
                        << expect.description;
}

QVariant summaryText(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QVariant kSummaryAny;

} // namespace

// The four cards that say more than a count: their title, subtitle and description lines, and the task
// card's state (title, card priority and colour).
class SummaryCardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void cards_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("subtitle");
        QTest::addColumn<QVariant>("description");

        // Social media.
        summaryRow("followers only", "analytics", R"({"summary":{},"totalFollowers":1500})",
                { summaryText("Your Social Media"), summaryText("1,500 followers"), summaryText("Your social media performance summary") });
        summaryRow("reach and growth", "analytics",
                R"({"summary":{"totalEngagement":830,"growthRate":4.25,"totalFollowers":1},"totalFollowers":12400})",
                { kSummaryAny, summaryText("12.4K followers · 830 engagement · +4.3%"), kSummaryAny });
        summaryRow("growth alone", "analytics", R"({"summary":{"growthRate":12}})", { kSummaryAny, summaryText("No reach data yet"), kSummaryAny });
        summaryRow("blank headline", "analytics", R"({"analysis":{"headline":"   "},"totalFollowers":3})",
                { kSummaryAny, summaryText("3 followers"), kSummaryAny });
        summaryRow("headline as sent", "analytics", R"({"analysis":{"headline":"  Reach is up  "}})",
                { kSummaryAny, summaryText("  Reach is up  "), kSummaryAny });
        summaryRow("three platforms", "analytics",
                R"({"platforms":[{"platform":"instagram","metrics":{"engagement":1200}},{"platform":"facebook"},{"platform":"twitter","metrics":{"engagement":15000}},{"platform":"x"},"not looked at"]})",
                { kSummaryAny, kSummaryAny, summaryText("📱 Instagram: 1,200\n📘 Facebook: 0\n🐦 Twitter: 15K") });
        summaryRow("unnamed platform", "analytics", R"({"platforms":[{"platform":""},{}]})",
                { kSummaryAny, kSummaryAny, summaryText("📱 : 0\n📱 Platform: 0") });

        // News and social media.
        summaryRow("posts and news", "conversations", R"({"tweetCount":2,"newsCount":1})",
                { summaryText("News & Social Media"), summaryText("2 posts · 1 news story"), summaryText("Nothing new in the last 24 hours") });
        summaryRow("videos and stories", "conversations", R"({"youtubeCount":1,"newsCount":3,"developmentsCount":4})",
                { kSummaryAny, summaryText("3 news stories · 1 video"), kSummaryAny });
        summaryRow("total differs", "conversations", R"({"tweetCount":2,"newsCount":1,"developmentsCount":5})",
                { kSummaryAny, summaryText("5 developments"), kSummaryAny });
        summaryRow("quiet", "conversations", R"({"developmentsCount":0,"tweetCount":3})",
                { kSummaryAny, summaryText("Quiet right now · nothing new in the last 24h"), kSummaryAny });
        summaryRow("one development", "conversations", R"({"developmentsCount":1})", { kSummaryAny, summaryText("1 development"), kSummaryAny });
        summaryRow("recent lines", "conversations",
                R"({"recent":[{"source":"Twitter-Trend","title":"Rates"},{"source":"news"},{"source":"youtube","title":"Clip"},7]})",
                { kSummaryAny, kSummaryAny, summaryText("🐦 Rates\n📰 Untitled development\n🎬 Clip") });
        summaryRow("other source", "conversations", R"({"recent":[{"source":"twitter","title":"A"},{"title":"B"}]})",
                { kSummaryAny, kSummaryAny, summaryText("💬 A\n💬 B") });

        // Mentions dossier.
        summaryRow("in progress with report", "mentions_dossier",
                R"({"hasReport":false,"pendingReport":{},"latestReport":{"totalMentions":3}})",
                { summaryText("Digital Mentions"), summaryText("Dossier in progress"), kSummaryAny });
        summaryRow("first in progress", "mentions_dossier", R"({"pendingReport":{}})",
                { summaryText("Digital Mentions — In Progress"), summaryText("Dossier in progress"), kSummaryAny });
        summaryRow("no dossier", "mentions_dossier", R"({"hasReport":true})",
                { summaryText("Digital Mentions"), summaryText("No dossier yet"), kSummaryAny });
        summaryRow("none today", "mentions_dossier", R"({"latestReport":{"totalMentions":0,"byPlatform":{"x":3}}})",
                { kSummaryAny, summaryText("None today"), kSummaryAny });
        summaryRow("sentiment", "mentions_dossier",
                R"({"latestReport":{"totalMentions":7,"counters":{"urgent":2,"bySentiment":{"positive":3,"negative":0}}}})",
                { kSummaryAny, summaryText("7 today · 2 urgent · 3 positive"), kSummaryAny });
        summaryRow("one mention", "mentions_dossier",
                R"({"latestReport":{"totalMentions":1,"counters":{"urgent":0,"bySentiment":{"positive":0}}}})",
                { kSummaryAny, summaryText("1 mention"), kSummaryAny });
        summaryRow("by platform", "mentions_dossier",
                R"({"latestReport":{"totalMentions":5,"byPlatform":{"news":2,"x":3,"web":null,"blog":0}}})",
                { kSummaryAny, summaryText("5 mentions • x 3 · news 2"), kSummaryAny });
        summaryRow("first three platforms", "mentions_dossier",
                R"({"latestReport":{"totalMentions":9,"byPlatform":{"a":1,"b":4,"c":2,"d":3}}})",
                { kSummaryAny, summaryText("9 mentions • b 4 · d 3 · c 2"), kSummaryAny });
        summaryRow("platforms all zero", "mentions_dossier", R"({"latestReport":{"totalMentions":5,"byPlatform":{"x":0}}})",
                { kSummaryAny, summaryText("5 mentions"), kSummaryAny });

        // The meetings card may be named by its payload.
        summaryRow("briefing title", "calendar", R"({"title":"  Offsite day  "})",
                { summaryText("Offsite day"), summaryText("Nothing scheduled"), kSummaryAny });
        summaryRow("blank briefing title", "calendar", R"({"title":"  "})",
                { summaryText("Meetings & Events"), kSummaryAny, kSummaryAny });

        // Tasks: the most pressing state names the card.
        summaryRow("one overdue", "tasks",
                R"({"overdueCount":1,"blockedCount":2,"overdueTasks":[{"title":"File VAT","priority":"HIGH"}]})",
                { summaryText("Overdue Tasks"), summaryText("1 task need attention"), summaryText("🔴 File VAT") });
        summaryRow("three overdue", "tasks",
                R"({"overdueCount":3,"overdueTasks":[{"title":"A","priority":"MEDIUM"},{"title":"B","priority":"high"},{},{"x":1},"never read"]})",
                { kSummaryAny, summaryText("3 tasks need attention"), summaryText("🟡 A\nB\nUntitled task") });
        summaryRow("blocked", "tasks", R"({"blockedCount":2,"staleCount":1,"blockedTasks":[{"priority":"MEDIUM"}]})",
                { summaryText("Blocked Tasks"), summaryText("2 waiting on something"), summaryText("🟡 Untitled task") });
        summaryRow("drifting", "tasks", R"({"staleCount":1,"upcomingCount":4,"staleTasks":[{"title":"Site"}]})",
                { summaryText("Tasks Drifting"), summaryText("1 in progress with no update in days"), summaryText("Site") });
        summaryRow("upcoming", "tasks", R"({"upcomingCount":4})", { summaryText("Tasks"), summaryText("4 upcoming"), summaryText("") });
        summaryRow("idle", "tasks", "{}", { summaryText("Tasks"), summaryText("Nothing on your plate right now"), summaryText("") });
    }

    void cards()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, payload);
        QFETCH(QVariant, title);
        QFETCH(QVariant, subtitle);
        QFETCH(QVariant, description);
        PayloadOrchestrator orchestrator;
        const QList<HomeWidget> cards = cardsOf(orchestrator, module, payload.constData());
        QCOMPARE(cards.size(), 1);
        const HomeWidget& card = cards.first();
        if (!title.isNull())
            QCOMPARE(card.title, title.toString());
        if (!subtitle.isNull())
            QCOMPARE(card.subtitle, std::optional<QString>(subtitle.toString()));
        if (!description.isNull())
            QCOMPARE(card.description, std::optional<QString>(description.toString()));
    }

    // The task card keeps its id and type in every state; priority and colour follow the state.
    void taskStates_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("priority");
        QTest::addColumn<uint>("color");
        QTest::newRow("overdue") << QByteArray(R"({"overdueCount":1})") << int(WidgetPriority::high) << 0xFFE53E3Eu;
        QTest::newRow("blocked") << QByteArray(R"({"blockedCount":1})") << int(WidgetPriority::high) << 0xFFE53E3Eu;
        QTest::newRow("drifting") << QByteArray(R"({"staleCount":1})") << int(WidgetPriority::medium) << 0xFF0078D4u;
        QTest::newRow("upcoming") << QByteArray(R"({"upcomingCount":1})") << int(WidgetPriority::medium) << 0xFF0078D4u;
        QTest::newRow("idle") << QByteArray("{}") << int(WidgetPriority::low) << 0xFF0078D4u;
    }

    void taskStates()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, priority);
        QFETCH(uint, color);
        PayloadOrchestrator orchestrator;
        const HomeWidget card = cardsOf(orchestrator, QStringLiteral("tasks"), payload.constData()).first();
        QCOMPARE(card.id, QStringLiteral("tasks_overdue"));
        QCOMPARE(card.type, WidgetType::alert);
        QCOMPARE(int(card.priority), priority);
        QCOMPARE(card.color.rgba(), color);
    }

    // Without a payload the social media and news cards are built from empty values; the others show none.
    void withoutPayload()
    {
        PayloadOrchestrator orchestrator;
        for (const char* module : { "analytics", "conversations", "tasks", "mentions_dossier" }) {
            const std::shared_ptr<WidgetProvider> provider = tableProvider(QString::fromLatin1(module));
            QVERIFY(!QCoro::waitFor(provider->hasWidgets()));
        }
        const QList<HomeWidget> social = QCoro::waitFor(tableProvider(QStringLiteral("analytics"))->getWidgets());
        QCOMPARE(social.size(), 1);
        QCOMPARE(social.first().subtitle, std::optional<QString>(QStringLiteral("No reach data yet")));
        QCOMPARE(social.first().metadata, std::nullopt);
        const QList<HomeWidget> news = QCoro::waitFor(tableProvider(QStringLiteral("conversations"))->getWidgets());
        QCOMPARE(news.size(), 1);
        QCOMPARE(news.first().description, std::optional<QString>(QStringLiteral("Nothing new in the last 24 hours")));
        QVERIFY(QCoro::waitFor(tableProvider(QStringLiteral("tasks"))->getWidgets()).isEmpty());
        QVERIFY(QCoro::waitFor(tableProvider(QStringLiteral("mentions_dossier"))->getWidgets()).isEmpty());
    }
};

QUENBY_TEST(SummaryCardTest)

#include "summary_card_test.moc"
